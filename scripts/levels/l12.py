"""Level 12, Lifts over the Lava: a stepped tower standing in a lake of lava. Its foot is the
furnace floor, where the wizard comes in from the gatehouse and sees the tower rise in three
tiers above him. Lifts worked by levers climb from the furnace galleries to two outer towers,
bridges cross the lava from them to the tower's first tier, stairs climb to the second tier
and to the crown, where the gold key lies. From the crown he looks down over the bridges, the
outer towers and the lava. The key opens the gate at the end of the high walk beyond the
north tower, which drops him into the exit hall. A star on the furnace floor, one on the
west tower, one on the second tier."""
from draw import Canvas

# The central tower: the first tier (a ring round the second), the second, the crown.
TOWER = (38, 30, 16, 16)
TIER = (41, 33, 10, 10)
CROWN = (44, 36, 4, 4)


def level12():
    c = Canvas(12)
    # ---- The foot of the tower.
    # The gatehouse with the start, and the passage north to the furnace floor.
    c.room(40, 60, 12, 8, corners="c").put(45, 64, "Q").put(41, 66, "+").put(50, 61, "h")
    c.rect(44, 56, 4, 4)
    # The furnace floor along the tower's south face; pillars of stone stand in it.
    c.rect(17, 46, 57, 10)
    for (x, y) in ((26, 49), (33, 51), (57, 49), (64, 51)):
        c.rect(x, y, 2, 2, "F")
    c.put(30, 52, "r").put(20, 48, "t").put(71, 53, "t").put(52, 53, "a")
    c.put(18, 54, "v").put(36, 48, "g g g").put(55, 53, "g g g").put(70, 47, "h").put(22, 54, "m")
    # The galleries north along the lake's shores, to the lifts.
    c.rect(17, 30, 6, 16).rect(68, 30, 6, 16)
    c.put(18, 31, "+").put(72, 31, "+").put(19, 33, "g").put(71, 33, "g").put(19, 42, "t").put(71, 42, "t")
    # ---- The west tower, a star on it. Its lift stands in a notch of its wall (the tower on
    # three sides of the deck, so that nobody steps off it into the lava) and waits at the
    # bottom: the lever beside it raises it, the one in the gallery calls it down, the one up
    # on the tower sends it down again.
    c.rect(23, 34, 9, 8, "F").put(24, 36, "{").num(24, 36, 3)
    c.put(28, 39, "V").put(26, 35, "H").put(30, 35, "G G").put(30, 40, "T")
    c.put(23, 37, "_").num(23, 37, 3).put(22, 36, "]").num(22, 36, 3).put(20, 39, "[").num(20, 39, 3)
    # ---- The east tower; its lift, in a notch too, waits at the top: the lever beside it
    # raises it, the one in the gallery calls it down; up on the tower one lever sends it down,
    # one calls it up.
    c.rect(59, 34, 9, 8, "F").put(66, 36, "{").num(66, 36, 2).put(66, 38, "}").num(66, 38, 2)
    c.put(62, 35, "L").put(60, 40, "G G G")
    c.put(67, 37, "^").num(67, 37, 2).put(68, 36, "]").num(68, 36, 2).put(70, 39, "[").num(70, 39, 2)
    # ---- The bridges over the lava to the tower's first tier.
    c.hall(32, 38, 37, 38, "-").hall(54, 37, 58, 37, "-")
    # ---- The tower: the first tier, stairs to the second, stairs to the crown and the key.
    c.rect(*TOWER, "F").put(39, 31, "T").put(52, 44, "G").put(39, 44, "H")
    c.put(40, 41, "S").put(43, 34, "V").put(49, 41, "G").put(46, 40, "S")
    c.put(45, 37, "O").num(45, 37, 1)
    # ---- North: the bridge to the north tower, the high walk and the gold gate, the exit hall.
    c.down(45, 26, "||||").rect(41, 20, 10, 6, "F").put(42, 21, "G").put(49, 24, "H").put(43, 24, "R")
    c.down(49, 15, "FFFFF").hall(50, 15, 53, 15, "F").put(54, 15, "Y").num(54, 15, 1)
    c.put(55, 15, "f").room(56, 10, 12, 10, corners="c").put(62, 14, "X").put(66, 18, "=").put(57, 11, "=")
    # ---- Colours: the glowing furnace floor, grey outer towers, the tiers lifted by their
    # colours (cyan lifts the second tier and its stairs' top a floor, dark cyan the crown two),
    # the gold gate and the gilded exit hall.
    c.paint(17, 46, 57, 10, "R").paint(44, 56, 4, 4, "R").tint("F", " ").paint(17, 30, 6, 16, "E").paint(68, 30, 6, 16, "E")
    c.paint(23, 34, 9, 8, "e").paint(59, 34, 9, 8, "e").paint(41, 20, 10, 6, "e").paint(*TOWER, "e")
    c.paint(*TIER, "A").paint(*CROWN, "C").paint(40, 41, 1, 1, "W").paint(46, 40, 1, 1, "C")
    c.tint("_", "r").tint("^", "r").tint("-", "Y").tint("|", "Y").paint(54, 15, 1, 1, "y")
    c.paint(56, 10, 12, 10, "Y").paint(55, 15, 1, 1, "Y")
    return c


LEVELS = [level12]
