#!/usr/bin/env python3
"""Reads where a label's lines break off a screenshot (read-label.py's
cells) and checks them against the table of breaks in
window/BreakOpportunities.h: the text whole, and where some set of the same
number of lines broken only between phrases would fit the box (every
character an em wide, a comma before a bracket half an em less), every
break between phrases; else, where some set at the table's breaks fits,
every break at one of them. Each comma before a bracket within a line must
be read half an em closer to it, and nothing else.

Usage: check-breaks.py SCREENSHOT X Y WIDTH HEIGHT EM TEXT
TEXT: 1..7 for the verdicts, 8..17 for the attributes 1..10.
Prints the lines' lengths and the kind of each break; exits 1 on a fault.
"""
import os
import re
import runpy
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# read-label.py's functions (its name is no module name Python can import).
read_label = runpy.run_path(os.path.join(HERE, "read-label.py"))


def table():
    """The marked texts, in the table's order."""
    source = open(os.path.join(HERE, "..", "..", "window", "BreakOpportunities.h"),
                  encoding="utf-8").read()
    body = source[source.index("TextBreakTable{"):]
    body = body[:body.index("\n};")]
    return ["".join(re.findall(r'u8"([^"]*)"', call)) for call in body.split("detail::Marked(")[1:]]


def parse(marked):
    text, breaks = "", {}
    for c in marked:
        if c in "|/":
            breaks[len(text)] = "phrase" if c == "|" else "word"
        else:
            text += c
    return text, breaks


def tight_pairs(part):
    return sum(1 for a, b in zip(part, part[1:]) if a in "、。" and b in "「『（〔［｛〈《【")


def settable(text, ends, lines, width, em):
    """Whether some set of at most `lines` lines ending at `ends` fits."""
    def fits(a, b):
        part = text[a:b]
        return len(part) * em - tight_pairs(part) * (em // 2) <= width
    reach = {0: 0}  # offset -> fewest lines to it
    for a in sorted([0] + sorted(ends)):
        if a not in reach:
            continue
        for b in sorted(ends) + [len(text)]:
            if b > a and fits(a, b):
                reach[b] = min(reach.get(b, lines + 1), reach[a] + 1)
    return reach.get(len(text), lines + 1) <= lines


def main():
    path = sys.argv[1]
    x, y, w, h, em, index = (int(v) for v in sys.argv[2:8])
    text, breaks = parse(table()[index - 1])
    lines, left = read_label["read"](path, x, y, w, h, em, tight_pairs(text))
    lengths = [len(starts) for starts, _, _ in lines]
    faults = []
    if sum(lengths) != len(text) or not lines[-1][2]:
        faults.append(f"not whole: {sum(lengths)} characters of {len(text)} read")
    offsets, at = [], 0
    for n in lengths[:-1]:
        at += n
        offsets.append(at)
    kinds = [breaks.get(o, "character") for o in offsets]
    width = w - 2 * left  # the layout's margins are on both sides or neither
    phrases = [o for o, k in breaks.items() if k == "phrase"]
    if settable(text, phrases, len(lines), width, em):
        want = ("phrase",)
    elif settable(text, list(breaks), len(lines), width, em):
        want = ("phrase", "word")
    else:
        want = ("phrase", "word", "character")
    for o, k in zip(offsets, kinds):
        if k not in want:
            faults.append(f"a break between {k}s at {text[max(0, o - 3):o]}|{text[o:o + 3]}, "
                          f"where a set at {' or '.join(want)} breaks fits")
    # Each line's narrower cells: at a comma before a bracket, or the bracket.
    start = 0
    for (starts, squeezes, _), n in zip(lines, lengths):
        line = text[start:start + n]
        pairs = [i for i in range(1, len(line)) if tight_pairs(line[i - 1:i + 1])]
        read = [starts.index(s) for s in squeezes]
        if len(read) != len(pairs) or any(r not in (p - 1, p) for r, p in zip(read, pairs)):
            faults.append(f"line {line}: half-em cells read at {read}, pairs at {pairs}")
        start += n
    where = " ".join(f"{text[max(0, o - 3):o]}|{text[o:o + 3]}" for o in offsets)
    print(f"{'|'.join(map(str, lengths))} at {em} px, breaks: {' '.join(kinds) or 'none'}"
          f"{' (' + where + ')' if where else ''}"
          f" (want {'/'.join(want)}), half-em pairs read: "
          f"{sum(len(s) for _, s, _ in lines)}")
    for fault in faults:
        print("FAULT:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
