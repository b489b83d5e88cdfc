#!/usr/bin/env python3
"""Reads a label's text off a screenshot as a reader would: its lines, how
many characters each holds, and whether the last one is the full stop "。"
that ends every text of the program (not a "…" where a text is cut).

Japanese is set one em per character, so a line's characters are counted in
em-wide cells from where the cells start to a line's last ink. They start
at the box's left edge or a few pixels in, where the layout keeps a margin:
of the offsets up to the lines' first ink, the one at which the fewest cell
edges fall on ink (every glyph keeps a bearing at its sides), the furthest
in where several do.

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
    # A glyph may have rows clear inside its own ink ("う" at 32 px: its
    # stroke above the rest): bands within one em from the first one's top
    # to the second one's bottom are one line. (Two lines take more: they
    # are at least an em apart, and each has ink.)
    merged = []
    for band in bands:
        if merged and band[1] - merged[-1][0] < em:
            merged[-1] = (merged[-1][0], band[1])
        else:
            merged.append(band)
    bands = merged
    characters, last = 0, "other"
    columns_of = [[c for c in range(w) if any(ink(rows[r][c]) for r in range(top, bottom))]
                  for top, bottom in bands]
    first_ink = min((columns[0] for columns in columns_of), default=0)

    inked = [set(columns) for columns in columns_of]

    def edges_on_ink(offset):
        return sum(1 for columns, on in zip(columns_of, inked)
                   for c in range(offset + em, columns[-1] + 1, em) if c in on)

    offsets = range(0, min(first_ink, em // 3) + 1)
    fewest = min(edges_on_ink(o) for o in offsets)
    left = max(o for o in offsets if edges_on_ink(o) == fewest)
    for (top, bottom), columns in zip(bands, columns_of):
        cells = (columns[-1] - left) // em + 1
        characters += cells
        # The last cell's ink: "。" sits low at the left of its em box.
        first_x = left + (cells - 1) * em
        spots = [(c - first_x, r) for r in range(top, bottom) for c in range(first_x, min(w, first_x + em))
                 if ink(rows[r][c])]
        low = bottom - em * 6 // 10
        last = "stop" if spots and all(dx < em * 6 // 10 and r >= low for dx, r in spots) else "other"
    print(len(bands), characters, last)


main()
