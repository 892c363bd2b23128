"""Level 20, The Twin Wardens: the hard end of the campaign. From the vestibule (three potions of
fire) and the gate hall the wizard goes up to the court of judgement, whose way north to the
sanctum and the exit is sealed by two force curtains. Each curtain is fed by a crystal post at
the end of a gun gallery in one warden's wing: the west wing is the Ember Hall, a red hall of
buttressed walls; the east wing the Ash Yard, the second warden's, with stairs up to terraces
over the lava joined by bridges and the north terrace, from which stairs go down to the second
gallery. Cloisters join both wings back to the gate hall, so he may go round either way.
Shooting both posts opens the way; the wardens falling ends the level and sends him into the
sanctum at once."""
from draw import Canvas


def level20():
    c = Canvas(20)
    # The vestibule with three potions of fire, the gate hall with potions of life.
    c.rect(44, 85, 1, 4).put(44, 88, "Q").down(44, 85, "mmm")
    c.room(38, 76, 14, 9, corners="c").put(40, 78, "h").put(49, 78, "h").put(40, 83, "g").put(49, 83, "g")
    c.rect(42, 71, 6, 5)
    # The court of judgement: pillars, braziers, turrets watching the sealed way north.
    c.rect(34, 50, 22, 21)
    for (x, y) in ((37, 53), (52, 53), (37, 67), (52, 67), (37, 60), (52, 60)):
        c.put(x, y, ";")
    for (x, y) in ((41, 56), (48, 56), (41, 64), (48, 64)):
        c.put(x, y, "c")
    c.put(35, 51, "l").put(54, 51, "l").put(44, 60, "gg").put(36, 69, "g").put(53, 69, "g")
    # The warden's way north, two curtains across it, and the sanctum with the exit.
    c.rect(44, 30, 2, 20)
    c.put(42, 44, ">").put(43, 44, "ZZZ")
    c.put(44, 36, "ZZZ").put(47, 36, "<")
    c.room(38, 16, 14, 14, corners="c").put(44, 18, "X").put(44, 23, "e").num(44, 23, 7).end_point(7, 44, 23)
    c.put(39, 17, "=").put(50, 17, "=").put(40, 27, "g g").put(48, 27, "g g").put(50, 25, "h")
    # The Ember Hall, west: the first warden between buttresses; its gun gallery east to the first post.
    c.rect(8, 44, 20, 25)
    for x in (11, 15, 20, 24):
        c.put(x, 44, ";").put(x, 68, ";")
    for y in (48, 53, 59, 64):
        c.put(8, y, ";")
    c.put(17, 56, "j").put(9, 45, "i").put(26, 67, "i").put(13, 56, "g").put(22, 50, "g").put(22, 62, "g")
    c.put(9, 67, "h")
    c.rect(28, 45, 13, 1).rect(40, 44, 2, 1).put(30, 45, "g").put(34, 45, "g")
    c.rect(28, 57, 6, 2).put(30, 57, "h").put(30, 58, "h")
    # The west cloister back to the gate hall.
    c.rect(17, 69, 2, 12).rect(19, 79, 19, 2).put(25, 79, "g").put(31, 80, "g")
    # The east wing: the Ash Yard of the second warden, then stairs up to the terraces over the
    # lava, the north terrace with the stairs down to the second gun gallery.
    c.rect(56, 57, 6, 2)
    c.rect(62, 50, 11, 15).put(67, 57, "j").put(64, 52, "g").put(70, 62, "g").put(71, 51, "m")
    c.put(63, 57, "h").put(63, 58, "h")
    for (x, y) in ((62, 50), (72, 50), (62, 64), (72, 64)):
        c.put(x, y, "c")
    # The treasure terrace east across a bridge, and its bridge north to the last terrace.
    c.put(73, 57, "S").put(74, 57, "F")
    c.rect(75, 46, 11, 17, "F").put(77, 48, "G G G").put(83, 60, "G").put(77, 60, "G").put(83, 48, "H")
    c.put(80, 54, "D").put(84, 53, "I")
    c.down(80, 40, "||||||")
    c.rect(64, 32, 21, 8, "F").put(70, 33, "G G G").put(82, 38, "M").put(84, 33, "I")
    c.put(63, 36, "S").put(62, 36, "f").rect(49, 37, 14, 1).rect(48, 36, 2, 1).put(52, 37, "g").put(58, 37, "g")
    # The east cloister from the yard back to the gate hall.
    c.rect(66, 65, 2, 14).rect(52, 79, 16, 2).put(60, 79, "g").put(56, 80, "g")
    # Colours: the red Ember Hall, the grey court, the violet sanctum, the ash terraces.
    c.paint(8, 44, 20, 25, "R").paint(28, 44, 14, 1, "R").paint(34, 50, 22, 21, "E").paint(38, 16, 14, 14, "M")
    c.paint(62, 50, 11, 15, "K").paint(75, 46, 11, 17, "K").paint(64, 32, 21, 8, "K").tint("-", "Y").tint("|", "Y")
    c.paint(48, 36, 15, 2, "B").paint(44, 30, 2, 20, "Y").paint(44, 23, 1, 1, "a").paint(38, 76, 14, 9, "Y")
    return c


LEVELS = [level20]
