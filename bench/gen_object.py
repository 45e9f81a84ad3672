#!/usr/bin/env python3
"""Writes a large, deterministic object file for the builder (zdk).

An object file is a file of 124-byte records, one per book line: 98 bytes of
text (blank padded), a 16-bit level (1-8 heading, 9 hidden heading), a 16-bit
target id, eight 16-bit link ids and six reserved bytes.  Links are 0x11 ...
0x10 in the text, in-line keywords 0xF3 ... 0xF2.

The default book is the largest of the old builder, which counted text lines
in 16 bits: 32,000 text lines, 2,000 headings, 15,000 links and 5,000
keywords.  --scale 0.25 gives the quarter-size book; scaling_bench.sh goes
to 1,000,000 lines.

The text reads like documentation to the word indexer: its words follow
Zipf's law over a vocabulary that grows with the book (the kit's own words
first, then made-up ones, --vocabulary of them in all, 12,000 by default for
the largest book), so each module has its own rare words and the index holds
several records per module, as a real book's does.

--modules N makes N of the headings level 2 (or 1), so that the builder's
break level 2 gives N modules (the command file then asks for level 2).

  bench/gen_object.py OUT.OBJ [--scale F] [--lines N] [--headings N]
                      [--links N] [--keywords N] [--modules N]
                      [--vocabulary N] [--seed N]
                      [--command-file BOOK.CMD --dest DIR]
"""
import argparse
import itertools
import random
import struct
import sys

WORDS = ("book chapter module reader index keyword link target heading line text "
         "page screen file printer search history bookmark notepad picture viewer "
         "builder object record level table contents section topic example manual "
         "system program command option value directory number letter window menu").split()

LINK_START, LINK_END = b"\x11", b"\x10"
KW_START, KW_END = b"\xf3", b"\xf2"


def record(text, level=0, target=0, links=()):
    text = text[:98].ljust(98, b" ")
    ids = list(links)[:8] + [0] * (8 - min(len(links), 8))
    return text + struct.pack("<hh8h", level, target, *ids) + b"\0" * 6


class Vocabulary:
    """Words drawn by Zipf's law: the i-th word with weight 1 / (i + 1)."""

    def __init__(self, rng, size):
        letters = "abcdefghijklmnopqrstuvwxyz"
        seen, words = set(WORDS), list(WORDS)
        while len(words) < size:
            w = "".join(rng.choice(letters) for _ in range(rng.randint(3, 12)))
            if w not in seen:
                seen.add(w)
                words.append(w)
        self.words = words
        self.cumulative = list(itertools.accumulate(1.0 / (i + 1) for i in range(len(words))))
        self.rng = rng

    def take(self, count):
        return " ".join(self.rng.choices(self.words, cum_weights=self.cumulative, k=count)).encode()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out")
    p.add_argument("--scale", type=float, default=1.0)
    p.add_argument("--lines", type=int)
    p.add_argument("--headings", type=int)
    p.add_argument("--links", type=int)
    p.add_argument("--keywords", type=int)
    p.add_argument("--modules", type=int)
    p.add_argument("--vocabulary", type=int)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--command-file")
    p.add_argument("--dest", default="book")
    a = p.parse_args()
    lines = a.lines if a.lines is not None else int(32000 * a.scale)
    headings = a.headings if a.headings is not None else int(2000 * a.scale)
    links = a.links if a.links is not None else int(15000 * a.scale)
    keywords = a.keywords if a.keywords is not None else int(5000 * a.scale)
    if a.modules is not None:
        headings = max(headings, a.modules)
    if headings > lines:
        sys.exit("more headings than lines")
    rng = random.Random(a.seed)
    vocabulary = Vocabulary(rng, a.vocabulary if a.vocabulary is not None else max(len(WORDS), int(12000 * a.scale)))
    words = lambda _rng, count: vocabulary.take(count)

    # Headings spread evenly: one in ten is level 1 ... so that level 1 is
    # too sparse for the builder's automatic choice and level 2 is chosen.
    step = lines / max(headings, 1)
    heading_at = {}
    for h in range(headings):
        pos = int(h * step)
        if a.modules is not None:  # heading h opens a module when h * modules / headings steps up
            opens = h == 0 or (h * a.modules) // headings != ((h - 1) * a.modules) // headings
            level = 1 if h == 0 else 2 if opens else 3
        else:
            level = 1 if h % 100 == 0 else 2 if h % 10 == 0 else 3
        heading_at[pos] = (level, h + 1)
    body = lines - headings
    link_lines = set(rng.sample(range(body), min(links, body))) if body else set()
    extra_links = max(0, links - body)  # more links than body lines: two per line
    inline_kw = keywords // 2
    kw_lines = set(rng.sample(range(body), min(inline_kw, body))) if body else set()
    directive_kw = keywords - len(kw_lines)
    kw_every = max(1, headings and directive_kw // max(headings, 1))

    out = bytearray()
    out += record(b"#TITLE Generated benchmark book")
    out += record(b"#ABOUT A book written by bench/gen_object.py")
    body_no = 0
    kw_left = directive_kw
    for pos in range(lines):
        if pos in heading_at:
            level, tid = heading_at[pos]
            out += record(b"Heading %d " % tid + words(rng, 4), level, tid)
            for _ in range(min(kw_every, kw_left)):
                out += record(b"#KEYWORD " + words(rng, 2))
                kw_left -= 1
            continue
        text = words(rng, rng.randint(6, 11))
        ids = []
        if body_no in link_lines:
            n = 2 if extra_links > 0 else 1
            extra_links -= n - 1
            for _ in range(n):
                ids.append(rng.randint(1, headings) if headings else 0)
                text += b" " + LINK_START + b"see " + words(rng, 2) + LINK_END
        if body_no in kw_lines:
            text = KW_START + words(rng, 1) + KW_END + b" " + text
        out += record(text, 0, 0, ids)
        body_no += 1
    while kw_left > 0:
        out += record(b"#KEYWORD " + words(rng, 2))
        kw_left -= 1
    with open(a.out, "wb") as f:
        f.write(out)
    if a.command_file:
        with open(a.command_file, "wb") as f:
            level = b"2" if a.modules is not None else b"0"
            f.write(b"%s\r\n%s\r\n\r\n%s\r\n\r\n" % (a.out.encode(), a.dest.encode(), level))


if __name__ == "__main__":
    main()
