#!/usr/bin/env bash
# Builds that run into a full disk (a small tmpfs): zdk rebuilding a book
# ends with the critical error for a full disk, exit 2, and the previous book
# stays byte for byte, with nothing of the failed build left in the book, the
# work directory or the current directory; zdkindex on a full disk keeps the
# previous index and leaves no work file.  Mounting needs root: otherwise the
# test is skipped with a message.
set -euo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
if [[ "$(id -u)" -ne 0 ]]; then
  echo "skipped: a full disk needs a small tmpfs, and mounting one needs root"
  exit 0
fi
work="$(mktemp -d)"
disk="$work/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=512k,mode=0755 tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk"; rm -rf "$work"
  echo "skipped: cannot mount a tmpfs here"
  exit 0
fi
trap 'umount "$disk" 2>/dev/null || umount -l "$disk"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# zdk alone in a directory of its own: the book gets no copies of the reader
# (missing-file warnings only), so a small book fits the small disk.
mkdir "$work/tools"
cp "$bin/zdk" "$work/tools/zdk"
# book CHAPTERS LINES: the source of a book with that many chapters of that
# many paragraphs, converted to BOOK.OBJ.
book() {
  awk -v chapters="$1" -v lines="$2" 'BEGIN {
    print "#TITLE Full disk"
    for (c = 1; c <= chapters; c++) {
      printf "= Chapter %d\n", c
      for (l = 1; l <= lines; l++) printf "Paragraph %d of chapter %d, with words enough to fill a line or two of the module.\n\n", l, c
    }
  }' > "$work/book.txt"
  "$bin/zdkobj" "$work/book.txt" "$work/BOOK.OBJ" > /dev/null
}
printf '%s\r\n' "$work/BOOK.OBJ" "$disk/book" "" "1" "" > "$work/BOOK.CMD"
mkdir "$disk/book" "$disk/tmp"
zdk() { (cd "$1" && timeout 60 "$work/tools/zdk" "$work/BOOK.CMD" < /dev/null 2>&1); }

book 3 5
TEMP="$disk/tmp" zdk "$work" > "$work/first.txt" || fail "the first book did not build: $(tail -3 "$work/first.txt")"
cp -a "$disk/book" "$work/before"
free_before="$(df --output=avail "$disk" | tail -1)"

# A rebuild that cannot fit, its work files on the same disk.
book 300 12
status=0
out="$(TEMP="$disk/tmp" zdk "$work" 2>&1)" || status=$?
[[ $status -eq 2 ]] || fail "rebuild on a full disk: exit status $status: $(tail -3 <<<"$out")"
grep -qx "zdk: Error:  9061 - 0 " <<<"$out" || fail "rebuild on a full disk: $(tail -3 <<<"$out")"
diff -r "$work/before" "$disk/book" > /dev/null || fail "the previous book changed: $(diff -rq "$work/before" "$disk/book" | head -5)"
[[ -z "$(ls -A "$disk/tmp")" ]] || fail "work files left behind: $(ls -A "$disk/tmp")"
[[ "$(df --output=avail "$disk" | tail -1)" == "$free_before" ]] || fail "the failed build still takes space"

# The same with the work files in the current directory (no TEMP).
status=0
out="$(unset TEMP Temp; zdk "$disk")" || status=$?
[[ $status -eq 2 ]] || fail "rebuild, work files here: exit status $status"
diff -r "$work/before" "$disk/book" > /dev/null || fail "the previous book changed (work files here)"
[[ "$(ls -A "$disk")" == $'book\ntmp' ]] || fail "left in the current directory: $(ls -A "$disk")"

# zdkindex: index the small book, then fill the disk and index it again.
book 3 5
TEMP="$disk/tmp" zdk "$work" > /dev/null || fail "the small book did not build again"
(cd "$disk/book" && TEMP="$disk/tmp" timeout 60 "$bin/zdkindex" ZDT < /dev/null > "$work/index1.txt") ||
  fail "the first index: $(tail -3 "$work/index1.txt")"
cp "$disk/book/ZDT.IDX" "$work/ZDT.IDX"
cp "$disk/book/PACKING.LST" "$work/PACKING.LST"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
status=0
(cd "$disk/book" && TEMP="$disk/tmp" timeout 60 "$bin/zdkindex" ZDT < /dev/null > "$work/index2.txt" 2>&1) || status=$?
[[ $status -eq 2 ]] || fail "index on a full disk: exit status $status: $(tail -3 "$work/index2.txt")"
grep -qx "zdkindex: ZDKINDEX Unexpected error  9061 - 0" "$work/index2.txt" || fail "index on a full disk: $(tail -3 "$work/index2.txt")"
cmp -s "$work/ZDT.IDX" "$disk/book/ZDT.IDX" || fail "the previous index changed"
cmp -s "$work/PACKING.LST" "$disk/book/PACKING.LST" || fail "PACKING.LST changed"
[[ -z "$(ls -A "$disk/tmp")" ]] || fail "index work file left behind: $(ls -A "$disk/tmp")"
[[ -z "$(ls -A "$disk/book" | grep '^\.')" ]] || fail "temporary index left behind: $(ls -A "$disk/book")"
echo "full disk: ok"
