"""Level 18, Knights' Barracks: the order's barracks in the open hills. He starts on the
parade ground, across the turf from the knights of every rank; the barracks hand out a key
every minute and a quarter, opening the armoury, then the hall of arms, then the gate to the
yard and the exit. The stars are for the life he keeps; the potions lie where the fighting
is."""
from draw import Canvas


def level18():
    c = Canvas(18)
    # The parade ground: he starts by its south wall; its knights and spiders drill along the
    # north side, in sight across the turf, and take a while to notice him.
    c.room(10, 30, 16, 12).put(17, 40, "Q").put(12, 31, "h").put(23, 40, "h").put(14, 38, ";").put(21, 33, ";").put(10, 32, "i").put(25, 32, "i")
    c.put(13, 32, "n").num(13, 32, 0).put(22, 32, "n").num(22, 32, 5)
    # Gate 1 to the armoury (north).
    c.hall(17, 27, 17, 29).put(17, 28, "y").num(17, 28, 1)
    c.room(10, 18, 16, 9).put(12, 20, "n").num(12, 20, 1).put(23, 20, "n").num(23, 20, 2)
    c.put(17, 19, "m").put(11, 25, "+").put(24, 25, "+").put(14, 22, "h").put(20, 24, "d")
    # Gate 2 to the hall of arms (east of the armoury).
    c.hall(26, 22, 29, 22).put(28, 22, "y").num(28, 22, 2)
    c.room(30, 16, 14, 13).put(33, 19, "n").num(33, 19, 1).put(40, 25, "n").num(40, 25, 2)
    c.put(36, 17, "=").put(42, 17, "=").put(36, 22, "m").put(31, 27, "h").put(41, 20, "l").put(43, 28, "a")
    # Gate 3 to the yard and the exit (south of the hall). The yard holds no monster: the level's
    # end sets him down on its pad, and he walks on to the exit from there.
    c.hall(37, 29, 37, 32).put(37, 31, "y").num(37, 31, 3)
    c.room(30, 33, 14, 9).put(40, 38, "X").put(34, 36, "e").num(34, 36, 8).put(31, 40, "h")
    c.timed_keys([1, 2, 3]).end_point(8, 34, 36)
    c.tint("y", "y").paint(10, 30, 16, 12, "g").paint(30, 33, 14, 9, "g").paint(34, 36, 1, 1, "a")
    for (x, y, w, h) in ((6, 16, 4, 28), (26, 24, 4, 8), (44, 14, 5, 30), (26, 33, 4, 10)):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if c.at(xx, yy) == " ":
                    c.paint(xx, yy, 1, 1, "G")
    return c


LEVELS = [level18]
