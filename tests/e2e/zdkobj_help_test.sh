#!/usr/bin/env bash
# The help book as built: one module in CR LF lines, every line fits the 78
# columns of the text window, fewer than 1024 lines, every link leads into
# ZDT.HLP itself to one of its section headings.  ZDTPOP.HLP is checked by zdkpop_lib_test.
set -euo pipefail
help="$ZDK_BIN_DIR/ZDT.HLP"
if [[ ! -f "$help" ]]; then
  if [[ ! -x "$ZDK_BIN_DIR/zdk" ]]; then echo "SKIP: zdk is not built, so ZDT.HLP is not"; exit 0; fi
  echo "FAIL: zdk is built but $help is missing" >&2; exit 1
fi
export LC_ALL=C
head -c 2 "$help" | cmp -s - <(printf '\033T') || { echo "FAIL: no title line" >&2; exit 1; }
# Book files end their lines with CR LF; a bare LF would also make the line
# checks below see one long record and pass without looking.
lf=$(tr -cd '\n' < "$help" | wc -c)
crlf=$(grep -c $'\r$' "$help" || true)
[[ $lf -gt 100 && $crlf -eq $lf ]] || { echo "FAIL: $crlf of $lf lines end in CR LF" >&2; exit 1; }
awk -v RS='\r\n' '
  /^\033/ { next }
  { count++
    first[count] = substr($0, 1, 1)
    line = $0
    scan = $0
    while (match(scan, /\021[^\026]*\026/)) {
      target = substr(scan, RSTART + 1, RLENGTH - 2)
      split(target, part, ",")
      if (part[1] != "ZDT.HLP") { print "FAIL: link to " target; bad = 1 }
      else wanted[part[2]] = 1
      scan = substr(scan, RSTART + RLENGTH)
    }
    gsub(/\021[^\026]*\026/, "\021", line)
    sub(/^\030/, "", line)
    if (length(line) > 78) { print "FAIL: line " count " is " length(line) " wide"; bad = 1 }
  }
  END {
    if (count >= 1024 || count < 100) { print "FAIL: " count " lines"; bad = 1 }
    # Every link of the help leads to a section heading.
    for (n in wanted) if (first[n + 0] != "\030") { print "FAIL: link to line " n ", no heading"; bad = 1 }
    exit bad
  }' "$help"
echo "help book: ok"
