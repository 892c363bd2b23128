"""Level 99, the tutorial: short rooms, each teaching one thing and lit in its own colour, the
way on always marked by a carpet. Walk; pick up gold, a potion and a star; a key and its door;
a teleporter; a lever that lifts a platform into a gap; fireballs at a web, then at an acid
blob on a red range; a force field with its post; the exit. No words: light, colour and the
shape of each room tell the lesson."""
from draw import Canvas


def candelabra(c, x, y, w, h):
    """Candle lights in red and dark-yellow rooms stand as braziers whose heat burns a wizard
    who brushes past; a room for beginners keeps its corner lights as candelabra (yellow)."""
    for (xx, yy) in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
        c.paint(xx, yy, 1, 1, "y")


def level99():
    c = Canvas(99)
    # 1. Walk: a plain grey room, a pale carpet pointing east, and a trail of gold out of it.
    c.room(4, 9, 7, 5, corners="c").put(6, 11, "Q")
    c.paint(7, 11, 4, 1, "E").paint(9, 10, 1, 1, "E").paint(9, 12, 1, 1, "E")
    c.hall(11, 11, 14, 11).put(12, 11, "gg")
    # 2. Pick up: gold, a potion and the first star, in a green room.
    c.room(15, 9, 7, 5, corners="c").put(16, 10, "g g").put(19, 12, "h").put(20, 10, "v")
    c.paint(15, 9, 7, 5, "g").paint(16, 11, 5, 1, "E")
    # 3. A key and its door: the yellow key in a yellow room, the yellow door in the hall out.
    c.hall(22, 11, 25, 11).room(26, 9, 7, 5, corners="c").put(29, 10, "o").num(29, 10, 1)
    c.paint(26, 9, 7, 5, "Y").paint(29, 10, 1, 1, "y").paint(29, 11, 4, 1, "y")
    candelabra(c, 26, 9, 7, 5)
    c.hall(33, 11, 35, 11).put(34, 11, "y").num(34, 11, 1).paint(33, 11, 3, 1, "y")
    # 4. A teleporter: a closed cyan room whose only way on is the pad.
    c.room(36, 9, 5, 5, corners="c").put(39, 11, "e").num(39, 11, 2).paint(36, 9, 5, 5, "a")
    c.paint(37, 11, 2, 1, "B")
    # 5. A lever and its platform: out of the teleporter, stairs up to a red walk broken by a
    #    pit; the lever on the walk, lit green, raises the platform out of the pit to close the
    #    gap, and the ledge beyond holds the second star.
    c.room(44, 9, 5, 5).put(45, 11, "e").num(45, 11, 2).paint(45, 11, 1, 1, "a")
    c.put(48, 11, "SF").put(50, 11, "}").num(50, 11, 3).put(51, 11, "_").num(51, 11, 3)
    c.paint(46, 11, 2, 1, "R").paint(48, 11, 4, 1, "r")
    c.rect(52, 9, 3, 5, "F").put(53, 10, "V").put(53, 12, "G")
    c.put(55, 11, "FSf")
    # 6. Fireballs on a web: it shuts the way east into the magenta room of the third star.
    c.put(58, 11, "w").paint(58, 11, 1, 1, "m")
    c.room(59, 9, 6, 5, corners="c").put(62, 10, "v").paint(59, 9, 6, 5, "M")
    # 7. Fireballs on monsters: south of the star room a long red range; at its far west end,
    #    on a dark-red carpet, an acid blob comes at him: three fireballs. A potion
    #    waits by the door. It comes back after a while, so the way on leaves at the east end,
    #    away from its nest.
    c.hall(62, 14, 62, 16).paint(62, 14, 1, 3, "M")
    c.room(55, 17, 12, 5, corners="c").put(56, 19, "a").put(64, 18, "h")
    c.paint(55, 17, 12, 5, "r").paint(56, 19, 8, 1, "R").paint(55, 18, 3, 3, "R")
    candelabra(c, 55, 17, 12, 5)
    # 8. A force field: a blue room with a field across its south alcove, the post at its west
    #    end; the gold and the potion behind it are for whoever burns it. A cyan mark shows the
    #    post: stand north of it and shoot it.
    c.hall(67, 19, 68, 19).room(69, 17, 6, 5, corners="c")
    c.put(69, 22, ">ZZZZ").rect(70, 23, 4, 2).put(71, 24, "gg").put(70, 23, "h").paint(69, 17, 6, 8, "b")
    c.paint(69, 22, 1, 1, "a").paint(70, 22, 4, 1, "B")
    # 9. The exit.
    c.hall(75, 19, 76, 19).room(77, 17, 6, 5, corners="c").put(80, 19, "X").paint(77, 17, 6, 5, "y")
    return c


LEVELS = [level99]
