"""Level 7, The Flooded Crypt: a drowned burial hall. He wades through the black water between
raised tombs; stairs climb out of the water onto them. One tomb is reached only by the old
teleporter, and it holds the gold key to the dry crypt and the exit. Acid oozes in the water."""
from draw import Canvas


def level7():
    c = Canvas(7)
    # The dry landing where he starts, and steps down into the water.
    c.room(4, 18, 6, 6, corners="c").put(6, 20, "Q").put(5, 22, "h")
    # The flooded hall.
    c.rect(10, 10, 30, 22, "~")
    c.put(11, 11, "a").put(37, 29, "a").put(24, 20, "t")
    # Tomb 1 (north-west): stairs up out of the water, a star on top.
    c.rect(13, 12, 6, 4, "F").put(15, 16, "S").put(16, 13, "V").put(13, 12, "#").put(18, 15, "#").put(18, 12, "L")
    # Tomb 2 (south): a long tomb with a star, stairs at its west end.
    c.rect(16, 25, 12, 3, "F").put(15, 26, "S").put(26, 26, "V").put(20, 25, "G").put(22, 27, "G")
    # Tomb 3 (north-east), with the gold key: the old teleporter from the landing's alcove
    # sets him down in the water at its foot.
    c.rect(28, 12, 9, 6, "F").put(34, 16, "O").num(34, 16, 1).put(30, 19, "e").num(30, 19, 3)
    c.put(30, 13, "V").put(35, 13, "H").put(29, 12, "I")
    c.rect(3, 24, 3, 3).put(4, 25, "e").num(4, 25, 3)
    # Back down: stairs at tomb 3's south side into the water.
    c.put(33, 18, "S")
    # The dry crypt beyond the gold door, east of the hall.
    c.hall(40, 21, 44, 21).put(42, 21, "y").num(42, 21, 1)
    c.room(45, 16, 10, 11, corners="c").put(52, 21, "X").put(47, 18, "g g").put(47, 24, "g g").put(53, 17, "=")
    # The crypt's warden and an ooze from its drain.
    c.put(49, 21, "n").num(49, 21, 5).put(53, 25, "a")
    c.tint("~", "b").paint(13, 12, 6, 4, "e").paint(16, 25, 12, 3, "e").paint(28, 12, 9, 6, "e")
    c.tint("#", "b").tint("y", "y").paint(45, 16, 10, 11, "Y").paint(4, 25, 1, 1, "a").paint(30, 19, 1, 1, "a")
    return c


LEVELS = [level7]
