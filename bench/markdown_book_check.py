#!/usr/bin/env python3
"""Checks a book made from Markdown against the sources it was made from.

    bench/markdown_book_check.py BOOKDIR SOURCE.md...
For the book's module files (code page 437, link targets cut out as the
reader does) it reports:
  - the widest line (the reader's window shows 78 columns);
  - HTML tags and footnote marks ([^x]) the book shows that the sources' own
    text does not (pandoc -f gfm -t plain gives the text a reader should see);
  - the share of the words of that text that the book shows, counted word by
    word (a word twice in the text must be twice in the book).
Exit status 1 when a line is wider than 78, markup shows through, or fewer
than 99.9 % of the words are in the book.
"""
import collections
import glob
import os
import re
import subprocess
import sys

WORD = re.compile(r"[A-Za-z0-9]+")
TAG = re.compile(r"</?[A-Za-z][A-Za-z0-9]*(?:[ \t][^<>\n]*)?/?>")
NOTE = re.compile(r"\[\^[^\]\s]+\]")
LINK = re.compile(rb"\x11[^\x16\x10]*\x16")

def book_lines(directory):
    # The modules; the contents repeat their headings.  A book of one module
    # is its contents file.
    names = sorted(glob.glob(os.path.join(directory, "*.ZDX")))
    if not names:
        names = [os.path.join(directory, "ZDT.TOC")]
    for name in names:
        with open(name, "rb") as f:
            for raw in f.read().split(b"\r\n"):
                if raw.startswith(b"\x1bT"):
                    # A module's title, shown in the window's frame.
                    yield name, True, raw[2:].decode("cp437")
                    continue
                if raw.startswith(b"\x1b"):
                    continue  # another control line: not shown
                raw = LINK.sub(b"\x11", raw)
                if raw.startswith(b"\x18"):
                    raw = raw[1:]
                yield name, False, raw.decode("cp437")

def plain_text(sources):
    text = []
    for s in sources:
        out = subprocess.run(["pandoc", "-f", "gfm+footnotes", "-t", "plain", "--wrap=none", s],
                             capture_output=True, check=True)
        # pandoc gives a note once for each reference to it; a book lists it once.
        seen, paragraphs = set(), []
        for p in re.split(r"\n\s*\n", out.stdout.decode("utf-8", "replace")):
            m = re.match(r"\[\d+\] ", p)
            if m:
                if p[m.end():] in seen:
                    continue
                seen.add(p[m.end():])
            paragraphs.append(p)
        text.append("\n\n".join(paragraphs))
    return "\n".join(text)

def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    directory, sources = sys.argv[1], sys.argv[2:]
    lines = list(book_lines(directory))
    # A kept line too wide goes on behind "» ": the word it parts is one.
    book = re.sub(r"\n *» ", "", "\n".join(l for _, _, l in lines))
    # The frame shows a title; how is the reader's own matter.
    widest = max(((len(l), n) for n, title, l in lines if not title), default=(0, ""))
    expected = plain_text(sources)
    failed = False
    print(f"lines: {len(lines)}, widest: {widest[0]} columns ({os.path.basename(widest[1])})")
    if widest[0] > 78:
        failed = True
        for n, title, l in lines:
            if len(l) > 78 and not title:
                print(f"  too wide: {os.path.basename(n)}: {l}")
                break

    for what, pattern in (("HTML tags", TAG), ("footnote marks", NOTE)):
        have = collections.Counter(pattern.findall(book))
        allowed = collections.Counter(pattern.findall(expected))
        leaked = have - allowed
        print(f"{what} shown that the text lacks: {sum(leaked.values())}")
        for tag, n in leaked.most_common(5):
            print(f"  {n} x {tag}")
        failed |= bool(leaked)
    want = collections.Counter(WORD.findall(expected))
    got = collections.Counter(WORD.findall(book))
    missing = want - got
    total = sum(want.values())
    share = 100.0 * (total - sum(missing.values())) / max(1, total)
    print(f"words of the text: {total}, in the book: {share:.3f} %")
    for word, n in missing.most_common(10):
        print(f"  missing {n} x {word}")
    failed |= share < 99.9
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())
