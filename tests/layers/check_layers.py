#!/usr/bin/env python3
"""Checks that every #include "..." of the tree runs one way, down the layers.

Usage: check_layers.py [TREE]      (TREE: the source tree, by default the one
                                     this script is in)

Each file belongs to the layer of the first pattern in LAYER_OF its path
matches; it may include files of its own layer and of the layers MAY_INCLUDE
names for it.  Test code (TEST_CODE) may also include anything of its own
program and the shared test support, and only test code and the fuzz
harnesses may include it.  Every offending include is printed as
FILE:LINE: why, followed by the include line; the exit status is then 1.
An include is looked for beside the including file first, then from the top
of the tree, as the compiler does.  Includes in <...> are the system's and
are not checked.
"""

import fnmatch
import os
import re
import sys

# The folders whose *.h and *.cc files are read.
SCANNED = ["host", "common", "bookformat", "builder", "indexer", "reader",
           "viewer", "tools", "fuzz", "bench", "tests"]
SOURCES = ["*.h", "*.cc"]

# Headers the build writes (configure_file), found in the build folder: they
# hold settings such as the version, belong to no layer, and any file may
# include them.
GENERATED = {"kit_config.h"}

# Where a file belongs: the first pattern its path (from the top of the
# tree) matches; "*" also matches "/".  A file no pattern matches, or one
# whose pattern names no layer (None), is an error, and its includes and
# the includes that reach it go unchecked: a new folder needs its place in
# the layers first.
LAYER_OF = [
    ("host/*",           "host"),
    ("common/*",         "common"),
    ("bookformat/*",     "bookformat"),
    ("builder/*",        "builder"),
    ("indexer/*",        "indexer"),
    ("viewer/*",         "viewer"),
    ("tools/*",          "tools"),           # every tool: they share zdkobj's parts
    ("reader/toolkit/*", "reader/toolkit"),
    ("reader/core/*",    "reader/core"),
    ("reader/views/*",   "reader/views"),
    ("reader/search/*",  "reader/search"),
    ("reader/app/*",     "reader/app"),
    ("reader/*/*",       None),              # any other reader folder
    ("reader/*",         "reader/app"),      # main.cc
    ("tests/support/*",  "tests/support"),
    ("tests/sanitizer/*", "tests/sanitizer"),
    ("fuzz/*",           "fuzz"),
    ("bench/*",          "bench"),
]

# What each layer may include besides itself.  The ranks, each on those
# before it:  host <- common <- bookformat <- the programs and tools <- the
# shared test support, fuzz, bench; inside the reader  toolkit <- core <-
# views and search (on each other) <- app.  No program includes another's
# folder.
BASE = ["host", "common", "bookformat"]
READER = ["reader/toolkit", "reader/core", "reader/views", "reader/search",
          "reader/app"]
PROGRAMS = ["builder", "indexer", "viewer", "tools"] + READER
MAY_INCLUDE = {
    "host":           [],
    "common":         ["host"],
    "bookformat":     ["host"],                # the formats need no shared procedures
    "builder":        BASE,
    "indexer":        BASE,
    "tools":          BASE,                    # no program's insides: none needs them
    "viewer":         ["host"],                # zdtp links nothing of common
    "reader/toolkit": BASE,                    # knows nothing of books
    "reader/core":    BASE + ["reader/toolkit"],
    "reader/views":   BASE + ["reader/toolkit", "reader/core", "reader/search"],
    "reader/search":  BASE + ["reader/toolkit", "reader/core", "reader/views"],
    "reader/app":     BASE + READER,
    "tests/support":  BASE + PROGRAMS,
    "tests/sanitizer": [],                     # a program of its own: proves the sanitizer build
    "fuzz":           BASE + PROGRAMS + ["tests/support"],
    "bench":          BASE + PROGRAMS,
}

# Test code: the shared test support, and the tests and test fixtures beside
# the code they test.
TEST_CODE = ["tests/support/*", "*_test.cc", "*_test_support.h", "*_fixture.h",
             "*/test_*.h"]
# What the tests of a layer may use besides their own program: the pictures
# the tools convert are checked with zdtp's own decoder.
TESTS_MAY_INCLUDE = {
    "tools": ["viewer"],
}
# Layers whose ordinary code may include test code.
MAY_INCLUDE_TEST_CODE = ["fuzz"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]*)"')


def layer_of(path):
    for pattern, layer in LAYER_OF:
        if fnmatch.fnmatchcase(path, pattern):
            return layer
    return None


def is_test_code(path):
    return any(fnmatch.fnmatchcase(path, pattern) for pattern in TEST_CODE)


def program_of(layer):
    return layer.split("/")[0]


def allowed_layers(path, layer):
    allowed = {layer, *MAY_INCLUDE[layer]}
    if is_test_code(path):
        allowed |= {other for other in MAY_INCLUDE
                    if program_of(other) == program_of(layer)}
        allowed.add("tests/support")
        allowed |= set(TESTS_MAY_INCLUDE.get(layer, []))
    return allowed


def source_files(tree):
    for top in SCANNED:
        for folder, subfolders, files in os.walk(os.path.join(tree, top)):
            subfolders.sort()
            for name in sorted(files):
                if any(fnmatch.fnmatchcase(name, p) for p in SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), tree)


def resolve(tree, includer, name):
    """The included file's path from the top of the tree, or None."""
    for base in (os.path.dirname(includer), ""):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(tree, path)):
            return path
    return None


def in_scanned_folder(path):
    return path.split("/")[0] in SCANNED


def check_file(tree, path, layer):
    """The problems of one file of a layer, as (line number, why, line)."""
    problems = []
    with open(os.path.join(tree, path), encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            text = text.strip()
            if match.group(1) in GENERATED:
                continue
            target = resolve(tree, path, match.group(1))
            if target is None:
                problems.append((number, "no such file: " + match.group(1), text))
                continue
            target_layer = layer_of(target)
            if target_layer is None:
                # A folder of no layer among the scanned ones is reported
                # once for itself; a file outside them here.
                if not in_scanned_folder(target):
                    problems.append((number, target + " is in no layer", text))
                continue
            if (is_test_code(target) and not is_test_code(path)
                    and layer not in MAY_INCLUDE_TEST_CODE):
                problems.append((number, "test code included outside the tests", text))
            elif target_layer not in allowed_layers(path, layer):
                problems.append((number, "%s may not include %s" % (layer, target_layer), text))
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    tree = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(here, "..", ".."))
    files = list(source_files(tree))
    problems = 0
    unplaced = {}  # folder -> number of its files no rule places
    for path in files:
        layer = layer_of(path)
        if layer is None:
            folder = os.path.dirname(path) + "/"
            unplaced[folder] = unplaced.get(folder, 0) + 1
            continue
        for number, why, text in check_file(tree, path, layer):
            problems += 1
            print("%s:%d: %s" % (path, number, why))
            print("    " + text)
    for folder, count in unplaced.items():
        problems += 1
        print("%s: unknown layer: no rule places its %d file(s)" % (folder, count))
    if problems:
        print("layer check: %d problem(s) in %d files" % (problems, len(files)))
        return 1
    print("layer check: the includes of %d files run one way" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
