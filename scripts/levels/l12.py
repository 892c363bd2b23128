"""Level 12, Tower of Platforms: stone islands standing in the lava, joined only by lift
platforms. A lever raises the first bridge; a lift carries him down to the lava tunnel under
the islands and another up again; the last bridge leads to the stairs down to the exit. A star
on each of the three heights of the climb."""
from draw import Canvas


def level12():
    c = Canvas(12)
    # The ground hall and the stairs up to the first island.
    c.room(6, 30, 8, 7, corners="c").put(8, 33, "Q").put(12, 31, "h").put(7, 35, "+")
    c.put(14, 33, "f").put(15, 33, "S")
    c.rect(16, 30, 6, 7, "F").put(18, 31, "V").put(17, 35, "G")
    # Bridge 1: a platform down in the lava, raised by the lever at the island's edge.
    c.put(22, 33, "_").num(22, 33, 1).put(21, 32, "}").num(21, 32, 1)
    # Island 2, and the lift down at its east edge with its lever beside it.
    c.rect(23, 30, 6, 7, "F").put(25, 31, "G").put(26, 35, "H")
    c.put(29, 33, "^").num(29, 33, 2).put(28, 34, "{").num(28, 34, 2)
    # The lava tunnel under the islands: a star, gold, a king skull's nest.
    c.rect(30, 32, 9, 3).put(34, 33, "v").put(32, 32, "g g").put(36, 34, "r")
    # The lift up at the tunnel's east end, its lever in a niche.
    c.put(39, 34, "_").num(39, 34, 3).put(38, 35, "]").put(38, 36, "f").num(38, 35, 3)
    # Island 3 with the second star, and bridge 2.
    c.rect(40, 30, 6, 7, "F").put(43, 31, "V").put(41, 35, "G")
    c.put(46, 33, "_").num(46, 33, 4).put(45, 32, "}").num(45, 32, 4)
    # Island 4, its stairs down and the exit hall.
    c.rect(47, 30, 6, 7, "F").put(49, 32, "G G").put(53, 33, "S")
    c.room(54, 30, 7, 7, corners="c").put(58, 33, "X").put(59, 31, "=")
    for x in (16, 23, 40, 47):
        c.paint(x, 30, 6, 7, "e")
    c.tint("_", "r").tint("^", "r").paint(30, 32, 9, 3, "R").paint(54, 30, 7, 7, "Y")
    return c


LEVELS = [level12]
