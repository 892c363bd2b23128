"""Level 6, Gold Rush: a mine of ring galleries round a pit hall, thick with gold, patrolled
by knights. The level ends by itself once the gold taken is worth three stars (or after five
minutes) and sends the wizard to the assay room, where the exit is; the foreman's key in the
pit hall opens its door to one who would rather leave with less."""
from draw import Canvas


def level6():
    c = Canvas(6)
    # The ring gallery, two cells wide.
    c.rect(8, 10, 40, 2).rect(8, 38, 40, 2).rect(8, 10, 2, 30).rect(46, 10, 2, 30)
    c.put(9, 11, "Q")
    for x in range(13, 46, 4):
        c.put(x, 10, "g").put(x + 2, 39, "g")
    for y in range(15, 38, 5):
        c.put(8, y, "g").put(47, y + 2, "g")
    # Spokes to the pit hall, and the hall itself with its carts and the skull nests by its
    # north wall, in sight across the hall and clear of the foreman's key and the east spoke.
    c.hall(27, 12, 27, 19).hall(28, 30, 28, 37).hall(10, 25, 19, 25).hall(36, 25, 45, 25)
    c.room(20, 20, 16, 10, corners="c").put(22, 22, "g g g").put(30, 27, "g g g").put(27, 24, "gg")
    c.put(32, 22, "t").put(34, 21, "t").put(24, 25, ";").put(31, 23, ":").put(33, 28, "+")
    c.put(27, 15, "g").put(28, 34, "g").put(14, 25, "g").put(41, 25, "g")
    # Knights on the ring: the first, the weakest, at the far end of the gallery he starts in,
    # seen all the way down it; a stronger one on the east gallery, the potion just past him.
    c.put(46, 12, "n").num(46, 12, 0).put(46, 33, "n").num(46, 33, 1).put(46, 36, "h").put(9, 13, "h")
    # A spider on the south gallery, an ooze in the south spoke, a turret over the pit hall.
    c.put(20, 39, "i").put(28, 33, "a").put(35, 29, "l")
    # An old working off the west gallery: a seam of coins and the spider that nests there.
    c.hall(5, 30, 7, 30).room(2, 27, 4, 7, corners="c").put(3, 28, "g g").put(3, 32, "g").put(4, 30, "i")
    # The assay room: the level sends him there once the gold is in (or the time is up); the
    # foreman's key from the pit hall opens its door for one who would leave early.
    c.room(52, 22, 7, 7, corners="c").put(53, 24, "e").num(53, 24, 5).put(57, 25, "X").put(55, 27, "=")
    c.hall(48, 25, 51, 25).put(50, 25, "y").num(50, 25, 2).put(24, 27, "o").num(24, 27, 2)
    c.end_point(5, 53, 24)
    c.paint(52, 22, 7, 7, "Y").paint(53, 24, 1, 1, "a").tint("y", "y").paint(20, 20, 16, 10, "E")
    return c


LEVELS = [level6]
