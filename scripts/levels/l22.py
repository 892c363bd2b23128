"""Level 22, The Cinder Throne: the end of the run. Through the ash gate and the hall of
braziers to the throne room above the lava: raised galleries on both sides, reached by
stairs, with potions and the silver key; a wraith on the floor and another on the throne
dais. The level counts the damage done to both and ends when they fall; behind the throne the
stairs lead down to the silver door and the last exit."""
from draw import Canvas


def level22():
    c = Canvas(22)
    # The ash gate.
    c.room(6, 40, 8, 8, corners="c").put(9, 44, "Q").put(7, 41, "m").put(12, 41, "m").put(7, 46, "h")
    c.rect(14, 43, 6, 3)
    # The hall of braziers: candle lights down the middle, a field-sealed cache at its side.
    c.rect(20, 40, 14, 9)
    for x in (23, 27, 31):
        c.put(x, 42, "c").put(x, 46, "c")
    c.put(26, 44, "d").put(21, 41, "g").put(32, 47, "g")
    c.down(27, 49, "ZZZ'").put(26, 50, "g").put(28, 50, "g")
    # The throne room: the floor, the two galleries, the dais.
    c.rect(34, 36, 24, 17)
    c.rect(34, 36, 24, 3, "F").rect(34, 50, 24, 3, "F")
    c.put(36, 39, "S").put(55, 49, "S")
    c.put(38, 37, "M").put(44, 37, "H").put(50, 37, "C").put(40, 51, "D").put(46, 51, "M").put(52, 51, "P").num(52, 51, 1)
    c.put(45, 44, "j").put(40, 42, "g").put(50, 46, "g").put(38, 47, "h")
    # The dais at the room's east end, raised, with the second wraith; stairs up from the floor.
    c.rect(58, 40, 5, 9, "F").put(57, 44, "S").put(60, 44, "J")
    # Behind the throne: stairs down off the dais, the silver door, the last exit.
    c.put(63, 44, "S").put(64, 44, "f").put(65, 44, "u").num(65, 44, 1).put(66, 44, "f")
    c.room(67, 40, 7, 9, corners="c").put(71, 44, "X").put(68, 41, "e").num(68, 41, 3)
    c.end_point(3, 68, 41)
    c.paint(20, 40, 14, 9, "R").paint(34, 39, 24, 11, "E").paint(58, 40, 5, 9, "y").tint("u", "e")
    c.paint(67, 40, 7, 9, "Y").paint(68, 41, 1, 1, "a")
    return c


LEVELS = [level22]
