"""Level 21, The Gauntlet: behind the gate of fifty stars, an arena complex round a central hub.
Every kill hands out a key, and some of those keys open gates at once: the first kill the west
gate, the second the east gate, the fourth the north gate, the seventh the vault with the way
out. The hub has a raised dais with a turret; each wing has a balcony, and raised walks run
from both balconies round to the galleries of the north arena, so the complex is a ring to be
fought round either way, on two heights. The level earns no stars: it is the road, not the
prize."""
from draw import Canvas


def level21():
    c = Canvas(21)
    # The south antechamber: the start, two potions and a fire potion, the way north into the hub.
    c.room(40, 56, 9, 7, corners="c").put(44, 60, "Q").put(41, 61, "h h").put(44, 57, "m").put(47, 57, "+")
    c.hall(44, 53, 44, 55)
    # The patient way: the silver key in the antechamber opens the drain at once; it winds west
    # under the west wing, north past a fire generator and webs, and up to a high walk that
    # comes down into the vault from behind. Whoever kills while he carries the silver key
    # loses it to the handed-out key.
    c.put(46, 61, "p").num(46, 61, 5).hall(39, 59, 39, 59).put(39, 59, "u").num(39, 59, 5)
    c.hall(38, 59, 10, 59).rect(16, 59, 12, 1, "~").put(30, 59, "w").put(12, 59, "h")
    c.hall(10, 58, 10, 8).put(10, 30, "w").put(11, 40, ",").num(11, 40, 0).put(10, 20, "g")
    c.put(10, 7, "S").hall(10, 6, 44, 6, "F").put(20, 6, "---").put(33, 6, "---").put(44, 7, "S")
    # The hub: an acid and a small skull on the floor, a turret on the raised dais in the middle.
    c.room(36, 36, 17, 17, corners="c")
    c.rect(42, 42, 5, 5, "F").put(44, 47, "S").put(44, 44, "L").put(43, 43, "G").put(45, 45, "G")
    c.put(38, 38, "a").put(50, 38, "t").put(38, 50, "h").put(37, 44, ";").put(51, 44, ";")
    # The west gate (first kill) and the west wing: spiders and an acid round a pool, a spider king, a
    # spider on the balcony.
    c.hall(29, 44, 35, 44).put(32, 44, "y").num(32, 44, 1)
    c.room(14, 36, 15, 17, corners="c").rect(14, 36, 15, 3, "F").put(21, 39, "S")
    c.rect(16, 42, 4, 3, "~").put(18, 48, "i").put(25, 48, "i").put(20, 50, "a").put(22, 45, "k").put(26, 37, "I").put(15, 37, "K")
    c.put(15, 51, "h").put(17, 37, "G").put(27, 51, "g")
    # The east gate (second kill) and the east wing: two knights, a king skull, a turret on the
    # balcony.
    c.hall(53, 44, 59, 44).put(56, 44, "y").num(56, 44, 2)
    c.room(60, 36, 15, 17).rect(60, 36, 15, 3, "F").put(67, 39, "S")
    c.put(64, 47, "n").num(64, 47, 0).put(70, 49, "n").num(70, 49, 2).put(68, 43, "r").put(63, 37, "L")
    c.put(73, 51, "h").put(61, 41, ";").put(72, 41, "=").put(73, 37, "G")
    # The raised walks from the two balconies round to the north arena's galleries.
    c.hall(37, 21, 21, 35, "F").hall(51, 21, 67, 35, "F")
    c.put(29, 21, "G").put(59, 21, "G")
    # The north arena: galleries on both sides, stairs down to its floor, a king skull and two
    # fire generators below, a knight and an acid on the galleries; the north gate
    # (fourth kill) joins it to the hub directly.
    c.room(38, 16, 13, 11).rect(38, 16, 3, 11, "F").rect(48, 16, 3, 11, "F")
    c.put(41, 21, "S").put(47, 21, "S")
    c.put(44, 19, "r").put(42, 17, ",").num(42, 17, 1).put(46, 17, ",").num(46, 17, 2)
    c.put(49, 24, "N").num(49, 24, 1).put(39, 25, "A").put(39, 17, "T").put(44, 25, "h")
    c.hall(44, 27, 44, 35).put(44, 31, "y").num(44, 31, 3)
    # The vault (seventh kill) and the exit.
    c.hall(44, 13, 44, 15).put(44, 14, "y").num(44, 14, 4)
    c.room(41, 8, 7, 5).put(44, 10, "x").put(42, 9, "g").put(46, 9, "g").put(42, 11, "g").put(46, 11, "g")
    # Kills 3, 5 and 6 open caches of potions and gold off the hub and the wings.
    c.rect(37, 54, 3, 2).put(37, 55, "h h").put(38, 53, "y").num(38, 53, 5)
    c.rect(71, 54, 3, 2).put(71, 55, "hgm").put(72, 53, "y").num(72, 53, 6)
    c.rect(15, 54, 3, 2).put(15, 55, "ggh").put(16, 53, "y").num(16, 53, 7)
    c.kill_keys([1, 2, 5, 3, 6, 7, 4])
    c.paint(36, 36, 17, 17, "E").paint(14, 36, 15, 17, "B").paint(60, 36, 15, 17, "R")
    c.paint(38, 16, 13, 11, "M").paint(41, 8, 7, 5, "y").tint("~", "b").tint("y", "R").tint("u", "e")
    return c


LEVELS = [level21]
