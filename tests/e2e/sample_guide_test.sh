#!/usr/bin/env bash
# The sample book from its source with the real programs, as a user builds
# it: zdkpcx, zdkobj, zdk, zdkindex.  Checks the book's files, and that the
# build made the same book in build/samples/guide/book.
set -euo pipefail
bin="$ZDK_BIN_DIR"
for program in zdk zdkindex; do
  if [[ ! -x "$bin/$program" ]]; then echo "SKIP: $program is not built"; exit 0; fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/zdkpcx" KIT.PCX
"$bin/zdkobj" --allow . "$ZDK_SOURCE_DIR/samples/guide/guide.txt" GUIDE.OBJ > /dev/null
mkdir book
printf 'GUIDE.OBJ\nbook/\n\n1\n\n' > GUIDE.CMD
Temp="$work" "$bin/zdk" GUIDE.CMD > zdk.log || { cat zdk.log; fail "zdk failed"; }
(cd book && "$bin/zdkindex" ZDT.MFL > ../zdkindex.log) || { cat zdkindex.log; fail "zdkindex failed"; }

for f in ZDT.TOC ZDT.KYW ZDT.MFL ZDT.IDX ZDT.CFG PACKING.LST KIT.PCX ZDT00001.ZDX ZDT00006.ZDX; do
  [[ -f book/$f ]] || fail "book/$f missing"
done
head -c 26 book/ZDT.TOC | cmp -s - <(printf '\033TThe ZDK Kit User Guide\r\n') || fail "title line of ZDT.TOC"
grep -q "Table of contents" book/ZDT.TOC || fail "contents heading"
grep -aq $'\x11ZDT00002.ZDX,[0-9]*\x16     Headings' book/ZDT.TOC || fail "a level-3 entry in the contents"
cmp KIT.PCX book/KIT.PCX || fail "the picture copy"
grep -aq $'\x11KIT.PCX,1\x16the picture of the kit\x10' book/ZDT00001.ZDX || fail "link to the picture"
if grep -aq "Unknown.Fil" book/*.ZDX book/ZDT.TOC; then fail "an unresolved link"; fi
grep -aq $'\x11ZDT0000[0-9].ZDX,[0-9]*\x16code page 437' book/ZDT.KYW || fail "in-line keyword in the index"
grep -qx "ZDT.IDX" <(tr -d '\r' < book/PACKING.LST) || fail "ZDT.IDX not in the packing list"
[[ "$(head -1 book/ZDT.CFG | tr -d '\r')" == "ZDT.TOC" ]] || fail "ZDT.CFG"

built="$ZDK_BUILD_DIR/samples/guide/book"
if [[ -d "$built" ]]; then
  for f in ZDT.TOC ZDT.KYW ZDT00001.ZDX ZDT.IDX; do
    cmp "book/$f" "$built/$f" || fail "the build's $f differs"
  done
fi
echo "sample guide: ok"
