#!/usr/bin/env python3
"""Writes a book directory for the word indexer's benchmark: a module file
list ZDT.MFL and the module files it names, without the builder.

Each module holds lines of words drawn from a vocabulary of made-up words
(Zipf-like: a few common words, a long tail of rare ones), with now and then
a link, a hyphen at the end of a line and a number, so that the index grows
with every group of 64 modules.

  bench/zdkindex_wide_book.py DIR [--modules N] [--vocabulary N]
                              [--lines N] [--seed N]
"""
import argparse
import os
import random


def make_vocabulary(rng, n):
    letters = "abcdefghijklmnopqrstuvwxyz"
    seen, words = set(), []
    while len(words) < n:
        w = "".join(rng.choice(letters) for _ in range(rng.randint(3, 14)))
        if w not in seen:
            seen.add(w)
            words.append(w)
    return words


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("dir")
    p.add_argument("--modules", type=int, default=4096)
    p.add_argument("--vocabulary", type=int, default=50000)
    p.add_argument("--lines", type=int, default=60, help="lines per module")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    vocab = make_vocabulary(rng, a.vocabulary)
    weights = [1.0 / (i + 1) for i in range(len(vocab))]
    names = []
    for m in range(1, a.modules + 1):
        name = "ZDT%05d.ZDX" % m
        names.append(name)
        out = [b"\x1bTModule %d" % m]
        drawn = rng.choices(vocab, weights, k=a.lines * 10)
        for line in range(a.lines):
            words = drawn[line * 10:(line + 1) * 10]
            text = " ".join(words)
            if line % 7 == 3:
                text += " \x11ZDT%05d.ZDX,%d\x16%s %s\x10" % (rng.randint(1, a.modules), line + 1, words[0], words[1])
            if line % 11 == 5:
                text += " %d" % rng.randint(1, 9999)
            if line % 13 == 8:
                text += " " + words[2][:4] + "-"
            out.append(text.encode("ascii"))
        with open(os.path.join(a.dir, name), "wb") as f:
            f.write(b"\r\n".join(out) + b"\r\n")
    with open(os.path.join(a.dir, "ZDT.MFL"), "wb") as f:
        for n in names:
            f.write(n.encode().ljust(72) + b"\r\n")


if __name__ == "__main__":
    main()
