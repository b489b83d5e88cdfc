#!/usr/bin/env python3
"""Reads a menu's item off a screenshot as a reader would: the runs of ink
across the item, apart where a gap is half an em or more (the item's text,
then its shortcut), and how wide the first run is.

Ink is what stands out from the item's own background (the most common
shade in the box), so an item drawn active, light on dark, reads the same.

Usage: read-menu.py SCREENSHOT X Y WIDTH HEIGHT EM
Prints: RUNS FIRST-WIDTH
"""
import subprocess
import sys


def main():
    path = sys.argv[1]
    x, y, w, h, em = (int(v) for v in sys.argv[2:7])
    pgm = subprocess.run(
        ["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "gray",
         "-depth", "8", "-compress", "none", "pgm:-"], check=True, capture_output=True).stdout
    values = [int(v) for v in pgm.split()[4:]]
    counts = {}
    for v in values:
        counts[v] = counts.get(v, 0) + 1
    background = max(counts, key=counts.get)
    columns = [any(abs(values[r * w + c] - background) > 96 for r in range(h)) for c in range(w)]
    runs, first, start, gap = [], None, None, 0
    for c, ink in enumerate(columns):
        if ink:
            if start is None or gap * 2 >= em:
                if start is not None:
                    runs.append((start, end))
                start = c
            end, gap = c, 0
        elif start is not None:
            gap += 1
    if start is not None:
        runs.append((start, end))
    first = runs[0][1] - runs[0][0] + 1 if runs else 0
    print(len(runs), first)


main()
