#!/usr/bin/env bash
# The reader's book search in-process, against `grep -l` over the same module
# files: bench/zdt_bench_search.cc types each search into the SEARCH dialog of
# a reader on the headless display and times it from Enter until the reader
# has shown the outcome and waits again (medians of ZDT_SEARCH_RUNS searches,
# default 7); grep's figure is the median of as many runs.  The book is the
# largest generated one (bench/gen_object.py, built by zdk, indexed by
# zdkindex), shared with bench/zdt_search_bench.sh.  Cases:
#   index, one word    "printer"          grep -l -i -F printer
#   index, two words   "printer search"   the files with both words: grep -l
#                                         for one, then for the other in those
#   index, no match    "zymurgy"          grep -l -i -F zymurgy
#   index then scan    "printer search"   grep -l -i -F "printer search"
#                      (quick off: the index preselects, the scan decides)
#   full scan          "zymurgy"          the same, on a copy of the book
#                      without its index: every line of every module is read;
#                      goal 2
# The search ignores case, as the reader's does by default.
#
#   bench/zdt_scan_bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${ZDT_SEARCH_RUNS:-7}"
cmake --build "$build" --target zdt_bench_search zdk zdkindex >/dev/null
export LC_ALL=C

root="$build/bench/zdt_search"
bench_search_books "$root" "$build"
# The module files the search reads: those the module file list names.
files=()
while IFS= read -r name; do
  [[ -f "$root/book/$name" ]] && files+=("$root/book/$name")
done < <(sed -e 's/\r$//' -e 's/ *$//' "$root/book/ZDT.MFL")

temp="$(mktemp -d)"
trap 'rm -rf "$temp"' EXIT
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

echo "book: ${#files[@]} module files, $(cat "${files[@]}" | grep -c '') lines"
printf '%-18s %-17s %9s %9s %9s %7s %5s\n' case text zdt_ms cpu_ms grep_ms ratio goal
while IFS=$'\t' read -r label text wall cpu; do
  peer=grep_text; [[ $label == "index, two words" ]] && peer=grep_each
  goal=-; [[ $label == "full scan" ]] && goal=2
  times=()
  "$peer" "$text" > /dev/null
  for ((i = 0; i < runs; i++)); do times+=("$(bench_time_us "$peer" "$text")"); done
  grep_us=$(bench_median "${times[@]}")
  ratio=$(awk -v a="$wall" -v b="$grep_us" 'BEGIN { printf "%.2f", a * 1000 / b }')
  printf '%-18s %-17s %9s %9s %9s %7s %5s\n' "$label" "\"$text\"" "$wall" "$cpu" "$(bench_ms "$grep_us")" "$ratio" "$goal"
  bench_summary "zdt search in-process, $label" "$wall ms" "$(bench_ms "$grep_us") ms grep -l" "$ratio" "$goal"
done < "$temp/searches.tsv"
