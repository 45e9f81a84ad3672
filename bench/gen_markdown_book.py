#!/usr/bin/env python3
"""Writes a deterministic Markdown documentation set for the scaling benchmark.

The set is CHAPTERS chapters spread over FILES files.  Every chapter is a
level-1 heading and about 52 book lines (20,000 chapters make a book of
more than 1,000,000 lines): paragraphs drawn from a vocabulary
of 30,000 made-up words (so that the word index grows with the book as a
real one does), a level-2 section, a list, a code block, a quote, a link to another
chapter of the same file and one to a chapter of another file.  Every link
leads to a heading that exists, so the book builds without an error.

  bench/gen_markdown_book.py OUTDIR --chapters N [--files N] [--seed N]
"""
import argparse
import os
import random

SYLLABLES = ("ka ri to mu sel van dor pli qua zen bro tik lam fer gos hul nex "
             "pra sto vel wid yor cha mis dun ber kol tar sim").split()


def vocabulary(rng, n):
    words = set()
    while len(words) < n:
        words.add("".join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 4))))
    return sorted(words)


def anchor(title):
    # GitHub's anchor of a heading of letters, digits and blanks.
    return title.lower().replace(" ", "-")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out")
    p.add_argument("--chapters", type=int, required=True)
    p.add_argument("--files", type=int, default=64)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    words = vocabulary(rng, 30000)
    os.makedirs(a.out, exist_ok=True)
    files = min(a.files, a.chapters)
    per_file = [a.chapters // files + (1 if f < a.chapters % files else 0) for f in range(files)]
    first = [sum(per_file[:f]) for f in range(files)]
    name = lambda f: "part%03d.md" % (f + 1)
    title = lambda c: "Chapter %d %s" % (c + 1, words[c % len(words)])

    def sentence(n):
        return " ".join(rng.choice(words) for _ in range(n)).capitalize() + "."

    for f in range(files):
        out = []
        for c in range(first[f], first[f] + per_file[f]):
            out.append("# " + title(c))
            out.append("")
            for _ in range(3):
                out.append(" ".join(sentence(rng.randint(6, 14)) for _ in range(4)))
                out.append("")
            other = rng.randrange(files)
            target = first[other] + rng.randrange(per_file[other])
            here = first[f] + rng.randrange(per_file[f])
            out.append("See [%s](%s#%s) and [%s](#%s) for more." %
                       (title(target), name(other), anchor(title(target)), title(here), anchor(title(here))))
            out.append("")
            out.append("## Usage of %s" % words[(c * 7) % len(words)])
            out.append("")
            for _ in range(4):
                out.append("- " + sentence(rng.randint(4, 9)))
            out.append("")
            out.append("```")
            for i in range(6):
                out.append("%s(%s, %d);" % (rng.choice(words), rng.choice(words), i))
            out.append("```")
            out.append("")
            out.append(" ".join(sentence(rng.randint(6, 14)) for _ in range(3)))
            out.append("")
            out.append("> " + " ".join(sentence(rng.randint(6, 10)) for _ in range(2)))
            out.append("")
        with open(os.path.join(a.out, name(f)), "w") as fh:
            fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
