"""Level 17, Goldvein Mine: a gold mine cut into the rock above the lava. Rails run on raised
trestles (bridges) between the workings; the richest veins lie on the upper galleries,
reached by a lift. King skulls haunt the shafts. The level ends by itself once the gold taken
is worth three stars (or after five minutes) and sends him to the lift cage by the exit."""
from draw import Canvas


def level17():
    c = Canvas(17)
    # The pithead.
    c.room(6, 40, 8, 7, corners="c").put(9, 43, "Q").put(7, 45, "+").put(12, 41, "h")
    # The lower drift east, gold along it.
    c.rect(14, 42, 24, 3).put(16, 43, "g  g  g  g  g  g  g")
    c.put(24, 44, "r").put(35, 42, ":").put(31, 44, "a").put(30, 43, ",").num(30, 43, 1)
    # Stairs up from the drift to the upper gallery, trestles across the workings.
    c.put(38, 43, "S").rect(39, 40, 6, 7, "F").put(41, 41, "G G").put(42, 45, "G").put(43, 43, "R").put(44, 46, "T")
    c.hall(45, 43, 52, 43, "-").rect(53, 38, 7, 11, "F").put(55, 39, "G G G").put(55, 47, "G G G")
    c.put(59, 43, "I").put(53, 48, "I")
    c.down(56, 30, "||||||||").rect(53, 24, 7, 6, "F").put(54, 25, "G G G").put(55, 28, "M").put(59, 24, "L")
    # The lift down from the north gallery to the west workings.
    c.put(52, 26, "^").num(52, 26, 1).put(53, 27, "{").num(53, 27, 1)
    c.rect(40, 24, 12, 5).put(42, 25, "g g g g g").put(41, 28, "t").put(50, 25, "]").num(50, 25, 1)
    c.put(46, 27, "g g").put(40, 24, "i").put(47, 26, ",").num(47, 26, 3)
    # The cage by the exit, where the end of the level sends him.
    c.hall(39, 26, 30, 26).room(22, 22, 8, 9, corners="c").put(25, 26, "X").put(27, 24, "e").num(27, 24, 6)
    c.put(23, 29, "=").end_point(6, 27, 24)
    # Raised teleporters from the first gallery to the far one: a shortcut past the south gold.
    c.put(42, 41, "E").num(42, 41, 7).put(58, 28, "E").num(58, 28, 7)
    c.paint(14, 42, 24, 3, "R").tint("-", "Y").tint("|", "Y").paint(22, 22, 8, 9, "Y").paint(27, 24, 1, 1, "a")
    return c


LEVELS = [level17]
