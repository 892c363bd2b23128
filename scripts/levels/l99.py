"""Level 99, the tutorial: a row of short rooms from west to east, each teaching one thing and
lit in its own colour. Walk; pick up gold, a potion and a star; a key and its door; a
teleporter; a lever and its platform up to a ledge; a web to burn; a force field with its post;
the exit."""
from draw import Canvas


def level99():
    c = Canvas(99)
    # 1. Walk: a plain room, and a trail of gold leading out of it.
    c.room(4, 9, 7, 5, corners="c").put(6, 11, "Q")
    c.hall(11, 11, 14, 11).put(12, 11, "gg")
    # 2. Pick up: gold, a potion and the first star, in a green room.
    c.room(15, 9, 7, 5, corners="c").put(16, 10, "g g").put(19, 12, "h").put(20, 10, "v")
    c.paint(15, 9, 7, 5, "g")
    # 3. A key and its door: the yellow key in a yellow room, the yellow door in the hall out.
    c.hall(22, 11, 25, 11).room(26, 9, 7, 5, corners="c").put(29, 11, "o").num(29, 11, 1)
    c.paint(26, 9, 7, 5, "Y").paint(29, 11, 1, 1, "y")
    c.hall(33, 11, 35, 11).put(34, 11, "y").num(34, 11, 1).paint(34, 11, 1, 1, "y")
    # 4. A teleporter: a closed cyan room whose only way on is the pad.
    c.room(36, 9, 5, 5, corners="c").put(39, 11, "e").num(39, 11, 2).paint(36, 9, 5, 5, "a")
    # 5. A lever and its platform: out of the teleporter, the red platform beside its lever
    #    rises to the ledge with the second star; a lever on the floor brings it back down.
    c.room(44, 9, 6, 6).put(45, 11, "e").num(45, 11, 2).paint(45, 11, 1, 1, "a")
    c.put(49, 11, "_").num(49, 11, 3).put(48, 12, "]").num(48, 12, 3).put(47, 13, "[").num(47, 13, 3)
    c.paint(47, 12, 3, 2, "r").paint(49, 11, 1, 1, "r")
    c.rect(50, 9, 3, 6, "F").put(51, 10, "V").put(51, 13, "G")
    c.hall(53, 11, 55, 11, "F").put(56, 11, "S").put(57, 11, "f")
    # 6. Fireballs: a web shuts the way into the magenta room of the third star.
    c.put(58, 11, "w").paint(58, 11, 1, 1, "m")
    c.room(59, 9, 6, 5, corners="c").put(62, 10, "v").paint(59, 9, 6, 5, "M")
    # 7. A force field: a blue room with a field across its south alcove, the post at its west
    #    end; the gold behind it is for whoever burns it.
    c.hall(65, 11, 66, 11).room(67, 9, 6, 5, corners="c")
    c.put(67, 14, ">ZZZZ").rect(68, 15, 4, 2).put(69, 16, "gg").paint(67, 9, 6, 8, "b")
    # 8. The exit.
    c.hall(73, 11, 74, 11).room(75, 9, 6, 5, corners="c").put(78, 11, "X").paint(75, 9, 6, 5, "y")
    return c


LEVELS = [level99]
