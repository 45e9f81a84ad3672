#!/usr/bin/env bash
# The Markdown path on a real-sized documentation set: the README-style files
# of this machine's packages, about 31,000 lines (bench/doc_set.py), timed as
# whole processes in alternating rounds (bench/lib.sh):
#   zdkbook SOURCES -o DIR        against reading the sources and copying the
#                                 finished book (cat ... > /dev/null && cp -r);
#                                 goal 2
#                                 and against pandoc (GFM -> Texinfo) +
#                                 makeinfo, a user's other way to a
#                                 terminal book; goal: 20 times faster
#   zdkobj SOURCES OUT.OBJ        against cmark-gfm with the same extensions
#                                 rendering the same files to HTML; goal 1.5
#   zdkobj on 1, 4 and 16 copies of the set: the cost per line at 4 and 16
#                                 times against 1 time (goal: within 15 %),
#                                 and the peak memory against 3 x the largest
#                                 source plus the object written (goal 1)
# A file the converter refuses today (a stale anchor) is left out, and the
# next file taken in its place; the script names them.  pandoc, makeinfo and
# cmark-gfm are optional: without one, its row says so.
#
#   bench/zdkbook_bench.sh [BUILD_DIR]      (default: build)
#
# ZDK_BENCH_RUNS=N sets the number of rounds (default 11).  The sets and the
# book stay in BUILD_DIR/bench/docset/ (set1/ is the set, book/ its book).
# (Labels of bench_pair become shell variables: none is the name of one
# this script uses.)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
root="$(cd "$here/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
zdkobj="$build/bin/zdkobj"
zdkbook="$build/bin/zdkbook"
for p in "$zdkobj" "$zdkbook"; do [[ -x "$p" ]] || { echo "no $p: build it first" >&2; exit 1; }; done
runs="${ZDK_BENCH_RUNS:-11}"
dir="$build/bench/docset"
mkdir -p "$dir"
cd "$dir"
export LC_ALL=C.UTF-8

# The set, and the files left out until zdkbook takes it.
: > skip
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  python3 "$here/doc_set.py" set1 --skip skip
  mapfile -t sources < set1/SOURCES
  rm -rf book
  if (cd set1 && "$zdkbook" "${sources[@]}" -o ../book) > zdkbook.log 2>&1; then break; fi
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' zdkbook.log | cut -d: -f1 | grep -vx index.md | sort -u >> skip || true
  [[ $attempt -lt 10 && -s skip ]] || { echo "zdkbook cannot build the set, see $dir/zdkbook.log" >&2; exit 1; }
done
lines=$(cd set1 && cat "${sources[@]}" | wc -l)
bytes=$(cd set1 && cat "${sources[@]}" | wc -c)
modules=$(grep -c '' book/ZDT.MFL)
echo "set: ${#sources[@]} files (index.md and the packages' own), $lines lines, $bytes bytes; book: $modules modules"
if [[ -s skip ]]; then
  echo "left out, the converter refuses them today: $(sort -u skip | tr '\n' ' ')"
fi

