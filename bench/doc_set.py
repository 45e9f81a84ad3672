#!/usr/bin/env python3
"""Writes a real-sized Markdown documentation set for the benchmarks of the
Markdown path: the README-style files of this machine's packages
(/usr/share/doc/**/*.md, and *.md.gz unpacked), taken in order of their
path until the set holds --lines lines (31,000 by default), kept under their
own paths so that the links between the files of a package still resolve,
and an index.md in front: a contents page linking to every file, as a
documentation set has.

--copies K writes K copies of the set side by side (copy1/ ... copyK/, each
with its own index linking to its own files) for the scaling figures: the
same text K times over.  The list of sources, in order, goes to
OUT/SOURCES (index first), one path a line, relative to OUT.

  bench/doc_set.py OUT [--lines N] [--copies K] [--from DIR] [--skip LIST]

--skip LIST names files (relative paths, one a line) to leave out, and the
set takes the next files in their place: a converter that refuses a file
(a stale anchor, say) leaves the benchmark a set it can build, and the
script that calls this one says how many it left out.

Nothing is invented: when the machine has fewer lines of Markdown, the set
is what there is, and the script says so.  The set depends on the packages
installed: the figures name its lines, files and bytes.
"""
import argparse
import gzip
import hashlib
import os
import shutil
import sys


def collect(root, want, skip):
    """(relative path, text) of the Markdown files under root, in order of
    their path, until `want` lines; a file met twice (same bytes) counts once."""
    found = []
    for d, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(".md") or f.endswith(".md.gz"):
                found.append(os.path.join(d, f))
    found.sort()
    seen, out, lines = set(), [], 0
    for path in found:
        if lines >= want:
            break
        if os.path.islink(path) and not os.path.exists(path):
            continue
        try:
            data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
        except OSError:
            continue
        digest = hashlib.sha1(data).digest()
        if digest in seen or not data.strip():
            continue
        seen.add(digest)
        rel = os.path.relpath(path, root)
        if rel.endswith(".gz"):
            rel = rel[:-3]
        if rel in skip:
            continue
        out.append((rel, data))
        lines += data.count(b"\n")
    return out, lines


def title_of(data):
    """The file's first heading (# to ######), or None: a link to a file
    leads to its first heading, so a file without one is named, not linked."""
    for line in data.decode("utf-8", "replace").splitlines():
        text = line.lstrip("#")
        if line.startswith("#") and len(line) - len(text) <= 6 and text.startswith(" ") and text.strip(" #"):
            return text.strip(" #").replace("[", "(").replace("]", ")")
    return None


def write_set(out_dir, files):
    os.makedirs(out_dir, exist_ok=True)
    index = ["# Documentation of the installed packages", "",
             "Every README-style file of the packages on this machine, one after another.", ""]
    for rel, data in files:
        path = os.path.join(out_dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        title = title_of(data)
        index.append("- [%s](%s)" % (title, rel) if title else "- `%s`" % rel)
    with open(os.path.join(out_dir, "index.md"), "w") as f:
        f.write("\n".join(index) + "\n")
    return ["index.md"] + [rel for rel, _ in files]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out")
    p.add_argument("--lines", type=int, default=31000)
    p.add_argument("--copies", type=int, default=1)
    p.add_argument("--from", dest="source", default="/usr/share/doc")
    p.add_argument("--skip")
    a = p.parse_args()
    skip = set(open(a.skip).read().split("\n")) if a.skip else set()
    files, lines = collect(a.source, a.lines, skip)
    if not files:
        sys.exit("doc_set.py: no Markdown files under %s" % a.source)
    if lines < a.lines:
        print("doc_set.py: %s holds only %d lines of Markdown; the set is that" % (a.source, lines),
              file=sys.stderr)
    shutil.rmtree(a.out, ignore_errors=True)
    sources = []
    if a.copies == 1:
        sources = write_set(a.out, files)
    else:
        for k in range(1, a.copies + 1):
            sources += ["copy%d/%s" % (k, s) for s in write_set(os.path.join(a.out, "copy%d" % k), files)]
    with open(os.path.join(a.out, "SOURCES"), "w") as f:
        f.write("\n".join(sources) + "\n")


if __name__ == "__main__":
    main()
