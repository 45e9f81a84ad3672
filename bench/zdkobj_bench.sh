#!/usr/bin/env bash
# Times zdkobj on the largest book there is: the dump of the largest book of
# bench/gen_object.py (32,000 text lines, 2,000 headings, 15,000 links, 5,000
# keywords), converted back to an object file, and the dump itself.  Each
# against moving the same bytes with standard tools, and zdkobj's peak memory
# against zdk's on the same book.  The goals: both ratios at most 5, the
# memory at most 2 x zdk's.
#
#   bench/zdkobj_bench.sh [BUILD_DIR]      (default: build)
#
# ZDK_BENCH_RUNS=N sets the number of rounds (default 15; medians of paired
# runs of the whole processes, bench/lib.sh).
# Exits 1 when a goal is missed.
# (Labels of bench_pair become shell variables: none is the name of one this
# script uses.)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
zdkobj="$build/bin/zdkobj"
zdk="$build/bin/zdk"
for p in "$zdkobj" "$zdk"; do
  [[ -x "$p" ]] || { echo "no $p: build it first" >&2; exit 1; }
done
runs="${ZDK_BENCH_RUNS:-15}"
dir="$build/bench/zdkobj"
mkdir -p "$dir"
cd "$dir"
export LC_ALL=C

# peak_kb CMD...: the maximum resident set size of one run.
peak_kb() { bench_peak_kb "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The book: the generator cuts a record at 98 bytes and sometimes a link with
# it, whose lone start mark no source can hold; the dump shows it as a ◄,
# which is taken out so that the dump converts.  Where it ended a kept line
# ("text ◄\"), the blank before it goes too: the record's trailing blanks are
# padding, so the source would not dump back to itself.
python3 "$here/gen_object.py" GEN.OBJ
"$zdkobj" --dump GEN.OBJ 2>/dev/null | sed -e 's/◄//g' -e 's/ *\\$/\\/' > book.txt
"$zdkobj" book.txt BOOK.OBJ > convert.log 2>&1 || { echo "zdkobj cannot convert the dump, see $dir/convert.log" >&2; exit 1; }
"$zdkobj" --dump BOOK.OBJ > dump.txt 2>/dev/null
cmp -s dump.txt book.txt || { echo "the dump of the converted book differs from its source" >&2; exit 1; }

printf 'BOOK.OBJ\nbook/\n\n0\n\n' > BOOK.CMD

bench_pair --runs "$runs" --stat "conv_ratio=conv/conv_base" --stat "dump_ratio=dump/dump_base" \
  "conv=$zdkobj book.txt OUT.OBJ" "conv_base=cat book.txt > /dev/null && cp BOOK.OBJ copy.obj" \
  "dump=$zdkobj --dump BOOK.OBJ > out.txt" "dump_base=cat BOOK.OBJ > /dev/null && cp book.txt copy.txt"
conv_kb=$(peak_kb "$zdkobj" book.txt OUT.OBJ)
dump_kb=$(peak_kb "$zdkobj" --dump BOOK.OBJ)
zdk_kb=$(peak_kb bash -c "cd '$dir' && rm -rf book && mkdir book && TEMP='$dir' '$zdk' BOOK.CMD")
rm -f copy.obj copy.txt out.txt time.log

lines=$(wc -l < book.txt)
records=$(( $(stat -c %s BOOK.OBJ) / 124 ))
conv_mem=$(ratio "$conv_kb" "$zdk_kb"); dump_mem=$(ratio "$dump_kb" "$zdk_kb")
echo "book: $lines source lines, $(stat -c %s book.txt) bytes; $records records, $(stat -c %s BOOK.OBJ) bytes"
printf '%-8s %20s %20s %20s %10s %8s %6s\n' step zdkobj_ms base_ms ratio maxrss_kb zdk_kb ratio
printf '%-8s %20s %20s %20s %10s %8s %6s\n' convert "$(bench_spread conv)" "$(bench_spread conv_base)" \
  "$(bench_spread conv_ratio)" "$conv_kb" "$zdk_kb" "$conv_mem"
printf '%-8s %20s %20s %20s %10s %8s %6s\n' dump "$(bench_spread dump)" "$(bench_spread dump_base)" \
  "$(bench_spread dump_ratio)" "$dump_kb" "$zdk_kb" "$dump_mem"
echo "(median, quartiles of $BENCH_RUNS rounds of whole processes taking turns)"
echo "base: convert = cat of the source + cp of the object; dump = cat of the object + cp of the source"
bench_summary "zdkobj, kit source to object file" "$conv ms" "$conv_base ms cat+cp" "$conv_ratio" 5 "$conv_ratio_lo-$conv_ratio_hi"
bench_summary "zdkobj --dump, object file to source" "$dump ms" "$dump_base ms cat+cp" "$dump_ratio" 5 "$dump_ratio_lo-$dump_ratio_hi"
bench_summary "zdkobj, peak memory" "$conv_kb KB" "$zdk_kb KB zdk" "$conv_mem" 2
status=0
for r in "$conv_ratio" "$dump_ratio"; do awk -v r="$r" 'BEGIN { exit !(r > 5) }' && status=1; done
for r in "$conv_mem" "$dump_mem"; do awk -v r="$r" 'BEGIN { exit !(r > 2) }' && status=1; done
if ((status)); then echo "goal missed: time at most 5 x the base, memory at most 2 x zdk's"; else echo "goals met"; fi
exit "$status"
