"""Level 11, The Web Maze: a garden maze grown over with webs under an open sky. Gold lies in
its dead ends, most of them webbed shut; spiders nest in the blind alleys and their king
waits by the way out. The level counts the share of gold taken."""
from draw import Canvas

# Drawn by hand: "." floor, "#" hedge (rock), w web, g gold, i spider, k spider king, h potion,
# a acid, t small skull. Monsters nest only at the tips of dead ends: a nest blocks its cell.
MAZE = [
    "###############################",
    "#Q....w.....#.....g#.....w...g#",
    "#.###.#####.#.###.##.###.###.##",
    "#.#g#.#...#.#.#...w..#g#...#.i#",
    "#.#w#.#.#.#...#.######w###.#.##",
    "#...#...#.#####......#.....#..#",
    "###.#####.#.....#.##.#######.##",
    "#g......w.#.#####.#..#.....#..#",
    "#w#####.###.#...#.#.##.###.##.#",
    "#....i#.....#.#.#a#...i#g#....#",
    "####.#######.#.#.####.#ww###.##",
    "#..w.........#.#....#.#....w..#",
    "#.####.#######.####.#.####.####",
    "#.#g...#i...i#..h.#.#.#..#....#",
    "#.#####.#.#.####.##.#.#.##.##.#",
    "#......w#g#....w...#...#t..k.X#",
    "###############################",
]


def level11():
    c = Canvas(11)
    ox, oy = 8, 12
    for y, row in enumerate(MAZE):
        for x, ch in enumerate(row):
            if ch != "#":
                c.put(ox + x, oy + y, "f" if ch == "." else ch)
    # Hedges are grass seen from above.
    for y, row in enumerate(MAZE):
        for x, ch in enumerate(row):
            if ch == "#":
                c.paint(ox + x, oy + y, 1, 1, "G")
    return c


LEVELS = [level11]
