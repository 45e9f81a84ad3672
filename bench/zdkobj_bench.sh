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
# ZDK_BENCH_RUNS=N sets the number of timed runs (default 15; the best counts).
# Exits 1 when a goal is missed.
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

now() { date +%s%N; }
# us CMD...: the wall time of one run, in microseconds.
us() {
  local t0 t1
  t0=$(now); "$@" >/dev/null 2>&1 || true; t1=$(now)
  echo $(( (t1 - t0) / 1000 ))
}
# best_pair N A B: the smallest wall times of N runs of A and of B, taken in
# turns so that both see the same load on a busy machine.
best_pair() {
  local n="$1" a="$2" b="$3" bestA="" bestB="" t i
  for ((i = 0; i < n; i++)); do
    t=$(us "$a"); [[ -z "$bestA" || $t -lt $bestA ]] && bestA=$t
    t=$(us "$b"); [[ -z "$bestB" || $t -lt $bestB ]] && bestB=$t
  done
  echo "$bestA $bestB"
}
# peak_kb CMD...: the maximum resident set size of one run.
peak_kb() {
  /usr/bin/time -v -o time.log "$@" >/dev/null 2>&1 || true
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' time.log
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The book: the generator cuts a record at 98 bytes and sometimes a link with
# it, whose lone start mark no source can hold; the dump shows it as a ◄,
# which is taken out so that the dump converts.
python3 "$here/gen_object.py" GEN.OBJ
"$zdkobj" --dump GEN.OBJ 2>/dev/null | sed 's/◄//g' > book.txt
"$zdkobj" book.txt BOOK.OBJ > convert.log 2>&1 || { echo "zdkobj cannot convert the dump, see $dir/convert.log" >&2; exit 1; }
"$zdkobj" --dump BOOK.OBJ > dump.txt 2>/dev/null
cmp -s dump.txt book.txt || { echo "the dump of the converted book differs from its source" >&2; exit 1; }

convert() { "$zdkobj" book.txt OUT.OBJ; }
convert_base() { cat book.txt > /dev/null; cp BOOK.OBJ copy.obj; }
dump() { "$zdkobj" --dump BOOK.OBJ > out.txt; }
dump_base() { cat BOOK.OBJ > /dev/null; cp book.txt copy.txt; }
printf 'BOOK.OBJ\nbook/\n\n0\n\n' > BOOK.CMD

convert >/dev/null 2>&1; dump  # warm the page cache
read -r conv_us conv_base < <(best_pair "$runs" convert convert_base)
read -r dump_us dump_base < <(best_pair "$runs" dump dump_base)
conv_kb=$(peak_kb "$zdkobj" book.txt OUT.OBJ)
dump_kb=$(peak_kb "$zdkobj" --dump BOOK.OBJ)
zdk_kb=$(peak_kb bash -c "cd '$dir' && rm -rf book && mkdir book && TEMP='$dir' '$zdk' BOOK.CMD")
rm -f copy.obj copy.txt out.txt time.log

lines=$(wc -l < book.txt)
records=$(( $(stat -c %s BOOK.OBJ) / 124 ))
conv_ratio=$(ratio "$conv_us" "$conv_base"); dump_ratio=$(ratio "$dump_us" "$dump_base")
conv_mem=$(ratio "$conv_kb" "$zdk_kb"); dump_mem=$(ratio "$dump_kb" "$zdk_kb")
echo "book: $lines source lines, $(stat -c %s book.txt) bytes; $records records, $(stat -c %s BOOK.OBJ) bytes"
printf '%-8s %9s %9s %6s %10s %8s %6s\n' step zdkobj_us base_us ratio maxrss_kb zdk_kb ratio
printf '%-8s %9d %9d %6s %10s %8s %6s\n' convert "$conv_us" "$conv_base" "$conv_ratio" "$conv_kb" "$zdk_kb" "$conv_mem"
printf '%-8s %9d %9d %6s %10s %8s %6s\n' dump "$dump_us" "$dump_base" "$dump_ratio" "$dump_kb" "$zdk_kb" "$dump_mem"
echo "base: convert = cat of the source + cp of the object; dump = cat of the object + cp of the source"
bench_summary "zdkobj, source to object file" "$(bench_ms "$conv_us") ms" "$(bench_ms "$conv_base") ms cat+cp" "$conv_ratio" 5
bench_summary "zdkobj --dump, object file to source" "$(bench_ms "$dump_us") ms" "$(bench_ms "$dump_base") ms cat+cp" "$dump_ratio" 5
bench_summary "zdkobj, peak memory" "$conv_kb KB" "$zdk_kb KB zdk" "$conv_mem" 2
status=0
for r in "$conv_ratio" "$dump_ratio"; do awk -v r="$r" 'BEGIN { exit !(r > 5) }' && status=1; done
for r in "$conv_mem" "$dump_mem"; do awk -v r="$r" 'BEGIN { exit !(r > 2) }' && status=1; done
if ((status)); then echo "goal missed: time at most 5 x the base, memory at most 2 x zdk's"; else echo "goals met"; fi
exit "$status"
