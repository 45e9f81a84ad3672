#!/usr/bin/env python3
"""The layer check on small trees made for each case: a tree whose includes
all run one way passes, and each kind of wrong include is reported with its
file, line and text."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# A tree that keeps every rule, with one include of each kind that is allowed.
GOOD_TREE = {
    "host/text.h": "#include <string>\n",
    "host/text.cc": '#include "text.h"\n',  # found beside the including file
    "common/files.h": '#include "host/text.h"\n',
    "bookformat/record.h": '#include "host/text.h"\n',
    "builder/builder.cc": '#include "common/files.h"\n#include "bookformat/record.h"\n',
    "viewer/picture.cc": '#include "host/text.h"\n',
    "tools/zdkobj/cells.h": '#include "bookformat/record.h"\n',
    "tools/zdkpop/popup.cc": '#include "tools/zdkobj/cells.h"\n',
    "reader/toolkit/screen.h": '#include "host/text.h"\n',
    "reader/core/state.h": '#include "reader/toolkit/screen.h"\n',
    "reader/views/viewer.h": '#include "reader/core/state.h"\n#include "reader/search/find.h"\n',
    "reader/search/find.h": '#include "reader/views/viewer.h"\n',
    "reader/app/main_loop.h": '#include "reader/views/viewer.h"\n',
    "reader/main.cc": '#include "reader/app/main_loop.h"\n',
    "reader/core/test_book.h": "",
    "reader/core/state_test.cc": ('#include "reader/app/main_loop.h"\n'
                                  '#include "reader/core/test_book.h"\n'
                                  '#include "tests/support/temp_directory.h"\n'),
    "tests/support/temp_directory.h": '#include "host/text.h"\n',
    "fuzz/state_fuzzer.cc": ('#include "reader/app/main_loop.h"\n'
                             '#include "tests/support/temp_directory.h"\n'),
    "bench/burst.cc": '#include "reader/core/state.h"\n',
}

# One file added to the good tree, and what the check says of it (its
# summary line aside).
BAD_FILES = [
    ("host/mouse.h", '#include "common/files.h"',
     ["host/mouse.h:1: host may not include common", '    #include "common/files.h"']),
    ("bookformat/names.cc", '#include "common/files.h"',
     ["bookformat/names.cc:1: bookformat may not include common", '    #include "common/files.h"']),
    ("viewer/colours.cc", '#include "common/files.h"',
     ["viewer/colours.cc:1: viewer may not include common", '    #include "common/files.h"']),
    ("builder/index.cc", '#include "reader/core/state.h"',
     ["builder/index.cc:1: builder may not include reader/core", '    #include "reader/core/state.h"']),
    ("tools/zdkobj/dump.cc", '#include "builder/builder.cc"',
     ["tools/zdkobj/dump.cc:1: tools may not include builder", '    #include "builder/builder.cc"']),
    ("reader/toolkit/dialogs.h", '#include "reader/core/state.h"',
     ["reader/toolkit/dialogs.h:1: reader/toolkit may not include reader/core",
      '    #include "reader/core/state.h"']),
    ("reader/core/history.h", '#include "reader/views/viewer.h"',
     ["reader/core/history.h:1: reader/core may not include reader/views",
      '    #include "reader/views/viewer.h"']),
    ("reader/search/scan.cc", '#include "reader/app/main_loop.h"',
     ["reader/search/scan.cc:1: reader/search may not include reader/app",
      '    #include "reader/app/main_loop.h"']),
    ("reader/core/startup.cc", '#include "tests/support/temp_directory.h"',
     ["reader/core/startup.cc:1: test code included outside the tests",
      '    #include "tests/support/temp_directory.h"']),
    ("bench/open.cc", '#include "reader/core/test_book.h"',
     ["bench/open.cc:1: test code included outside the tests", '    #include "reader/core/test_book.h"']),
    # A test may reach up inside its own program, not into the layers above.
    ("host/files_test.cc", '#include "common/files.h"',
     ["host/files_test.cc:1: host may not include common", '    #include "common/files.h"']),
    ("common/printer.cc", '#include "common/printer.h"',
     ["common/printer.cc:1: no such file: common/printer.h", '    #include "common/printer.h"']),
    ("reader/ui/screen.h", '#include "host/text.h"',
     ["reader/ui/: unknown layer: no rule places its 1 file(s)"]),
]


def write_tree(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)


def run_checker(files):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        done = subprocess.run([sys.executable, CHECKER, root],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


class LayerCheck(unittest.TestCase):
    def test_a_tree_whose_includes_run_one_way_passes(self):
        status, output = run_checker(GOOD_TREE)
        self.assertEqual(output, "layer check: the includes of %d files run one way\n"
                         % len(GOOD_TREE))
        self.assertEqual(status, 0)

    def test_each_wrong_include_is_reported_with_its_line(self):
        for path, text, expected in BAD_FILES:
            with self.subTest(path=path):
                status, output = run_checker({**GOOD_TREE, path: text + "\n"})
                summary = "layer check: 1 problem(s) in %d files" % (len(GOOD_TREE) + 1)
                self.assertEqual(output.splitlines(), expected + [summary])
                self.assertEqual(status, 1)

    def test_the_offending_line_number_is_the_include_s_own(self):
        mouse = '// The mouse.\n#include <vector>\n\n  #  include "common/files.h"  // the codes\n'
        files = {**GOOD_TREE, "host/mouse.h": mouse}
        status, output = run_checker(files)
        self.assertEqual(output.splitlines()[:2], [
            "host/mouse.h:4: host may not include common",
            '    #  include "common/files.h"  // the codes'])
        self.assertEqual(status, 1)


if __name__ == "__main__":
    unittest.main()
