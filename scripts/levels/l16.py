"""Level 16, Mirror Halls: a dark gallery of enchanted walls. Mirror stones turn a fireball a
quarter round, others throw it back, and a pair of portals passes it through a wall; webs
hang across the star alcoves, and a force field seals the treasury behind its post. In the
entrance stands the old statue of the first warden. The silver key opens the inner hall."""
from draw import Canvas


def level16():
    c = Canvas(16)
    # The entrance with the warden's statue.
    c.room(6, 20, 9, 9, corners="c").put(8, 24, "Q").put(11, 22, "£").put(13, 27, "h")
    # The mirror gallery: turning stones and throwing stones along its walls.
    c.rect(15, 23, 30, 3)
    for x in (18, 26, 34, 42):
        c.put(x, 22, "*").put(x + 4, 26, "?")
    c.put(22, 24, ";").put(38, 24, ";").put(27, 23, "t").put(41, 25, "t").put(43, 25, "r")
    # Star alcoves north of the gallery, each behind a web straight ahead of the way.
    for (x, star) in ((20, "v"), (30, "g"), (40, "v")):
        c.rect(x, 18, 1, 5).put(x, 22, "w").put(x, 18, star)
    # The portals: a fireball into one comes out of the other, across the gallery wall.
    c.put(44, 22, "!").put(44, 21, "1").put(50, 17, "!").put(50, 16, "1")
    # The silver key at the gallery's end, in the south room with its spiders.
    c.hall(36, 26, 36, 30).room(32, 31, 9, 6, corners="c").put(36, 34, "p").num(36, 34, 1)
    c.put(33, 32, "i").put(39, 35, "i").put(38, 32, "g").put(33, 35, "l")
    # The inner hall behind the silver door, the treasury behind its force field.
    c.hall(45, 24, 48, 24).put(47, 24, "u").num(47, 24, 1)
    c.room(49, 18, 12, 13, corners="c").put(58, 24, "X").put(54, 20, "v").put(51, 28, "k").put(59, 29, "=")
    c.put(50, 19, "l").put(59, 19, "i").put(55, 28, "n").num(55, 28, 2).put(60, 28, ",").num(60, 28, 2)
    c.put(61, 21, ">").rect(63, 20, 3, 3).put(62, 20, "Z").put(62, 21, "Z").put(62, 22, "Z")
    c.put(64, 21, "gg")
    # A force curtain in the exit hall's east wall, its post at the north end.
    c.put(62, 25, ".").down(62, 26, "zzz")
    c.tint("u", "e").paint(15, 23, 30, 3, "M").paint(49, 18, 12, 13, "B").paint(6, 20, 9, 9, "E")
    return c


LEVELS = [level16]
