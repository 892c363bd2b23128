"""Level 14, Teleport Gardens: a race through walled gardens under an open sky. The long way
round the garden walls is too slow; the teleporters in the rose plots jump across the
gardens. Each star taken gives back ten seconds; the stars fall as the clock runs."""
from draw import Canvas


def level14():
    c = Canvas(14)
    # The gate plot and the path to the first garden.
    c.room(6, 10, 8, 6).put(8, 12, "Q").put(12, 14, "h")
    c.rect(14, 12, 6, 2).put(16, 12, "g")
    # Garden 1: raised planters with trees, a star, the pad across.
    c.room(20, 8, 11, 10).rect(22, 10, 2, 2, "F").put(22, 10, "$").rect(27, 14, 2, 2, "F").put(28, 15, "$")
    c.put(25, 9, "v").put(29, 9, "e").num(29, 9, 1).put(21, 16, "i")
    # The long way round (slower than the pad): a path along the garden wall.
    c.hall(31, 16, 55, 16).hall(55, 16, 55, 39).put(55, 30, "i").put(44, 16, "g")
    # Off the long way, a gardener's plot with coins, a potion and a spider among the beds.
    c.hall(44, 17, 44, 18).room(41, 19, 7, 5).put(42, 20, "g g").put(46, 22, "h").put(46, 20, "i").rect(42, 22, 2, 1, "F").put(42, 22, "$")
    # Garden 2, far east: the pad's partner, a star, a small skull nest.
    c.room(52, 40, 11, 10).put(54, 42, "e").num(54, 42, 1).put(60, 47, "v").put(61, 41, "t")
    c.rect(57, 44, 2, 2, "F").put(58, 45, "$").put(53, 48, "g g").put(61, 48, "i")
    # South-west to garden 3 and its pad to the exit garden.
    c.hall(52, 46, 40, 46).room(30, 42, 10, 9).put(34, 44, "v").put(37, 49, "e").num(37, 49, 2)
    c.rect(31, 47, 2, 2, "F").put(31, 48, "$").put(38, 43, "i").put(31, 43, "a")
    # The exit garden.
    c.room(8, 40, 9, 9).put(10, 44, "e").num(10, 44, 2).put(14, 44, "X").put(9, 41, "g").put(15, 41, "t")
    for (x, y, w, h) in ((14, 8, 6, 4), (14, 14, 6, 4), (31, 8, 20, 8), (17, 40, 13, 11), (40, 40, 12, 6),
                         (40, 47, 12, 4)):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if c.at(xx, yy) == " ":
                    c.paint(xx, yy, 1, 1, "G")
    c.tint("e", "a").paint(41, 19, 7, 5, "g").paint(20, 8, 11, 10, "g").paint(52, 40, 11, 10, "g").paint(30, 42, 10, 9, "g")
    return c


LEVELS = [level14]
