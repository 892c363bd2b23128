"""Level 8, Ember Forge: the dwarves' forge above the lava. Fire generators stand in the forge
hall like anvils and spit fire across it in their patterns; the finished stars lie sealed in
the quenching troughs and cannot be taken (the level gives its three stars for getting out
alive, and ends by itself after four minutes). At the hall's end a lift platform rises to the
cooling racks, whose stairs come down to the exit."""
from draw import Canvas


def level8():
    c = Canvas(8)
    # The bellows room with the start, barrels and crates.
    c.room(5, 30, 7, 7, corners="c").put(7, 33, "Q").put(6, 31, "++").put(10, 35, ":").put(9, 31, "h")
    # The forge hall, its fire generators down the middle, the sealed stars in the troughs.
    c.rect(12, 31, 30, 5)
    for i, x in enumerate((16, 21, 26, 31, 36)):
        c.put(x, 33, ",").num(x, 33, i)
    c.put(18, 31, "v").put(28, 35, "v").put(33, 31, "v").put(13, 35, ";").put(39, 35, ";")
    c.put(23, 35, "m").put(34, 35, "h").put(19, 35, "g").put(29, 31, "g")
    # A side smithy north of the hall, its own generator guarding a potion.
    c.hall(24, 30, 24, 27).room(21, 22, 7, 5, corners="c").put(24, 24, ",").num(24, 24, 5).put(22, 23, "h")
    c.put(26, 25, "g")
    # The lift at the hall's end: the lever beside it raises it, the one west of that lowers it.
    c.put(42, 33, "_").num(42, 33, 4).put(41, 34, "]").num(41, 34, 4).put(39, 32, "[").num(39, 32, 4)
    # The cooling racks and their stairs down to the exit room.
    c.rect(43, 31, 8, 5, "F").put(45, 32, "G").put(48, 34, "G").put(51, 33, "S")
    c.room(52, 29, 8, 9, corners="c").put(57, 33, "X").put(53, 30, "e").num(53, 30, 6).put(58, 36, "=")
    c.end_point(6, 53, 30)
    c.paint(12, 31, 30, 5, "R").paint(41, 32, 2, 3, "r").paint(52, 29, 8, 9, "Y").paint(53, 30, 1, 1, "a")
    return c


LEVELS = [level8]
