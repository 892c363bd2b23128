"""Level 8, Ember Forge: the dwarves' great forge, built on both banks of a lava channel that
runs through it from west to east. On the north bank the bellows hall, the anvil hall where
fire generators stand among the anvils like smiths at work, and the smithy; behind them the
coal gallery joins the bellows hall to the smithy, a way round the anvils. Three crossings
lead over the channel, each guarded: the west causeway, low through the lava, with a
generator that spits fire all round; the anvil bridge, high over the lava, from a dais in the
anvil hall; and the smithy bridge. On the south bank the casting hall with its slag pits, the
quenching troughs where the finished stars lie sealed under water (they cannot be taken: the
level gives its three stars for getting out alive, and ends by itself after four minutes),
and the lift up to the cooling racks, whose stairs come down to the exit."""
from draw import Canvas


def level8():
    c = Canvas(8)
    # ---- North bank.
    # The bellows hall with the start: barrels, crates and a potion.
    c.room(8, 24, 14, 13, corners="c").put(12, 30, "Q").put(9, 25, "++").put(9, 26, "+")
    c.put(20, 35, "::").put(20, 34, ":").put(9, 35, "h").put(16, 26, "g g")
    # The anvil hall: anvils (large boxes) in two rows, fire generators working among them.
    c.rect(22, 29, 2, 3).room(24, 24, 26, 13)
    for x in (28, 34, 40, 46):
        c.put(x, 26, ";").put(x, 34, ";")
    c.put(31, 28, ",").put(37, 32, ",").num(37, 32, 1).put(43, 28, ",").num(43, 28, 3)
    c.put(26, 30, "g g g").put(33, 30, "g g g").put(40, 30, "g").put(48, 25, "m")
    # Four forges in the hall's north wall, their fires glowing at the back.
    for x in (26, 32, 38, 44):
        c.rect(x, 21, 3, 3).put(x + 1, 21, "c")
    # The coal gallery behind the halls: up from the bellows hall, along, down to the smithy.
    c.rect(14, 17, 3, 7).rect(12, 14, 52, 3).rect(60, 17, 3, 7)
    c.put(13, 15, ";").put(25, 14, ":").put(38, 16, "t").put(50, 14, ":").put(30, 15, "g").put(44, 15, "g")
    c.put(56, 15, "h")
    # The smithy, its own generator firing every way, a small skull at the forge.
    c.rect(50, 29, 4, 3).room(54, 24, 16, 13, corners="c")
    c.put(61, 30, ",").num(61, 30, 5).put(67, 26, "t").put(56, 34, "=").put(68, 35, "h").put(57, 26, "g g")
    # ---- The crossings over the channel (rows 40..45 are lava).
    # The west causeway, low through the lava, its generator firing all round, far.
    c.rect(13, 37, 5, 11).put(15, 42, ",").num(15, 42, 2)
    # The anvil bridge: stairs up from the anvil hall to a dais, the bridge, down to the troughs.
    c.put(44, 37, "S").rect(43, 38, 3, 2, "F").down(44, 40, "||||||").rect(43, 46, 3, 2, "F").put(44, 48, "S")
    # The smithy bridge: stairs up to a dais, the bridge straight onto the cooling racks.
    c.put(64, 37, "S").rect(63, 38, 3, 2, "F").down(64, 40, "||||||").rect(63, 46, 3, 2, "F")
    # ---- South bank.
    # The casting hall: moulds, slag pits with acid, a generator firing along the diagonals.
    c.room(8, 48, 21, 14, corners="c")
    c.put(10, 50, ": : :").put(10, 59, ": : :").put(18, 55, ",").num(18, 55, 3)
    c.put(12, 56, "a").put(25, 51, "a").put(22, 58, "g g g").put(26, 60, "h").put(14, 53, "g")
    # Into the quenching hall.
    c.rect(29, 53, 5, 3)
    # The quenching troughs: water, the sealed stars in it; a generator guarding the lift.
    c.rect(34, 49, 22, 14)
    c.rect(37, 52, 4, 6, "~").put(38, 54, "v").rect(47, 52, 4, 6, "~").put(49, 55, "v")
    c.rect(42, 59, 3, 2, "~").put(43, 59, "v")
    c.put(44, 57, ",").num(44, 57, 4).put(35, 61, "+").put(53, 61, "+").put(36, 50, "g g").put(52, 50, "m")
    # The cooling racks, high over the hall: rows of finished work (gold), a skull turret. The
    # lift up to them stands in a notch of their wall: the lever north of it raises it, the one
    # beside it calls it down; up on the racks a lever sends it down again.
    c.rect(56, 48, 16, 12, "F").put(57, 54, "{").num(57, 54, 6)
    c.put(56, 55, "_").num(56, 55, 6).put(55, 54, "]").num(55, 54, 6).put(54, 57, "[").num(54, 57, 6)
    c.put(60, 50, "G G G").put(60, 57, "G G G").put(70, 49, "L").put(69, 58, "H")
    # The stairs down from the racks to the exit hall; the level's end point by the door.
    c.put(64, 60, "S").room(58, 61, 14, 10, corners="c").put(64, 67, "X").put(69, 63, "e").num(69, 63, 7)
    c.put(59, 69, "=").put(70, 69, ";").end_point(7, 69, 63)
    # ---- Colours: the glowing anvil hall and causeway, the grey racks, the gilded exit hall.
    c.paint(24, 24, 26, 13, "R")
    for x in (26, 32, 38, 44):
        c.paint(x, 21, 3, 3, "r")
    c.paint(13, 37, 5, 11, "R").paint(22, 29, 2, 3, "R")
    c.paint(12, 14, 52, 3, "E").paint(14, 17, 3, 7, "E").paint(60, 17, 3, 7, "E")
    c.paint(56, 48, 16, 12, "e").paint(43, 38, 3, 2, "e").paint(43, 46, 3, 2, "e").paint(63, 38, 3, 2, "e")
    c.paint(63, 46, 3, 2, "e").tint("|", "Y").paint(8, 48, 21, 14, "M").paint(34, 49, 22, 14, "B").tint("~", " ").tint("v", " ")
    c.paint(55, 54, 1, 1, "r").paint(54, 57, 1, 1, "r").paint(56, 55, 1, 1, "r").paint(58, 61, 14, 10, "Y").paint(69, 63, 1, 1, "a")
    return c


LEVELS = [level8]
