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

A comma or full stop set half an em closer to the bracket after it is read
as a cell half an em narrower: at most PAIRS of them a line (1 unless told;
verdict 4's "、「" is the only such pair in our texts).

Usage: read-label.py SCREENSHOT X Y WIDTH HEIGHT EM [PAIRS]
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


def cells_of(columns, on, left, em, pair_at, pairs):
    """The em-wide cells of a line from left to its last ink, fewest cell
    edges on ink first: where a comma stands half an em closer to the
    bracket after it, that one cell is half an em narrower (at most `pairs`
    of them, only where pair_at(x, width) finds a comma's or a stop's shape
    there and a bracket's after it, and never where it saves no edge on
    ink). Returns the cells' starts and which of them are narrower."""
    last, narrow = columns[-1], em - em // 2
    best = {}

    def walk(x, left_over):  # (edges on ink, narrower cells, starts, narrower starts) from x
        if x > last:
            return (0, 0, [], [])
        if (x, left_over) not in best:
            options = []
            for width, squeezed in ((em, False), (narrow, True)):
                if squeezed and (left_over == 0 or not pair_at(x, narrow)):
                    continue
                cost, count, starts, squeezes = walk(x + width, left_over - squeezed)
                edge = 1 if x + width <= last and (x + width) in on else 0
                options.append((cost + edge + (0.5 if squeezed else 0), count + squeezed,
                                [x] + starts, ([x] if squeezed else []) + squeezes))
            best[(x, left_over)] = min(options, key=lambda o: (o[0], o[1]))
        return best[(x, left_over)]

    _, _, starts, squeezes = walk(left, pairs)
    # A glyph's ink spans two columns at least, even a thin "。": one column
    # past the last cell is a kana's voicing mark reaching over its edge
    # (Noto Sans CJK JP's "が"), not another character.
    while len(starts) > 1 and sum(1 for c in columns if c >= starts[-1]) < 2:
        starts.pop()
    squeezes = [x for x in squeezes if x in starts]
    return starts, squeezes


def read(path, x, y, w, h, em, pairs=1):
    """The label's lines: (cells' starts, narrower cells' starts, last is "。")
    each, and the cells' left edge; at most `pairs` narrower cells in a line."""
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
    lines = []
    for (top, bottom), columns, on in zip(bands, columns_of, inked):
        low = bottom - em * 6 // 10

        def spots_at(x, width, top=top, bottom=bottom):
            return [(c - x, r) for r in range(top, bottom) for c in range(x, min(w, x + width))
                    if ink(rows[r][c])]

        def comma_at(x, width, low=low):
            # "、" and "。" sit low at the left of their em box.
            spots = spots_at(x, width)
            return bool(spots) and all(dx < em * 6 // 10 and r >= low for dx, r in spots)

        def pair_at(x, width):
            # A comma, then an opening bracket, whose ink is at the right of its box.
            bracket = spots_at(x + width, em)
            return (comma_at(x, width) and bool(bracket) and
                    all(dx >= em * 4 // 10 for dx, _ in bracket))

        starts, squeezes = cells_of(columns, on, left, em, pair_at, pairs)
        stop = comma_at(starts[-1], em)
        lines.append((starts, squeezes, stop))
    return lines, left


def main():
    path = sys.argv[1]
    x, y, w, h, em = (int(v) for v in sys.argv[2:7])
    pairs = int(sys.argv[7]) if len(sys.argv) > 7 else 1
    lines, _ = read(path, x, y, w, h, em, pairs)
    characters = sum(len(starts) for starts, _, _ in lines)
    last = "stop" if lines and lines[-1][2] else "other"
    print(len(lines), characters, last)


if __name__ == "__main__":
    main()
