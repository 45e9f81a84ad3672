#!/usr/bin/env bash
# The reader's book search against `grep -l -i -F` over the same module files.
#
# The full scan (a book without its index; every line of every module read)
# is timed as whole processes in alternating rounds (bench/lib.sh), on
# generated books (bench/gen_object.py, built by zdk) of 1,185 and 4,096
# modules: the reader (bench/zdt_bench_search.cc --once on the headless
# display) that starts, searches for "zymurgy" (found nowhere) and exits,
# and grep -l over the module files.  Each pays its start-up, so each is also
# timed doing nothing (the reader starting on the book and leaving; grep on
# /dev/null), and the figure held against the goal is the work alone:
# (reader - reader start-up) / (grep - grep start-up), per round; goal 1.5.
# The whole-process ratio is shown beside it.
#
# The index searches, in-process (ZDT_SEARCH_RUNS searches each, default 7,
# from Enter until the reader waits again), are shown for information beside
# grep's time for the same question: they read the index, not the modules,
# so grep is no peer for them.  Cases:
#   index, one word    "printer"          grep -l -i -F printer
#   index, two words   "printer search"   the files with both words: grep -l
#                                         for one, then for the other in those
#   index, no match    "zymurgy"          grep -l -i -F zymurgy
#   index then scan    "printer search"   grep -l -i -F "printer search"
#                      (quick off: the index preselects, the scan decides)
#
#   bench/zdt_scan_bench.sh [BUILD_DIR]      (default: build)
# (Labels of bench_pair become shell variables: none is the name of one this
# script uses.)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${ZDT_SEARCH_RUNS:-7}"
cmake --build "$build" --target zdt_bench_search zdk zdkindex >/dev/null
export LC_ALL=C

scan_runs="${ZDK_BENCH_RUNS:-11}"
base="$build/bench/zdt_scan"
mkdir -p "$base"
temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT

# A book of exactly N listed modules (the list names the contents and the
# keyword files too): generated with N less those, built by zdk.
scan_book() {  # dir N
  local m="$2" listed
  for _ in 1 2; do
    python3 "$here/gen_object.py" "$1/BOOK.OBJ" --modules "$m" --command-file "$1/BOOK.CMD" --dest book
    (cd "$1" && rm -rf book && mkdir book && TEMP="$1" "$build/bin/zdk" BOOK.CMD > zdk.log 2>&1) ||
      { echo "zdk failed, see $1/zdk.log" >&2; exit 1; }
    listed=$(grep -c '' "$1/book/ZDT.MFL")
    ((listed == $2)) && break
    m=$((m - listed + $2))
  done
  rm -f "$1/book/ZDT.IDX"
}

printf '%-22s %8s %8s %20s %20s %9s %9s %20s %7s %5s\n' "full scan" modules lines zdt_ms grep_ms zdt_start \
  grep_start "work ratio" whole goal
for n in 1185 4096; do
  dir="$base/m$n"
  mkdir -p "$dir"
  scan_book "$dir" "$n"
  (cd "$dir/book" && sed -e 's/\r$//' -e 's/ *$//' ZDT.MFL | while IFS= read -r f; do
    if [[ -f "$f" ]]; then printf '%s\n' "$dir/book/$f"; fi; done) > "$dir/files"
  lines=$(xargs -d '\n' cat < "$dir/files" | grep -c '' || true)
  cd "$temp"
  TEMP="$temp" bench_pair --runs "$scan_runs" \
    --stat "work=(zdt-zdt0)/(grep-grep0)" --stat "whole=zdt/grep" \
    "zdt=$build/bench/zdt_bench_search --once $dir/book zymurgy" "zdt0=$build/bench/zdt_bench_search --once $dir/book" \
    "grep=- grep -l -i -F zymurgy @$dir/files" "grep0=- grep -l -i -F zymurgy /dev/null"
  cd - >/dev/null
  printf '%-22s %8d %8d %20s %20s %9s %9s %20s %7s %5s\n' "\"zymurgy\", no index" "$n" "$lines" \
    "$(bench_spread zdt)" "$(bench_spread grep)" "$zdt0" "$grep0" "$(bench_spread work)" "$whole" 1.5
  bench_summary "zdt full scan, $n modules" "$(bench_calc "$zdt - $zdt0") ms" \
    "$(bench_calc "$grep - $grep0") ms grep -l" "$work" 1.5 "$work_lo-$work_hi"
done
echo "work = less each one's start-up (the reader starting and leaving, grep on /dev/null); medians, quartiles of $BENCH_RUNS rounds"

root="$build/bench/zdt_search"
bench_search_books "$root" "$build"
# The module files the search reads: those the module file list names.
files=()
while IFS= read -r name; do
  [[ -f "$root/book/$name" ]] && files+=("$root/book/$name")
done < <(sed -e 's/\r$//' -e 's/ *$//' "$root/book/ZDT.MFL")

TEMP="$temp" "$build/bench/zdt_bench_search" "$root/book" "$root/noindex" "$runs" > "$temp/searches.tsv"

grep_text() { grep -l -i -F -- "$1" "${files[@]}" || true; }
grep_each() {  # every word
  local found=("${files[@]}") word
  for word in $1; do
    mapfile -t found < <(grep -l -i -F -- "$word" "${found[@]}" /dev/null || true)
    ((${#found[@]} > 0)) || break
  done
  printf '%s\n' "${found[@]}"
}
# ms CMD...: the wall milliseconds of one run.
ms() {
  local t0=$EPOCHREALTIME
  "$@" > /dev/null
  bench_calc "($EPOCHREALTIME - $t0) * 1000"
}

echo
echo "index searches, in-process (no start-up), on the generated book: ${#files[@]} module files, $(cat "${files[@]}" | grep -c '') lines"
printf '%-18s %-17s %9s %9s %9s\n' case text zdt_ms cpu_ms grep_ms
while IFS=$'\t' read -r label text wall cpu; do
  [[ $label == "full scan" ]] && continue
  peer=grep_text; [[ $label == "index, two words" ]] && peer=grep_each
  times=()
  "$peer" "$text" > /dev/null
  for ((i = 0; i < runs; i++)); do times+=("$(ms "$peer" "$text")"); done
  printf '%-18s %-17s %9s %9s %9s\n' "$label" "\"$text\"" "$wall" "$cpu" "$(bench_median "${times[@]}")"
done < "$temp/searches.tsv"
