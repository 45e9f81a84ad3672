#!/usr/bin/env bash
# A book built by zdk and indexed by zdkindex, as an author does it.
set -euo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
if [[ ! -x "$bin/zdk" ]]; then
  echo "SKIP: $bin/zdk is not built, so there is no book to index"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# An object file: per line 98 bytes of text, level, target id, eight link ids
# (16-bit little-endian) and six reserved bytes.
le16() { printf "\\$(printf '%03o' $(($1 & 255)))\\$(printf '%03o' $((($1 >> 8) & 255)))"; }
record() {
  local text="$1" level="$2" target="$3" link="${4:-0}" i
  printf '%-98.98s' "$text"
  le16 "$level"; le16 "$target"; le16 "$link"
  for i in 2 3 4 5 6 7 8; do le16 0; done
  printf '\0\0\0\0\0\0'
}
{
  record "#TITLE Indexing test" 0 0
  record "Getting started" 1 1
  record "The well-known exten-" 0 0
  record "sion of the kit, 1995 edition." 0 0
  record "Second chapter" 1 2
  record "Read "$'\021'"the start"$'\020'" again." 0 0 1
} > BOOK.OBJ
mkdir book
printf 'BOOK.OBJ\r\nbook\r\n\r\n1\r\n\r\n' > BOOK.CMD
"$bin/zdk" BOOK.CMD < /dev/null > zdk.txt 2>&1 || fail "zdk failed: $(tail -n 5 zdk.txt)"
[[ -f book/ZDT.MFL ]] || fail "zdk wrote no module file list"

status=0
TEMP="$work" "$bin/zdkindex" book/ZDT < /dev/null > index.txt || status=$?
[[ $status -eq 0 ]] || fail "zdkindex exit status $status: $(tail -n 3 index.txt)"
grep -qx 'ZDKINDEX: Complete, no errors detected' index.txt || fail "no completion line"
[[ -s book/ZDT.IDX ]] || fail "no index"
size=$(stat -c %s book/ZDT.IDX)
(( size % 30 == 0 )) || fail "index length $size is not a multiple of 30"
grep -q "Word Count  $((size / 30))\$" index.txt || fail "last Word Count is not $((size / 30))"

# Module numbers are line numbers of the module file list.
module_of() { grep -n "^$1 " book/ZDT.MFL | cut -d: -f1; }
first=$(module_of ZDT00001.ZDX)
second=$(module_of ZDT00002.ZDX)
[[ -n "$first" && -n "$second" ]] || fail "modules missing from the list: $(cat book/ZDT.MFL)"
(( first <= 8 && second <= 8 )) || fail "test assumes the modules in the last byte of the bitmap"

records="$(od -An -v -tx1 -w30 book/ZDT.IDX | tr -d ' ')"
rec() { printf '%-20s' "$1" | od -An -v -tx1 | tr -d ' \n'; printf '000000000000000000%02x\n' "$2"; }
has() { grep -qx "$(rec "$1" "$2")" <<< "$records" || fail "no record $1 for bits $2"; }
has EXTENSION $((1 << (first - 1)))
has WELL-KNOWN $((1 << (first - 1)))
has AGAIN $((1 << (second - 1)))
has TGETTING $((1 << (first - 1)))  # the module's title line, ESC T Getting started
! grep -q "^$(printf 'ZDT0' | od -An -tx1 | tr -d ' ')" <<< "$records" || fail "a link target was indexed"
! grep -q "^$(printf '1995' | od -An -tx1 | tr -d ' ')" <<< "$records" || fail "a number was indexed"
sort -c -u <<< "$records" || fail "records are not in ascending order"
tail -c 9 book/PACKING.LST | cmp -s - <(printf 'ZDT.IDX\r\n') || fail "PACKING.LST does not end with ZDT.IDX"

cp book/ZDT.IDX first.idx
TEMP="$work" "$bin/zdkindex" book/ZDT < /dev/null > /dev/null || fail "second run failed"
cmp -s first.idx book/ZDT.IDX || fail "a second run gave another index"
echo "zdk and zdkindex: ok"
