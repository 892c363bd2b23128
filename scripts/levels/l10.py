"""Level 10, Hall of the Wraith: the first boss. A processional way lined with potions of
fire leads to the round hall where the wraith waits among pillars; the level counts the
damage done to it and ends when it falls. Beyond the hall, the crypt door and the exit."""
from draw import Canvas


def level10():
    c = Canvas(10)
    # The processional way, potions of fire power in its alcoves.
    c.room(6, 38, 6, 6, corners="c").put(8, 41, "Q")
    c.rect(12, 40, 16, 2)
    for i, x in enumerate((14, 19, 24)):
        c.put(x, 39, "m").put(x, 42, "h" if i == 1 else "g")
    # The round hall: a ring of pillars (large boxes) and the wraith in the middle.
    c.room(28, 30, 19, 21)
    for (x, y) in ((28, 30), (29, 30), (28, 31), (45, 30), (46, 30), (46, 31), (28, 50), (28, 49), (29, 50),
                   (46, 50), (45, 50), (46, 49)):
        c.put(x, y, " ")
    for (x, y) in ((32, 34), (42, 34), (32, 46), (42, 46), (37, 32), (37, 48), (30, 40), (44, 40)):
        c.put(x, y, ";")
    c.put(37, 40, "j").put(36, 37, "g").put(38, 43, "g").put(31, 38, "v")
    # The crypt beyond it, and the exit.
    c.hall(47, 40, 52, 40)
    c.room(53, 35, 9, 11, corners="c").put(59, 40, "X").put(55, 37, "gg").put(55, 43, "gg").put(60, 36, "=")
    c.end_point(4, 57, 40).num(57, 40, 4).put(57, 40, "e")
    c.paint(28, 30, 19, 21, "R").paint(53, 35, 9, 11, "Y").paint(57, 40, 1, 1, "a")
    return c


LEVELS = [level10]
