"""Level 20, The Twin Wardens: the last of the campaign. Two wraiths hold two pillared halls
above the lava, one after the other; the level counts the damage done to both and ends when
they fall. Potions of fire lie in the vestibule. Beyond the second hall, the exit room and a
treasury sealed by a force field."""
from draw import Canvas


def hall_of_pillars(c, x, y):
    c.room(x, y, 15, 17)
    for (px, py) in ((x + 3, y + 3), (x + 11, y + 3), (x + 3, y + 13), (x + 11, y + 13), (x + 7, y + 2),
                     (x + 7, y + 14)):
        c.put(px, py, ";")
    c.put(x + 7, y + 8, "j")


def level20():
    c = Canvas(20)
    c.room(6, 34, 7, 7, corners="c").put(8, 37, "Q").put(7, 35, "m").put(11, 35, "m").put(7, 39, "m")
    c.put(11, 39, "h")
    c.rect(13, 36, 7, 2).put(16, 36, "h")
    hall_of_pillars(c, 20, 28)
    c.put(22, 30, "g").put(32, 42, "g").put(25, 41, "g")
    c.rect(35, 35, 5, 3).put(37, 36, "h")
    hall_of_pillars(c, 40, 28)
    c.put(42, 42, "g").put(52, 30, "g")
    c.hall(55, 36, 59, 36)
    c.room(60, 32, 8, 9, corners="c").put(65, 36, "X").put(62, 38, "e").num(62, 38, 7).end_point(7, 62, 38)
    # The treasury north of the exit room, behind its field; the post at the field's east end.
    c.rect(61, 27, 6, 4).put(62, 28, "g g g").put(61, 31, "ZZZZZZ").put(67, 31, "<")
    c.paint(20, 28, 15, 17, "R").paint(40, 28, 15, 17, "R").paint(60, 32, 8, 9, "Y").paint(62, 38, 1, 1, "a")
    return c


LEVELS = [level20]
