"""Level 15, The Long Race: the serpent gallery, six long switchbacks under the old city,
run against the clock. Fire generators spit across the lanes, skulls nest in the bends; every
star on the way gives back ten seconds."""
from draw import Canvas


def level15():
    c = Canvas(15)
    rows = (10, 14, 18, 22, 26, 30)
    for i, y in enumerate(rows):
        c.rect(8, y, 43, 2)
        if i + 1 < len(rows):
            x = 49 if i % 2 == 0 else 8
            c.rect(x, y + 2, 2, 2)
    c.put(9, 10, "Q")
    # Bends: skull nests in the outer corners, potions in the inner ones.
    c.put(50, 10, "t").put(8, 15, "t").put(50, 19, "r").put(8, 23, "t").put(50, 27, "r")
    # Fire generators across the lanes.
    for (x, y) in ((20, 10), (34, 11), (27, 14), (41, 15), (16, 18), (30, 19), (22, 23), (38, 22), (26, 27),
                   (44, 26), (18, 30), (32, 31)):
        c.put(x, y, ",")
    c.put(30, 11, "v").put(25, 22, "v").put(40, 31, "v").put(45, 18, "h").put(12, 27, "h").put(36, 14, "g g g")
    c.put(50, 30, "X")
    # Spiders on the third and last lanes.
    c.put(12, 19, "i").put(46, 31, "i")
    c.paint(8, 10, 43, 2, "E").paint(8, 18, 43, 2, "E").paint(8, 26, 43, 2, "E").paint(49, 30, 2, 2, "y")
    return c


LEVELS = [level15]
