#!/usr/bin/env bash
# zdkobj as a user runs it: --help on one screen, source -> object -> source
# -> object byte for byte for the kit's own sources, errors with file, line
# and column that leave the object file alone, and the exit status.
set -euo pipefail
bin="$ZDK_BIN_DIR"
src="$ZDK_SOURCE_DIR"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/zdkobj" --help > help.txt
lines=$(wc -l < help.txt)
[[ $lines -le 24 ]] || fail "--help has $lines lines"
# Characters, not bytes: the text holds a few non-ASCII glyphs.
wide=$(LC_ALL=C sed 's/[\x80-\xBF]//g' help.txt | LC_ALL=C awk '{ if (length($0) > max) max = length($0) } END { print max + 0 }')
[[ $wide -le 79 ]] || fail "--help has a line $wide wide"
grep -q '\[\[name|text\]\]' help.txt || fail "--help does not show the link markup"

for source in "$src/samples/guide/guide.txt" "$src/help/zdt_help.txt"; do
  "$bin/zdkobj" "$source" first.obj > /dev/null
  "$bin/zdkobj" --dump first.obj > dumped.txt
  "$bin/zdkobj" dumped.txt second.obj > /dev/null
  cmp first.obj second.obj || fail "round trip of $source"
  "$bin/zdkobj" --dump second.obj | cmp - dumped.txt || fail "second dump of $source differs"
  size=$(stat -c %s first.obj)
  (( size % 124 == 0 && size > 0 )) || fail "object size $size"
done

# A narrow width survives the round trip through kept-line marks.
"$bin/zdkobj" --width 30 "$src/samples/guide/guide.txt" narrow.obj > /dev/null
"$bin/zdkobj" --dump narrow.obj > narrow.txt
"$bin/zdkobj" narrow.txt narrow2.obj > /dev/null
cmp narrow.obj narrow2.obj || fail "round trip at width 30"

# Errors: nothing written, the old object stays, exit 1.
printf '= Start {#start}\nSee [[nowhere|there]].\n=========== deep\n' > bad.txt
echo "old" > bad.obj
if "$bin/zdkobj" bad.txt bad.obj 2> err.txt; then fail "bad source accepted"; fi
grep -qx 'bad.txt:2:5: error: unknown link name "nowhere"' err.txt || { cat err.txt; fail "unknown name message"; }
grep -q '^bad.txt:3:10: error: heading level 11 is outside 1-9' err.txt || fail "level message"
[[ "$(cat bad.obj)" == "old" ]] || fail "the object file was touched"

# 0x1A does not end a source silently: it is refused where it stands.
printf 'one\n\x1a two\nthree\n' > eof.txt
if "$bin/zdkobj" eof.txt eof.obj 2> err.txt; then fail "0x1A accepted"; fi
grep -q '^eof.txt:2:1: error: .*end-of-file mark' err.txt || { cat err.txt; fail "0x1A message"; }
[[ ! -e eof.obj ]] || fail "eof.obj written"

if "$bin/zdkobj" --width 99 bad.txt x.obj 2> /dev/null; then fail "--width 99 accepted"; fi
if "$bin/zdkobj" --dump missing.obj > /dev/null 2>&1; then fail "dump of a missing file"; fi
if "$bin/zdkobj" missing.txt x.obj 2> /dev/null; then fail "missing source accepted"; fi
if "$bin/zdkobj" bad.txt bad.txt 2> /dev/null; then fail "the source overwritten"; fi
[[ ! -e x.obj ]] || fail "x.obj written"
echo "zdkobj cli: ok"
