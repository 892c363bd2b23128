"""Level 2, Lantern Halls: the first real dungeon. A lit start hall, a corridor of gold to the
great lantern hall with a star in plain sight, a key room to the south-west, the gold door and
the exit hall with its dais, the first stairs, and a star on top."""
from draw import Canvas


def level2():
    c = Canvas(2)
    # The start hall, its potion, and the corridor of gold east.
    c.room(6, 8, 7, 6, corners="c").put(8, 10, "Q").put(11, 12, "h")
    c.hall(13, 10, 24, 10).put(15, 10, "g g g g")
    # The lantern hall: barrels by the walls, two small skull nests in the far corners.
    c.room(25, 6, 13, 11, corners="c").put(31, 8, "v").put(28, 11, "g     g")
    c.put(26, 7, "+").put(26, 15, "+").put(36, 7, "t").put(36, 15, "t")
    # An acid ooze at the hall's far end: it floats to meet him down the gold corridor, seen
    # from far off and in a straight line, slow enough to teach the fire key.
    c.put(36, 11, "a")
    # South of the start hall, the key room.
    c.hall(9, 14, 9, 19).room(5, 20, 9, 6, corners="c").put(9, 23, "o").num(9, 23, 1)
    c.put(6, 21, "v").put(12, 24, "g").put(6, 24, ":")
    # A store room south of the gold corridor: coins, a potion, and a small skull in the dark.
    c.hall(19, 11, 19, 13).room(16, 14, 7, 4, corners="c").put(17, 15, "g g").put(21, 16, "h").put(21, 14, "t")
    # The gold door south of the lantern hall, and the exit hall with its dais.
    c.hall(31, 17, 31, 21).put(31, 18, "y").num(31, 18, 1)
    c.room(24, 22, 15, 8, corners="c")
    c.rect(26, 23, 5, 5, "F").put(30, 25, "S").put(27, 25, "V").put(28, 24, "G")
    c.put(37, 28, "X").put(34, 23, "g").put(35, 27, "h")
    # A turret over the exit hall, watching the dais.
    c.put(37, 23, "l")
    c.tint("y", "y").paint(24, 22, 15, 8, "Y").paint(26, 23, 5, 5, "e")
    return c


LEVELS = [level2]