# The same extensions as zdkobj's converter attaches: those of cmark-gfm's
# whose names its sources hold as strings (the four of GitHub's Markdown
# when the sources cannot be read); footnotes are an extension in some
# versions of the library and an option in others.
extensions=""
converter=()
for f in "$root"/tools/zdkobj/*.cc; do [[ $f == *_test.cc ]] || converter+=("$f"); done
if command -v cmark-gfm >/dev/null && ((${#converter[@]})); then
  for e in $(cmark-gfm --list-extensions | tail -n +2); do
    if grep -qs "\"$e\"" "${converter[@]}"; then extensions+=" $e"; fi
  done
  if grep -qs CMARK_OPT_FOOTNOTES "${converter[@]}" && [[ $extensions != *footnotes* ]]; then extensions+=" footnotes"; fi
fi
[[ -n "$extensions" ]] || extensions="table autolink strikethrough tasklist"
cmark_args=""
for e in $extensions; do cmark_args+=" -e $e"; done

quoted="$(printf '%q ' "${sources[@]}")"
cd set1
bench_pair --runs "$runs" --setup "book=rm -rf ../out" --setup "floor=rm -rf ../copy" \
  --stat "floor_ratio=book/floor" \
  "book=$zdkbook $quoted -o ../out" "floor=cat $quoted > /dev/null && cp -r ../book ../copy"
printf '%-34s %20s %22s %20s %5s\n' work zdkbook_ms peer_ms ratio goal
printf '%-34s %20s %22s %20s %5s\n' "book, against cat + cp -r" "$(bench_spread book)" "$(bench_spread floor)" \
  "$(bench_spread floor_ratio)" 2
bench_summary "zdkbook, $lines-line Markdown set" "$book ms" "$floor ms cat+cp -r" "$floor_ratio" 2 \
  "$floor_ratio_lo-$floor_ratio_hi"

if command -v pandoc >/dev/null && command -v makeinfo >/dev/null; then
  # One Texinfo document from all the files, as zdkbook makes one book;
  # makeinfo --force writes the Info file in spite of the set's repeated node
  # names and stale links, and only with no limit on the number of those
  # errors (past 100 it stops early and writes nothing).
  bench_pair --runs "$(( (runs + 1) / 2 ))" --setup "book=rm -rf ../out" \
    --stat "pandoc_ratio=pandoc/book" \
    "book=$zdkbook $quoted -o ../out" \
    "pandoc=pandoc -f gfm -t texinfo --standalone $quoted -o ../set.texi && makeinfo --force --no-warn --error-limit=1000000 ../set.texi -o ../set.info"
  [[ -s ../set.info ]] || { echo "makeinfo wrote no Info file" >&2; exit 1; }
  printf '%-34s %20s %22s %20s %5s\n' "book, against pandoc + makeinfo" "$(bench_spread book)" "$(bench_spread pandoc)" \
    "$(bench_spread pandoc_ratio)" ">=20"
  bench_summary "zdkbook against pandoc+makeinfo (x faster)" "$book ms" "$pandoc ms pandoc+makeinfo" \
    "$pandoc_ratio" ">=20" "$pandoc_ratio_lo-$pandoc_ratio_hi"
else
  echo "pandoc or makeinfo is missing (apt-get install pandoc texinfo): no comparison with them"
  bench_summary "zdkbook against pandoc+makeinfo (x faster)" "-" "(no pandoc/makeinfo)" - ">=20"
fi

if command -v cmark-gfm >/dev/null; then
  bench_pair --runs "$runs" --stat "cmark_ratio=obj/cmark" \
    "obj=$zdkobj $quoted ../OUT.OBJ" "cmark=cmark-gfm $cmark_args $quoted > ../out.html"
  echo "cmark-gfm with the converter's extensions:$extensions"
  printf '%-34s %20s %22s %20s %5s\n' "zdkobj, against cmark-gfm" "$(bench_spread obj)" "$(bench_spread cmark)" \
    "$(bench_spread cmark_ratio)" 1.5
  bench_summary "zdkobj Markdown, against cmark-gfm" "$obj ms" "$cmark ms cmark-gfm" "$cmark_ratio" 1.5 \
    "$cmark_ratio_lo-$cmark_ratio_hi"
else
  echo "cmark-gfm is missing (apt-get install cmark-gfm): no comparison with it"
  bench_summary "zdkobj Markdown, against cmark-gfm" "-" "(no cmark-gfm)" - 1.5
fi
cd ..
rm -rf out copy out.html OUT.OBJ set.texi set.info*

# Scaling: the same set 1, 4 and 16 times over, converted in one run each.
for k in 4 16; do python3 "$here/doc_set.py" "set$k" --skip skip --copies "$k"; done
largest=$(cd set1 && stat -c %s "${sources[@]}" | sort -n | tail -1)
declare -A peak object
for k in 1 4 16; do
  mapfile -t s < "set$k/SOURCES"
  peak[$k]=$(cd "set$k" && bench_peak_kb "$zdkobj" "${s[@]}" "../scale$k.obj")
  object[$k]=$(stat -c %s "scale$k.obj")
done
commands=()
for k in 1 4 16; do commands+=("x$k=$zdkobj $(cd "set$k" && printf "set$k/%q " $(cat SOURCES)) scale$k.obj"); done
bench_pair --runs "$(( (runs + 1) / 2 ))" --stat "line4=(x4/4)/x1" --stat "line16=(x16/16)/x1" "${commands[@]}"
printf '\n%-6s %9s %11s %20s %14s %11s %13s %9s\n' set lines bytes zdkobj_ms per_line_vs_1x peak_kb bound_kb peak/bound
for k in 1 4 16; do
  bound=$(( (3 * largest + object[$k]) / 1024 ))
  per=-; [[ $k != 1 ]] && { v="line$k"; per="$(bench_spread "$v")"; }
  ms="x$k"
  printf '%-6s %9d %11d %20s %14s %11s %13s %9s\n' "${k}x" $((lines * k)) $((bytes * k)) "$(bench_spread "$ms")" \
    "$per" "${peak[$k]}" "$bound" "$(bench_calc "${peak[$k]} / $bound")"
done
echo "bound = 3 x the largest source ($largest bytes) + the object written; (median, quartiles of $BENCH_RUNS rounds)"
bench_summary "zdkobj Markdown 4x set, cost per line vs 1x" "$x4 ms" "$x1 ms 1x" "$line4" 1.15 "$line4_lo-$line4_hi"
bench_summary "zdkobj Markdown 16x set, cost per line vs 1x" "$x16 ms" "$x1 ms 1x" "$line16" 1.15 "$line16_lo-$line16_hi"
bound16=$(( (3 * largest + object[16]) / 1024 ))
bench_summary "zdkobj Markdown 16x set, peak memory" "${peak[16]} KB" "$bound16 KB 3 src+obj" \
  "$(bench_calc "${peak[16]} / $bound16")" 1
rm -f scale*.obj
