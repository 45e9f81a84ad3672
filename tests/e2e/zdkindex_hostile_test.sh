#!/usr/bin/env bash
# zdkindex on files no builder writes: binary modules, huge lines, a line of
# two million links, CR-only lines, 0x1A in the middle, a directory and a
# device in the module list, a binary module list, a list that is a
# directory and a list of 33,000 lines.  Every run must end with its message
# and exit status, and every index written must keep the index's invariants.
set -euo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir book book/SUBDIR.ZDX

# Bytes 0 ... 255 in a fixed pseudo-random order, with and without 0x1A.
awk 'BEGIN { srand(7); for (i = 0; i < 1500000; i++) printf "%c", int(rand() * 256) }' > book/BIN1.ZDX
tr -d '\032' < book/BIN1.ZDX > book/BIN2.ZDX
awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "\021ZDT00001.ZDX,1\026w" }' > book/LINKS.ZDX
head -c 3000000 /dev/zero | tr '\0' '\026' > book/MARKS.ZDX
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "abc def-" }' > book/HUGE.ZDX
printf 'one\rtwo-\rthree four\r' > book/CRONLY.ZDX
printf 'before\032after\r\n' > book/SUB.ZDX
list=(BIN1.ZDX BIN2.ZDX LINKS.ZDX MARKS.ZDX HUGE.ZDX CRONLY.ZDX SUB.ZDX SUBDIR.ZDX /dev/null . ..)
printf '%-72s\r\n' "${list[@]}" > book/ZDT.MFL

# Records as hex lines; the word part must hold only what the cutter keeps.
check_index() {  # file
  local size
  size=$(stat -c %s "$1")
  (( size % 30 == 0 )) || fail "$1: length $size is not a multiple of 30"
  od -An -v -tx1 -w30 "$1" | tr -d ' ' > records.hex
  sort -c -u records.hex || fail "$1: records not in ascending order"
  awk '{
    w = substr($0, 1, 40); pad = 0
    for (i = 1; i <= 39; i += 2) {
      b = substr(w, i, 2)
      if (b == "20") { pad = 1; continue }
      if (pad || b < "21" || b > "7f" || (b >= "61" && b <= "7a")) { print "bad word " w; exit 1 }
    }
  }' records.hex || fail "$1: a word the cutter cannot give"
}
has() {  # word
  grep -q "^$(printf '%-20s' "$1" | od -An -v -tx1 | tr -d ' \n')" records.hex || fail "no record $1"
}

status=0
TEMP="$work" timeout 120 "$bin/zdkindex" book/ZDT < /dev/null > out.txt || status=$?
[[ $status -eq 0 ]] || fail "hostile modules: exit status $status: $(tail -n 3 out.txt)"
grep -qx 'ZDKINDEX: Complete, no errors detected' out.txt || fail "hostile modules: no completion line"
check_index book/ZDT.IDX
has TWOTHREE
has FOUR
has BEFORE
has ABC
! grep -q "^$(printf 'AFTER ' | od -An -tx1 | tr -d ' ')" records.hex || fail "text after 0x1A was indexed"
grep -q "^$(printf 'ZDT0' | od -An -tx1 | tr -d ' ')" records.hex && fail "a link target was indexed"

# A binary module file list: its lines name nothing, the run completes.
cp book/BIN2.ZDX book/JUNK.MFL
status=0
TEMP="$work" timeout 120 "$bin/zdkindex" book/JUNK < /dev/null > junk.txt || status=$?
[[ $status -eq 0 ]] || fail "binary list: exit status $status"
check_index book/JUNK.IDX

# A module file list that is a directory.
mkdir LIST.MFL
status=0
TEMP="$work" timeout 60 "$bin/zdkindex" list.mfl < /dev/null > dir.txt 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "directory as list: exit status $status"
grep -qx 'zdkindex: Error - Module file list list.mfl is a directory: unable to proceed' dir.txt || fail "directory as list: $(tail -n 2 dir.txt)"

# 33,000 lines: the index numbers modules in 16 bits.  The run is refused
# before the first module is read, so the previous index stays as it was and
# nothing of the run is left behind.
printf 'words in a module\r\n' > book/SMALL.ZDX
awk 'BEGIN { for (i = 1; i <= 33000; i++) printf "%s\r\n", (i % 100 == 1 ? "SMALL.ZDX" : "GONE" i) }' > book/LONG.MFL
printf 'previous index' > book/LONG.IDX
status=0
TEMP="$work" timeout 120 "$bin/zdkindex" book/long < /dev/null > long.txt 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "33,000 lines: exit status $status"
grep -qF 'Error - a book holds at most 32,767 modules; this one would have 33,000: raise the break level or make two books' long.txt &&
  ! grep -q 'Indexing book' long.txt || fail "33,000 lines: $(tail -n 2 long.txt)"
[[ "$(cat book/LONG.IDX)" == "previous index" ]] || fail "33,000 lines: the previous index was not kept"
leftovers="$(find "$work" "$work/book" -maxdepth 1 -name '.*' ! -name . ! -name .. )"
[[ -z "$leftovers" ]] || fail "left behind: $leftovers"
echo "zdkindex hostile input: ok"
