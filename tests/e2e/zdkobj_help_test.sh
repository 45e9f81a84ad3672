#!/usr/bin/env bash
# The help book as built: one module, every line fits the 78 columns of the
# text window, fewer than 1024 lines, every link leads into ZDT.HLP itself to
# a line it has.  ZDTPOP.HLP is checked by zdkpop_test.
set -euo pipefail
help="$ZDK_BIN_DIR/ZDT.HLP"
if [[ ! -f "$help" ]]; then
  if [[ ! -x "$ZDK_BIN_DIR/zdk" ]]; then echo "SKIP: zdk is not built, so ZDT.HLP is not"; exit 0; fi
  echo "FAIL: zdk is built but $help is missing" >&2; exit 1
fi
export LC_ALL=C
head -c 2 "$help" | cmp -s - <(printf '\033T') || { echo "FAIL: no title line" >&2; exit 1; }
awk -v RS='\r\n' '
  /^\033/ { next }
  { count++
    line = $0
    while (match(line, /\021[^\026]*\026/)) {
      target = substr(line, RSTART + 1, RLENGTH - 2)
      split(target, part, ",")
      if (part[1] != "ZDT.HLP") { print "FAIL: link to " target; bad = 1 }
      else wanted[part[2]] = 1
      line = substr(line, 1, RSTART) substr(line, RSTART + RLENGTH)
    }
    sub(/^\030/, "", line)
    if (length(line) > 78) { print "FAIL: line " count " is " length(line) " wide"; bad = 1 }
  }
  END {
    if (count >= 1024) { print "FAIL: " count " lines"; bad = 1 }
    for (n in wanted) if (n + 0 < 1 || n + 0 > count) { print "FAIL: link to line " n; bad = 1 }
    exit bad
  }' "$help"
echo "help book: ok"
