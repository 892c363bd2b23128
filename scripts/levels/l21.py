"""Level 21, The Gauntlet: behind the gate of fifty stars. Five halls in a row, each held by
its own kind of monster, on the floor and on the balconies above; every kill hands out a key
that opens the next gate at once. Those who would rather not fight take the silver key from
the first hall down to the flooded undercroft, which winds past webs to the last hall and the
way out. The level earns no stars: it is the road, not the prize."""
from draw import Canvas


def level21():
    c = Canvas(21)
    # Hall 1: the start, skull turrets, the silver key.
    c.room(6, 20, 10, 10, corners="c").put(9, 25, "Q").put(14, 21, "l").put(7, 28, "l").put(11, 27, "p").num(11, 27, 5)
    # Gates between the halls, opened by kills 1 to 4.
    for i, x in enumerate((16, 28, 40, 52)):
        c.put(x, 24, "f").put(x + 1, 24, "y").put(x + 2, 24, "f").num(x + 1, 24, i + 1)
    # Hall 2: spiders, and their kin on the balcony.
    c.rect(19, 19, 9, 11).rect(19, 19, 9, 2, "F").put(20, 21, "S").put(22, 22, "i").put(25, 27, "i").put(24, 19, "I")
    # Hall 3: acid, and small skulls above.
    c.rect(31, 19, 9, 11).rect(31, 27, 9, 3, "F").put(39, 26, "S").put(33, 22, "a").put(36, 20, "a").put(34, 28, "T")
    c.put(37, 28, "A")
    # Hall 4: knights below, a spider king above.
    c.rect(43, 19, 9, 11).rect(43, 19, 9, 2, "F").put(51, 21, "S").put(45, 23, "n").num(45, 23, 2)
    c.put(49, 27, "n").num(49, 27, 4).put(47, 19, "K").put(44, 19, "N")
    # Hall 5: king skulls, a blue skull turret above, and the way out.
    c.room(55, 19, 11, 11, corners="c").put(63, 24, "x").put(57, 21, "r").put(62, 28, "r").put(60, 19, "L")
    c.put(58, 19, "F").put(56, 19, "F")
    # The undercroft: the silver door out of hall 1, water, webs, back up into hall 5.
    c.hall(11, 30, 11, 33).put(11, 31, "u").num(11, 31, 5)
    c.rect(11, 34, 50, 3, "~").down(30, 34, "www").down(45, 34, "www")
    c.put(25, 34, "h").put(45, 36, "m").put(35, 34, "g")
    c.hall(60, 33, 60, 30)
    # A cache below hall 5, sealed by a field whose post stands at its north end.
    c.put(64, 30, ".").put(64, 31, "Z").put(64, 32, "g")
    c.kill_keys([1, 2, 3, 4])
    c.tint("y", "R").tint("u", "e").tint("~", "b").paint(55, 19, 11, 11, "Y")
    return c


LEVELS = [level21]
