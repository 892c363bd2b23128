"""Level 5, Candlewick Crypt: a dark crypt lit only by the wizard's own light and the candles
he kindles on the way. Burial niches line the galleries; acid oozes from the ossuary drains.
The gold key lies in the ossuary, the gold door opens the lower gallery, where the silver key
opens the way to the chapel with the exit. Three stars in three niches."""
from draw import Canvas


def level5():
    c = Canvas(5)
    # The stair-foot where he starts, and the upper gallery east.
    c.room(5, 8, 5, 5, corners="c").put(7, 10, "Q")
    c.rect(10, 9, 30, 3)
    # Burial niches north and south of the upper gallery, with chests and boxes.
    for x in (12, 18, 24, 30, 36):
        c.rect(x, 7, 2, 2).put(x, 7, "=").rect(x, 12, 2, 2).put(x + 1, 13, ";")
    c.put(19, 7, "v").put(31, 13, "h")
    # Spiders lurk in two of the niches.
    c.put(18, 13, "i").put(36, 12, "i")
    # Candle alcoves: the switches kindle the gallery's candles.
    c.put(12, 12, "\\").num(12, 12, 1).put(14, 10, "c").num(14, 10, 1)
    c.put(24, 12, "\\").num(24, 12, 2).put(26, 10, "c").num(26, 10, 2)
    # The ossuary at the gallery's east end, with the gold key and an acid drain in its far
    # corner, seen across the room from the gallery (two drains met him together at the door).
    c.room(40, 6, 9, 10, corners="c").put(44, 10, "o").num(44, 10, 1).put(47, 14, "a")
    c.put(46, 8, "g g").put(42, 13, "g").put(43, 7, "/").num(43, 7, 3)
    # Down from the gallery's west end, through the gold door, to the lower gallery.
    c.hall(8, 13, 8, 19).put(8, 16, "y").num(8, 16, 1)
    c.rect(6, 20, 36, 3)
    for x in (10, 16, 22, 28, 34):
        c.rect(x, 23, 2, 2).put(x, 24, ":")
    c.put(23, 24, "v").put(29, 19, "f").put(29, 18, "f").put(29, 17, "g")
    c.put(20, 21, "a").put(38, 21, "c").put(12, 21, "g g g").put(33, 22, "t")
    # The silver key in the far niche of the lower gallery, the silver door, the chapel.
    c.rect(42, 19, 4, 5).put(44, 21, "p").num(44, 21, 2).put(45, 23, "l")
    c.hall(6, 23, 6, 28).put(6, 26, "u").num(6, 26, 2)
    c.room(3, 29, 12, 9, corners="c").put(8, 35, "X").put(4, 30, "v").put(13, 30, "=").put(12, 33, "k")
    c.put(5, 36, "h").put(10, 31, "c").num(10, 31, 3)
    # The chapel's spider king is the first of his kind and meets him alone; a spider keeps the
    # lower gallery's far end.
    c.put(38, 22, "i")
    c.tint("y", "y").tint("u", "e").tint("c", "y")
    c.paint(3, 29, 12, 9, "R").paint(40, 6, 9, 10, "E")
    return c


LEVELS = [level5]
