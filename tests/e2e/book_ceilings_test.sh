#!/usr/bin/env bash
# Books as large as real documentation: a book past the old 16-bit counts
# builds in one zdkbook run, and a book its files cannot number is refused
# before anything is built, by zdkbook, zdk and zdkindex alike, with the
# ceiling and the way round it.
set -uo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work"
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }
message='a book holds at most 32,767 modules; this one would have 33,000: raise the break level or make two books'

# 32,998 chapters: with the contents and the keyword index, 33,000 modules.
awk 'BEGIN { for (i = 1; i <= 32998; i++) printf "# Chapter %d\n\nText of chapter %d.\n\n", i, i }' > many.md
"$bin/zdkbook" many.md -o many > out.txt 2> err.txt; status=$?
check '[[ $status -eq 1 ]]' "zdkbook refuses 33,000 modules (exit $status)"
check 'grep -qxF "zdkbook: $message" err.txt' "zdkbook names the ceiling: $(cat err.txt)"
check '! grep -q "zdk failed\|built the book" out.txt err.txt' "zdkbook refuses before zdk runs"
check '[[ ! -e many && ! -e many.zdkbook-tmp ]]' "nothing of the refused book is left"
check '"$bin/zdkbook" --help | grep -q "32,767 modules" && "$bin/zdkbook" --help | grep -q "65,535 link targets"' "zdkbook --help names the ceilings"

# zdk on the same book, from its object file: the same refusal, no file of
# the book written.
"$bin/zdkobj" many.md many.obj > /dev/null 2>&1
mkdir dest
printf 'many.obj\r\ndest\r\n\r\n1\r\n\r\n' > MANY.CMD
"$bin/zdk" MANY.CMD > zdk.txt 2>&1; status=$?
check '[[ $status -eq 1 ]] && grep -qF "Error: $message" zdk.txt && ! grep -q "Critical Error" zdk.txt' "zdk refuses 33,000 modules (exit $status): $(tail -n 2 zdk.txt)"
check '[[ -z "$(ls -A dest)" ]]' "zdk wrote nothing: $(ls dest | head -3)"

# A book of 1,000,000 text lines and 20,000 headings (level 2 every 500
# lines, so zdk breaks at level 2): built and indexed, its contents pointing
# past the old 16-bit counts.
python3 "${ZDK_SOURCE_DIR:?}/bench/gen_object.py" big.obj --lines 1000000 --headings 20000 --links 100000 \
  --keywords 20000 --command-file BIG.CMD --dest big
mkdir big
"$bin/zdk" BIG.CMD > big.txt 2>&1; status=$?
check '[[ $status -eq 0 ]]' "a 1,000,000-line book builds (exit $status): $(tail -n 2 big.txt)"
check '[[ $(wc -l < big/ZDT.MFL) -gt 2000 && -f big/ZDT02000.ZDX ]]' "the 1,000,000-line book has its modules"
(cd big && "$bin/zdkindex" ZDT.MFL "/W-$work/BIGWORK" < /dev/null > ../bigindex.txt 2>&1); status=$?
check '[[ $status -eq 0 && -s big/ZDT.IDX ]] && grep -q "ZDKINDEX: Complete, no errors detected" bigindex.txt' "the 1,000,000-line book is indexed (exit $status)"
check '! grep -lq $'"'"'\x11Unknown.Fil'"'"' big/*.ZDX' "every link of the 1,000,000-line book resolves"
rm -rf big big.obj

# A real documentation set as one book: Node.js's API reference, some 85,000
# book lines in 64 sources with about 900 links from one source into
# another.  Its few stale anchors are mended in a copy first (a link to an
# anchor no heading has is an error of the sources): by the converter's own
# suggestion, or by linking to the file.
api=/usr/share/doc/nodejs/api
if compgen -G "$api/*.md" > /dev/null; then
  mkdir api && cp "$api"/*.md api/
  cd api
  "$bin/zdkobj" *.md ../api.obj 2> ../api.err
  grep ': error: no heading in ' ../api.err | sed -E 's/.*has the anchor "#([^"]*)"(; did you mean "#([^"]*)"\?)?$/\1 \3/' |
    sort -u | while read -r anchor better; do
      sed -i -E "s/#${anchor}([) \"]|\$)/${better:+#$better}\\1/g" *.md
    done
  cross=$(grep -ohE '\]\([a-z_0-9.-]+\.md(#[^) ]*)?\)|^\[[^]]*\]: [a-z_0-9.-]+\.md(#[^ ]*)?' *.md | wc -l)
  "$bin/zdkbook" *.md -o ../apibook > ../api.out 2> ../api.err; status=$?
  cd ..
  lines=$(sed -nE 's/^zdkbook: converted [0-9]+ sources: ([0-9]+) lines.*/\1/p' api.out)
  echo "API reference: ${lines:-?} book lines, $cross links across sources"
  check '[[ $status -eq 0 ]]' "the API reference builds in one run (exit $status): $(grep -v 'columns wide' api.err | tail -n 3)"
  check '[[ ${lines:-0} -gt 45000 ]]' "the API reference is past the old ceiling (${lines:-?} lines)"
  check '[[ $cross -gt 500 ]]' "the API reference links across its sources ($cross links)"
  check '! grep -q "error:" api.err && ! grep -q "not one of the book.s sources" api.err' "every link of the sources resolves: $(grep -m 3 'error:\|not one of' api.err)"
  check '! grep -lq $'"'"'\x11Unknown.Fil'"'"' apibook/*.ZDX' "no link of the book is unresolved"
  check '[[ -s apibook/ZDT.IDX && -f apibook/ZDT.TOC ]]' "the book is indexed"
else
  echo "skipped: no Markdown documentation set in $api"
fi

exit $fail
