"""Level 3, The Counting House: a treasury of vaults on both sides of a long counting hall.
Gold everywhere (the level counts the share of gold taken). The silver key lies in the first
vault, its door closes the vault across the hall, where the gold key waits for the door to
the strong room and the exit. Skull turrets watch from the vault corners."""
from draw import Canvas


def level3():
    c = Canvas(3)
    # The counting hall, west to east, and the porter's room with the start.
    c.room(4, 17, 6, 7, corners="c").put(6, 20, "Q").put(5, 18, ":").put(8, 22, "h")
    c.rect(10, 19, 44, 3).put(12, 20, "g   g   g   g   g   g   g   g   g")
    # North vault 1: the silver key among coin stacks.
    c.hall(14, 18, 14, 15).room(10, 9, 9, 7, corners="c").put(14, 12, "p").num(14, 12, 1)
    c.put(11, 10, "gg").put(16, 10, "gg").put(11, 14, "g").put(17, 14, "g").put(12, 13, "+")
    # South vault 1, behind the silver door: the gold key.
    c.hall(22, 22, 22, 25).put(22, 23, "u").num(22, 23, 1)
    c.room(18, 26, 9, 7, corners="c").put(22, 29, "o").num(22, 29, 2).put(19, 27, "ggg").put(25, 31, "g")
    c.put(19, 31, "l").num(19, 31, 1).put(25, 27, ";")
    # North vault 2: more coins, a potion, a turret in its far corner.
    c.hall(30, 18, 30, 16).room(26, 10, 10, 6, corners="c").put(27, 11, "g g g").put(33, 14, "gg")
    c.put(34, 11, "l").put(28, 14, "m")
    # South vault 2: coins behind chests.
    c.hall(38, 22, 38, 24).room(34, 25, 9, 6, corners="c").put(35, 26, "=").put(41, 26, "=")
    c.put(36, 28, "g g g").put(38, 26, "g").put(41, 29, "a")
    # North vault 3, long and low.
    c.hall(46, 18, 46, 16).room(42, 12, 11, 4, corners="c").put(43, 13, "g g g g g").put(51, 14, "t")
    # A night watchman walks the east end of the counting hall.
    c.put(50, 20, "n").num(50, 20, 5)
    # The strong room, behind the gold door at the end of the hall.
    c.hall(54, 20, 57, 20).put(55, 20, "y").num(55, 20, 2)
    c.room(58, 15, 8, 11, corners="c").put(62, 20, "X").put(59, 16, "gg").put(63, 24, "gg").put(64, 16, "l")
    c.tint("y", "y").tint("u", "e").paint(10, 19, 44, 3, "E").paint(58, 15, 8, 11, "Y")
    return c


LEVELS = [level3]
