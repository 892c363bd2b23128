#!/usr/bin/env python3
"""Writes the built-in levels from the drawings in scripts/levels/l*.py.

Each drawing module defines LEVELS, a list of functions that draw one level each on a Canvas
(rooms, corridors and items placed by hand, cell by cell) and return it. The script writes
content/levels/LEVEL{n}.txt and LEVEL{n}C.txt and runs the level checker on them.
  scripts/levels/draw.py [numbers...]
"""
import importlib.util
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "levels"
W = H = 90


class Canvas:
    """A 90 x 90 level of rock and its colours (white). Coordinates are (x, y): column, line."""

    def __init__(self, n):
        self.n = n
        self.g = [[" "] * W for _ in range(H)]
        self.c = [[" "] * W for _ in range(H)]

    def _set(self, x, y, ch):
        if not (0 <= x < W and 0 <= y < H):
            raise SystemExit(f"level {self.n}: cell ({x}, {y}) is outside the grid")
        if y < 5 and not getattr(self, "_strip", False):
            raise SystemExit(f"level {self.n}: cell ({x}, {y}) lies in the control strip")
        self.g[y][x] = ch

    def at(self, x, y):
        return self.g[y][x]

    def put(self, x, y, text):
        """Characters of text from (x, y) eastwards; a space leaves the cell as it is."""
        for i, ch in enumerate(text):
            if ch != " ":
                self._set(x + i, y, ch)
        return self

    def down(self, x, y, text):
        """Characters of text from (x, y) southwards."""
        for i, ch in enumerate(text):
            if ch != " ":
                self._set(x, y + i, ch)
        return self

    def rect(self, x, y, w, h, ch="f"):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self._set(xx, yy, ch)
        return self

    def room(self, x, y, w, h, ch="f", corners=None):
        self.rect(x, y, w, h, ch)
        if corners:
            for (xx, yy) in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
                self._set(xx, yy, corners)
        return self

    def hall(self, x0, y0, x1, y1, ch="f"):
        """A corridor one cell wide: along the row y0 to x1, then along the column x1 to y1."""
        for xx in range(min(x0, x1), max(x0, x1) + 1):
            self._set(xx, y0, ch)
        for yy in range(min(y0, y1), max(y0, y1) + 1):
            self._set(x1, yy, ch)
        return self

    def num(self, x, y, d):
        """Annotates cell (x, y) with the number d (10 is "@"). The digit stands in the cell
        above and is built as the cell below (x, y): they must be alike, so the drawing keeps
        its shape."""
        above, below = self.g[y - 1][x], self.g[y + 1][x]
        if above != below and not (above == " " and below == " "):
            raise SystemExit(f"level {self.n}: the number above ({x}, {y}) would turn {above!r} at ({x}, {y - 1}) into {below!r}")
        self._set(x, y - 1, "@" if d == 10 else str(d))
        return self

    def paint(self, x, y, w, h, letter):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.c[yy][xx] = letter
        return self

    def tint(self, ch, letter):
        for y in range(H):
            for x in range(W):
                if self.g[y][x] == ch:
                    self.c[y][x] = letter
        return self

    def end_point(self, k, x, y):
        """The level's end point: a teleporter at (0, 1) numbered k, its partner at (x, y) (put
        its number there yourself); (1, 1) is floor so that a wizard sent back can return."""
        self._strip = True
        self.g[0][0], self.g[1][0], self.g[1][1] = str(k), "e", "f"
        self._strip = False
        return self

    def kill_keys(self, numbers):
        """Keys handed out for kills: the k-th at (k - 1, 1), numbered for its door."""
        for i, d in enumerate(numbers):
            self.g[0][i], self.g[1][i] = ("@" if d == 10 else str(d)), "o"
        return self

    def timed_keys(self, numbers):
        """Keys handed out over time: the k-th at (k - 1, 3), numbered for its door."""
        for i, d in enumerate(numbers):
            self.g[2][i], self.g[3][i] = ("@" if d == 10 else str(d)), "o"
        return self

    def text(self):
        return "".join("".join(r) + "\n" for r in self.g)

    def colour(self):
        return "".join("".join(r) + "\n" for r in self.c)


def load_drawings():
    levels = []
    sys.path.insert(0, str(ROOT / "scripts" / "levels"))
    for path in sorted((ROOT / "scripts" / "levels").glob("l*.py")):
        # The folder is on the path: each drawing is a module of its own name.
        mod = importlib.import_module(path.stem)
        levels.extend(mod.LEVELS)
    return levels


def main():
    wanted = {int(a) for a in sys.argv[1:]}
    used = set()
    files = []
    for draw in load_drawings():
        canvas = draw()
        text = canvas.text()
        used |= set(text)
        if wanted and canvas.n not in wanted:
            continue
        (OUT / f"LEVEL{canvas.n}.txt").write_text(text, encoding="utf-8")
        (OUT / f"LEVEL{canvas.n}C.txt").write_text(canvas.colour(), encoding="utf-8")
        files.append(str(OUT / f"LEVEL{canvas.n}.txt"))
    everything = set("fFQXgSG|-hHmMdDaAiIlLkKnNtTrRcCwWoOpPyYuUeEzZ><'.~#!*?+:;=[{]}_^,vV$jJ\\/£x")
    missing = everything - used
    if missing:
        print("characters no level uses yet:", " ".join(sorted(missing)))
    tool = os.environ.get("CK_LEVEL_TOOL", str(ROOT / "build" / "debug" / "cinderkeep-level"))
    if files and os.path.exists(tool):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([tool, "check"] + files, env=env)


if __name__ == "__main__":
    main()
