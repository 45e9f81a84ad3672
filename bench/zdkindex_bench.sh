#!/usr/bin/env bash
# Times the word indexer against `wc -w` over the same module files (medians
# of paired runs of the whole processes, bench/lib.sh) and reports the ratio, the goal for the book
# and zdkindex's peak memory.
#
#   bench/zdkindex_bench.sh [BUILD_DIR]      (default: build)
#
# Books:
#   generated  the largest book of bench/gen_object.py, built by zdk (the
#              largest of the old 16-bit builder); goal 1.5
#   quarter    its quarter-size book
#   many       2,000 modules of 16 lines (32,000 lines, the most the old
#              builder took) over 20,000 made-up words, from bench/zdkindex_wide_book.py:
#              32 group merges; goal 2
#   wide       4,096 modules of 60 lines over 50,000 words: far beyond what
#              zdk can build (64 merges, an index of some 700,000 records);
#              goal 2
# ZDK_BENCH_RUNS=N sets the number of pairs (default 11).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
zdk="$build/bin/zdk"
zdkindex="$build/bin/zdkindex"
[[ -x "$zdkindex" ]] || { echo "no $zdkindex: build the zdkindex target first" >&2; exit 1; }
[[ -x "$zdk" ]] || { echo "no $zdk: build the zdk target first" >&2; exit 1; }
runs="${ZDK_BENCH_RUNS:-11}"
root="$build/bench/zdkindex"
mkdir -p "$root"
export LC_ALL=C

make_generated() {  # dir scale
  python3 "$here/gen_object.py" "$1/BOOK.OBJ" --scale "$2" --command-file "$1/BOOK.CMD" --dest book
  (cd "$1" && rm -rf book && mkdir book && TEMP="$1" "$zdk" BOOK.CMD > zdk.log 2>&1) ||
    { echo "zdk failed, see $1/zdk.log" >&2; exit 1; }
}
make_wide() {  # dir modules lines vocabulary
  rm -rf "$1/book" && mkdir -p "$1/book"
  python3 "$here/zdkindex_wide_book.py" "$1/book" --modules "$2" --lines "$3" --vocabulary "$4"
}

index_book() { (cd "$1" && TEMP="$1" "$zdkindex" book/ZDT < /dev/null); }

printf '%-10s %7s %9s %10s %12s %9s %6s %5s %10s\n' book modules text_kb records zdkindex_ms wc_ms ratio goal maxrss_kb
for book in generated quarter many wide; do
  dir="$root/$book"
  mkdir -p "$dir"
  case $book in
    generated) make_generated "$dir" 1; goal=1.5 ;;
    quarter) make_generated "$dir" 0.25; goal=- ;;
    many) make_wide "$dir" 2000 16 20000; goal=2 ;;
    wide) make_wide "$dir" 4096 60 50000; goal=2 ;;
  esac
  mapfile -t files < <(sed -e 's/\r$//' -e 's/ *$//' "$dir/book/ZDT.MFL")
  # The first run checks the result and warms the page cache.
  index_book "$dir" > "$dir/zdkindex.log" || { echo "zdkindex failed on $book, see $dir/zdkindex.log" >&2; exit 1; }
  grep -qx 'ZDKINDEX: Complete, no errors detected' "$dir/zdkindex.log" || { echo "zdkindex did not complete on $book" >&2; exit 1; }
  # wc -w over the files the module file list names, as zdkindex reads them.
  cd "$dir"
  TEMP="$dir" bench_pair --runs "$runs" --stat "ratio=idx/wc" \
    "idx=$zdkindex book/ZDT" "wc=wc -w $(printf 'book/%q ' "${files[@]}")"
  cd - >/dev/null
  rss=$(bench_peak_kb bash -c "cd '$dir' && TEMP='$dir' exec '$zdkindex' book/ZDT </dev/null")
  text_kb=$(( $(cd "$dir/book" && cat "${files[@]}" | wc -c) / 1024 ))
  records=$(( $(stat -c %s "$dir/book/ZDT.IDX") / 30 ))
  printf '%-10s %7d %9d %10d %12s %9s %6s %5s %10s\n' "$book" "${#files[@]}" "$text_kb" "$records" \
    "$idx" "$wc" "$ratio" "$goal" "$rss"
  bench_summary "zdkindex, $book book" "$idx ms" "$wc ms wc -w" "$ratio" "$goal" "$ratio_lo-$ratio_hi"
done
