#!/usr/bin/env bash
# How zdk, zdkindex and zdkbook scale with the size of a book: a Markdown
# documentation set (gen_markdown_book.py, 64 files, about 53 book lines a
# chapter, links within and across the files) of 1,250, 5,000 and 20,000
# chapters -- 1x, 4x and 16x, the last over 1,000,000 book lines.  For each
# program: the median wall time of the runs, the time per 1,000 book lines,
# that cost against the 1x book's (goal: zdk and zdkindex within 1.3), and
# the peak memory (maximum resident set size, /usr/bin/time).
#
#   bench/scaling_bench.sh [BUILD_DIR]      (default: build)
#
# SCALING_RUNS=N sets the runs per figure (default 5); SCALING_SCALES the
# scales (default "1 4 16").  The books stay in BUILD_DIR/bench/scaling.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
bin="$build/bin"
for p in zdkobj zdk zdkindex zdkbook; do
  [[ -x "$bin/$p" ]] || { echo "no $bin/$p: build the kit first" >&2; exit 1; }
done
runs="${SCALING_RUNS:-5}"
scales="${SCALING_SCALES:-1 4 16}"
root="$build/bench/scaling"
mkdir -p "$root"

# Each step runs its program behind $timer: empty for the times,
# /usr/bin/time for the peak memory of the program itself.  What a step makes
# is cleared by its setup, untimed, so that every run writes a new book.
timer=()
build_book_setup() { rm -rf "$1/book" && mkdir "$1/book"; }
build_book() { (cd "$1" && TEMP="$1" "${timer[@]}" "$bin/zdk" BOOK.CMD); }
index_book() { (cd "$1/book" && "${timer[@]}" "$bin/zdkindex" ZDT.MFL "/W-$1/WORK"); }
make_book_setup() { rm -rf "$1/made"; }
make_book() { (cd "$1" && "${timer[@]}" "$bin/zdkbook" src/*.md -o made); }

# peak_kb FN DIR: the maximum resident set size of the program of one run of
# FN, in KB (for zdkbook, of zdkbook or of the zdk or zdkindex it runs,
# whichever is the largest).
peak_kb() {
  if declare -F "$1_setup" > /dev/null; then "$1_setup" "$2"; fi
  timer=(/usr/bin/time -f '%M' -o "$2/peak.txt")
  "$@" > /dev/null 2>&1
  timer=()
  tail -n 1 "$2/peak.txt"
}
# median_us FN DIR: the median wall time of the runs, microseconds.
median_us() {
  local times=() i
  for ((i = 0; i < runs; i++)); do times+=("$(bench_timed "$@")"); done
  bench_median "${times[@]}"
}

printf '%-5s %-9s %9s %8s %10s %9s %10s\n' scale program lines time_ms ms_per_kl vs_1x peak_kb
declare -A base
for scale in $scales; do
  dir="$root/x$scale"
  mkdir -p "$dir"
  if [[ ! -f "$dir/BOOK.OBJ" || "$here/gen_markdown_book.py" -nt "$dir/BOOK.OBJ" ]]; then
    rm -rf "$dir/src"
    python3 "$here/gen_markdown_book.py" "$dir/src" --chapters $((1250 * scale))
    "$bin/zdkobj" "$dir"/src/*.md "$dir/BOOK.OBJ" > /dev/null 2>&1
    printf 'BOOK.OBJ\r\nbook/\r\n\r\n0\r\n\r\n' > "$dir/BOOK.CMD"
  fi
  lines=$(( $(stat -c %s "$dir/BOOK.OBJ") / 124 ))
  # First runs: the books are right, and the page cache is warm.
  build_book_setup "$dir"
  build_book "$dir" > "$dir/zdk.log" 2>&1 || { echo "zdk failed, see $dir/zdk.log" >&2; exit 1; }
  index_book "$dir" < /dev/null > "$dir/zdkindex.log" 2>&1 || { echo "zdkindex failed, see $dir/zdkindex.log" >&2; exit 1; }
  make_book_setup "$dir"
  make_book "$dir" > "$dir/zdkbook.log" 2>&1 || { echo "zdkbook failed, see $dir/zdkbook.log" >&2; exit 1; }
  for program in zdk zdkindex zdkbook; do
    case $program in
      zdk) fn=build_book ;;
      zdkindex) fn=index_book ;;
      zdkbook) fn=make_book ;;
    esac
    us=$(median_us "$fn" "$dir" < /dev/null)
    kb=$(peak_kb "$fn" "$dir" < /dev/null)
    per=$(awk -v u="$us" -v l="$lines" 'BEGIN { printf "%.3f", u / 1000 / (l / 1000) }')
    if [[ $scale == "${scales%% *}" ]]; then base[$program]=$per; fi
    ratio=$(awk -v p="$per" -v b="${base[$program]}" 'BEGIN { printf "%.2f", p / b }')
    printf '%-5s %-9s %9d %8s %10s %9s %10s\n' "${scale}x" "$program" "$lines" "$(bench_ms "$us")" "$per" "$ratio" "$kb"
    if [[ $program != zdkbook ]]; then
      bench_summary "$program, ${scale}x book ($lines lines), cost per line against 1x" "$per ms/kl" \
        "${base[$program]} ms/kl" "$ratio" 1.3
    fi
  done
done
