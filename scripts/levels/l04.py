"""Level 4, Mossy Steps: an overgrown ruin under an open sky. From a meadow court the way
climbs a stair to the upper walks, crosses a wooden bridge over the grass to the second
terrace, and comes down a long bridge to the eastern meadow and the exit. Stars on both
terraces and one in the spiders' meadow."""
from draw import Canvas


def level4():
    c = Canvas(4)
    # The meadow court with the start.
    c.room(6, 30, 8, 8).put(9, 34, "Q").put(7, 31, "$").put(12, 36, "h").put(7, 36, "g")
    # A walled herb garden west of the court: coins by the old well, a spider in the weeds,
    # in plain sight down the passage from the court.
    c.hall(3, 34, 5, 34).room(1, 31, 3, 6).put(1, 32, "g").put(3, 32, "g").put(2, 35, ":").put(1, 34, "i")
    # North out of the court, the stairs up to the walk and the first terrace.
    c.hall(10, 29, 10, 26).put(10, 25, "S").down(10, 18, "FFFFFFF")
    c.rect(6, 12, 10, 6, "F").put(6, 12, "$").put(15, 12, "$").put(6, 17, "$").put(15, 17, "$")
    c.put(10, 14, "V").put(8, 16, "G").put(13, 13, "G").put(12, 16, "I")
    # The bridge east over the grass, and the second terrace with its high pillars.
    c.hall(16, 14, 23, 14, "-")
    c.rect(24, 10, 9, 9, "F").put(24, 10, "$").put(32, 10, "$").put(24, 18, "$")
    c.rect(27, 12, 3, 1, "F").put(28, 11, "V").put(26, 16, "GGG").put(31, 13, "H").put(25, 11, "L").put(30, 10, "T")
    c.paint(27, 12, 3, 1, "A")
    # South, the long bridge down to the east walk, stairs to the meadow.
    c.down(29, 19, "||||||").hall(29, 25, 36, 25, "F").put(37, 25, "S")
    c.room(38, 21, 14, 12).put(40, 22, "i").put(49, 31, "i").put(45, 27, "v").put(42, 29, "g g")
    c.put(48, 23, "gg").put(50, 26, "X").put(39, 31, "+").put(44, 31, "a").put(51, 21, "t")
    # A grass sea between the walks.
    for (x, y, w, h) in ((5, 19, 4, 10), (11, 19, 12, 10), (16, 10, 8, 4), (16, 15, 8, 4),
                         (30, 19, 8, 6), (23, 19, 6, 6), (33, 10, 5, 9), (14, 26, 15, 4)):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if c.at(xx, yy) == " ":
                    c.paint(xx, yy, 1, 1, "G")
    # The web across the upper causeway, the silver key on the far plateau, and its gate at the
    # end of the east walk: the gate sinks and drops him into the exit field.
    c.put(10, 22, "W").put(31, 16, "P").num(31, 16, 2).put(37, 25, "U").num(37, 25, 2)
    c.paint(6, 30, 8, 8, "g").paint(38, 21, 14, 12, "g")
    return c


LEVELS = [level4]
