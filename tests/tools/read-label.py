#!/usr/bin/env python3
"""Reads a label's text off a screenshot as a reader would: its lines, how
many characters each holds, and whether the last one is the full stop "。"
that ends every text of the program (not a "…" where a text is cut).

Japanese is set one em per character, so a line's characters are counted in
em-wide cells from the box's left edge to its last ink.

Usage: read-label.py SCREENSHOT X Y WIDTH HEIGHT EM
Prints: LINES CHARACTERS LAST  where LAST is "stop" or "other".
"""
import subprocess
import sys


def grey_crop(path, x, y, w, h):
    pgm = subprocess.run(
        ["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "gray",
         "-depth", "8", "pgm:-"], check=True, capture_output=True).stdout
    # P5 header: magic, width, height, maxval, each followed by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while pgm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not pgm[pos:pos + 1].isspace():
            pos += 1
        fields.append(pgm[start:pos])
    pixels = pgm[pos + 1:]
    width, height = int(fields[1]), int(fields[2])
    return [pixels[r * width:(r + 1) * width] for r in range(height)]


def main():
    path = sys.argv[1]
    x, y, w, h, em = (int(v) for v in sys.argv[2:7])
    rows = grey_crop(path, x, y, w, h)
    counts = {}
    for row in rows:
        for v in row:
            counts[v] = counts.get(v, 0) + 1
    background = max(counts, key=counts.get)

    def ink(v):  # more than an antialiasing fringe
        return abs(v - background) > 96

    bands, start = [], None
    for r, row in enumerate(rows + [b""]):
        has = any(ink(v) for v in row)
        if has and start is None:
            start = r
        elif not has and start is not None:
            bands.append((start, r))
            start = None
    characters, last = 0, "other"
    for top, bottom in bands:
        columns = [c for c in range(w) if any(ink(rows[r][c]) for r in range(top, bottom))]
        cells = columns[-1] // em + 1
        characters += cells
        # The last cell's ink: "。" sits low at the left of its em box.
        first_x = (cells - 1) * em
        spots = [(c - first_x, r) for r in range(top, bottom) for c in range(first_x, min(w, first_x + em))
                 if ink(rows[r][c])]
        low = bottom - em * 6 // 10
        last = "stop" if spots and all(dx < em * 6 // 10 and r >= low for dx, r in spots) else "other"
    print(len(bands), characters, last)


main()
