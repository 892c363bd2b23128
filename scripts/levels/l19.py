"""Level 19, The Killing Floor: a dark arena. Every kill hands the wizard a key that opens the
next gate at once: the north pen, the east pen, then the gate to the exit hall. Each handed-out
key takes the place of the key he carries, so the patient way (the gold key in the arena's
alcove, its door to the old drains that wind round to the exit hall) is lost to him if he
kills while he carries it. The level earns no stars."""
from draw import Canvas


def level19():
    c = Canvas(19)
    # The arena, its turrets and nests.
    c.room(24, 30, 15, 15, corners="c").put(31, 37, "Q").put(26, 32, "l").put(36, 32, "l").put(26, 42, "i")
    c.put(36, 42, "a").put(30, 34, ";").put(33, 40, ";").put(28, 38, "h").put(35, 36, "h")
    c.put(37, 31, "i").put(25, 36, "n").num(25, 36, 5)
    # The alcove with the gold key, and its door to the drains (west).
    c.rect(21, 36, 3, 3).put(22, 37, "o").num(22, 37, 4)
    c.hall(16, 40, 23, 40).put(18, 40, "y").num(18, 40, 4)
    c.hall(15, 40, 15, 20).hall(15, 20, 51, 20).hall(51, 20, 51, 21).put(25, 20, "w").put(35, 20, "g")
    c.put(15, 30, "g").put(40, 19, "t")
    # Things that live in the drains, in niches off the way.
    c.put(14, 28, "i").put(20, 19, "a").put(16, 34, "h")
    # Pen 1 (north), opened by the first kill.
    c.hall(31, 27, 31, 29).put(31, 28, "y").num(31, 28, 1)
    c.room(27, 22, 9, 5).put(29, 23, "k").put(34, 25, "m").put(33, 23, "n").num(33, 23, 3)
    # Pen 2 (east of pen 1), opened by the second kill.
    c.hall(36, 24, 38, 24).put(37, 24, "y").num(37, 24, 2)
    c.room(39, 22, 5, 5).put(41, 23, "r")
    # The gate to the exit hall, opened by the third kill; the drains come in from the north.
    c.hall(44, 24, 46, 24).put(45, 24, "y").num(45, 24, 3)
    c.room(47, 22, 9, 9, corners="c").put(52, 26, "X").put(54, 29, "=").put(54, 23, "n").num(54, 23, 1)
    c.put(48, 29, "t")
    c.kill_keys([1, 2, 3])
    c.tint("y", "R").paint(24, 30, 15, 15, "E").paint(47, 22, 9, 9, "Y")
    return c


LEVELS = [level19]
