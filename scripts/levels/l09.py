"""Level 9, The Long Night: a besieged keep in the dark. He holds the courtyard while the
night passes; every minute the keep hands him a key and one more of its three doors opens
(north, west, then east to the gate hall and the exit). The stars are for the life he keeps:
potions in the wings, skull turrets on the walls, a sergeant in the guard hall, knights in
the west wing."""
from draw import Canvas


def level9():
    c = Canvas(9)
    # The courtyard, its well and its braziers.
    c.room(30, 30, 12, 12, corners="c").put(36, 36, "Q").put(35, 33, ";").put(31, 40, "h").put(40, 31, "h")
    c.put(33, 38, "+").put(39, 38, "+")
    # North door (first key) to the guard hall.
    c.hall(36, 27, 36, 29).put(36, 28, "y").num(36, 28, 1)
    c.room(30, 18, 13, 9, corners="c").put(31, 19, "l").put(41, 19, "l").put(36, 21, "m").put(33, 24, "h h h")
    c.put(31, 25, "t").put(41, 25, "t")
    # The guard hall's sergeant stands at its back wall, in sight through the north door.
    c.put(36, 19, "n").num(36, 19, 1)
    # West door (second key) to the barracks.
    c.hall(25, 36, 29, 36).put(27, 36, "y").num(27, 36, 2)
    # The barracks: the first knight of his rank, with an old watchman.
    c.room(14, 31, 11, 11, corners="c").put(22, 39, "n").num(22, 39, 2)
    c.put(19, 36, "m").put(15, 40, "h").put(23, 32, "d").put(16, 40, "n").num(16, 40, 5)
    # East door (third key) to the gate hall and the exit.
    c.hall(42, 36, 46, 36).put(44, 36, "y").num(44, 36, 3)
    c.room(47, 31, 10, 11, corners="c").put(54, 36, "X").put(49, 33, "e").num(49, 33, 9).put(55, 32, "L")
    c.put(48, 40, "=").put(55, 40, "=").put(51, 39, "i").put(53, 32, "i")
    c.timed_keys([1, 2, 3]).end_point(9, 49, 33)
    c.tint("y", "R").paint(30, 30, 12, 12, "E").paint(47, 31, 10, 11, "Y").paint(49, 33, 1, 1, "a")
    return c


LEVELS = [level9]
