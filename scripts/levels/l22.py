"""Level 22, The Cinder Throne: the end of the run. From the ash gate a causeway of bridges and
potion landings climbs north over the lava lake to the south terrace. Raised galleries run from
it round the lake on both sides to the north terrace, and long bridges leave them for the throne
dais standing alone in the lake; or he goes straight down the stairs into the undercroft below
the dais, where the first of the two wraiths waits at the far end between its buttresses (a vault behind
a force curtain in its west wall), and up its stairs onto the dais, where the Cinder King sits
before his throne of high pillars. The silver key lies at the throne's foot; the bridge north of
the dais leads to the north terrace, its stairs down to the silver door and the last walk to
the exit. The level counts the damage done to both wraiths; when they fall it sends him through
the silver door to the processional."""
from draw import Canvas


def level22():
    c = Canvas(22)
    # The ash gate and the causeway north over the lava, potions of fire on its landings.
    c.room(40, 78, 10, 8, corners="c").put(44, 83, "Q").put(41, 84, "h").put(48, 84, "h").put(41, 79, "g")
    c.put(48, 79, "g")
    c.put(44, 77, "S").down(44, 66, "||||M|M|M|F")
    # The south terrace, the galleries round the lake and the north terrace.
    c.rect(16, 62, 58, 4, "F")
    c.rect(16, 22, 4, 40, "F").rect(70, 22, 4, 40, "F")
    c.rect(36, 16, 18, 8, "F").put(36, 16, "C").put(53, 16, "C").put(16, 65, "C").put(73, 65, "C")
    c.hall(20, 20, 35, 20, "-").hall(54, 20, 69, 20, "-")
    c.rect(16, 18, 4, 4, "F").rect(70, 18, 4, 4, "F")
    for y in (26, 34, 46, 54):
        c.put(17, y, "G").put(72, y, "G")
    c.put(18, 30, "R").put(71, 50, "R").put(17, 58, "H").put(72, 26, "H").put(18, 42, "D").put(71, 38, "M")
    c.put(17, 63, "I").put(72, 64, "I").put(24, 63, "G G G").put(60, 64, "G G G")
    # Long bridges from the galleries to the dais.
    c.hall(20, 40, 37, 40, "-").hall(52, 41, 69, 41, "-")
    # The dais, alone in the lake: the Cinder King before his throne of high pillars, the key at its foot.
    c.rect(38, 34, 14, 14, "F").put(44, 41, "J").put(44, 37, "P").num(44, 37, 1)
    c.put(40, 44, "G").put(48, 44, "G").put(40, 36, "H").put(48, 36, "D")
    c.paint(38, 34, 14, 14, "y").paint(42, 35, 5, 1, "A").paint(44, 35, 1, 1, "C")
    for (x, y) in ((38, 34), (51, 34), (38, 47), (51, 47)):
        c.paint(x, y, 1, 1, "A")
    # The undercroft below the dais: stairs down from the south terrace, up onto the dais.
    c.put(44, 61, "S").rect(44, 58, 1, 3).rect(30, 49, 30, 9).put(44, 48, "S")
    c.put(37, 53, "j").put(32, 50, "h").put(57, 56, "h").put(35, 55, "g").put(53, 51, "g")
    for x in (34, 39, 49, 54):
        c.put(x, 49, ";").put(x, 57, ";")
    # A vault in the undercroft's west wall behind its curtain, the post beside the opening.
    c.rect(26, 52, 3, 3).put(26, 52, "g g").put(27, 54, "m").put(29, 53, "Z").put(29, 54, "'")
    # North of the dais: the bridge to the north terrace, its stairs down, the silver door, the
    # processional and the exit hall.
    c.down(44, 24, "||||||||||")
    c.put(38, 17, "N").num(38, 17, 2).put(52, 22, "I").put(40, 21, "G G").put(48, 18, "G G")
    c.rect(44, 12, 1, 2).put(44, 16, "S").put(44, 15, "f").put(44, 14, "u").num(44, 14, 1)
    c.room(36, 5, 17, 7, corners="c").put(44, 7, "X").put(44, 10, "e").num(44, 10, 3).end_point(3, 44, 10)
    c.put(37, 6, "=").put(51, 6, "=").put(39, 9, "g g").put(47, 9, "g g")
    # Colours: the grey galleries, the red undercroft, the violet north terrace, the gold exit hall.
    c.paint(16, 62, 58, 4, "E").paint(16, 18, 4, 44, "E").paint(70, 18, 4, 44, "E").paint(44, 70, 1, 7, "E")
    c.paint(30, 49, 30, 9, "R").paint(36, 16, 18, 8, "M").paint(36, 5, 17, 7, "Y").paint(44, 10, 1, 1, "a")
    c.tint("-", "Y").tint("|", "Y").tint("u", "e").paint(40, 78, 10, 8, "E")
    return c


LEVELS = [level22]
