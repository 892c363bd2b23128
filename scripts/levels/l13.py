"""Level 13, The Sealed Vault: three vaults without doors between them, joined by a ring of
three teleporters that always send him on to the next vault, never back. The stars here are
sealed behind glass and cannot be taken (the level gives its stars for getting out, and ends
by itself after five minutes). The gold key lies in the second vault, its door in the third."""
from draw import Canvas


def level13():
    c = Canvas(13)
    # The antechamber and its pad to the first vault.
    c.room(6, 24, 8, 8, corners="c").put(9, 28, "Q").put(11, 26, "e").num(11, 26, 1).put(7, 30, "h")
    # Vault 1 (north): the pad from the antechamber, the ring pad, a sealed star.
    c.room(22, 8, 9, 7, corners="c").put(24, 11, "e").num(24, 11, 1).put(28, 11, "e").num(28, 11, 2)
    c.put(26, 9, "v").put(23, 13, "g").put(29, 13, "g").put(26, 13, ";").put(23, 9, "l").put(29, 9, "i")
    # Vault 2 (middle): the ring pad, the gold key, a sealed star, and the first dragon knight,
    # alone in the far corner from the pad.
    c.room(40, 20, 11, 9, corners="c").put(42, 24, "e").num(42, 24, 2).put(47, 24, "o").num(47, 24, 1)
    c.put(45, 21, "v").put(49, 27, "n").num(49, 27, 3).put(44, 27, "m")
    # Vault 3 (south): the ring pad, the gold door out, a sealed star; the great dragon knight
    # keeps it, in the corner across from the pad, and a potion waits past the door.
    c.room(22, 38, 9, 7, corners="c").put(24, 41, "e").num(24, 41, 2).put(27, 39, "v").put(29, 39, "t").put(23, 43, "a")
    c.put(29, 43, "n").num(29, 43, 4)
    c.hall(31, 41, 36, 41).put(33, 41, "y").num(33, 41, 1).put(35, 41, "h")
    c.room(37, 37, 8, 9, corners="c").put(42, 41, "X").put(38, 38, "=").put(43, 44, "=")
    c.put(40, 39, "e").num(40, 39, 9).end_point(9, 40, 39).put(43, 39, "n").num(43, 39, 5)
    # The king skull of the way out faces the passage from the far wall, in sight from the door.
    c.put(44, 41, "r")
    c.tint("e", "a").tint("y", "y").paint(40, 20, 11, 9, "B").paint(37, 37, 8, 9, "Y")
    c.paint(24, 11, 1, 1, "a").paint(42, 24, 1, 1, "a").paint(24, 41, 1, 1, "a")
    return c


LEVELS = [level13]
