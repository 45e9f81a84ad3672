#!/usr/bin/env bash
# Times the builder on the largest book it can take and on a quarter-size
# one, in rounds of three whole processes taking turns (bench/lib.sh):
#   fresh  zdk into an empty directory, against cp -r of the finished book
#          (the floor: the same files written with no work); goal 1.3
#   over   zdk into the directory that holds a book of another object file
#          of the same size (built untimed before each run), as an author
#          rebuilds an edited book (every module replaced), against the fresh
#          build;
#          goal 1.2
# and zdk's peak memory.  Ends by checking that a book past the old limit of
# 32,767 text lines builds.
#
#   bench/zdk_bench.sh [BUILD_DIR]      (default: build)
#
# ZDK_BENCH_RUNS=N sets the number of rounds (default 21: a run of 20 ms on a
# virtual machine varies by a third from one run to the next).  The books stay in
# BUILD_DIR/bench/zdk/{large,quarter}/book for other benchmarks to use.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
zdk="$build/bin/zdk"
[[ -x "$zdk" ]] || { echo "no $zdk: build the zdk target first" >&2; exit 1; }
runs="${ZDK_BENCH_RUNS:-21}"
root="$build/bench/zdk"
mkdir -p "$root"

printf '%-8s %7s %7s %6s %18s %18s %18s %18s %18s %9s\n' book records headings files \
  fresh_ms over_ms cp_r_ms fresh/cp_r over/fresh maxrss_kb
for size in large quarter; do
  dir="$root/$size"
  mkdir -p "$dir"
  scale=1; [[ $size == quarter ]] && scale=0.25
  python3 "$here/gen_object.py" "$dir/BOOK.OBJ" --scale "$scale" --command-file "$dir/BOOK.CMD" --dest book
  python3 "$here/gen_object.py" "$dir/OTHER.OBJ" --scale "$scale" --seed 2 --command-file "$dir/OTHER.CMD" --dest book
  rm -rf "$dir/copy"
  # First run checks the build and warms the page cache.
  rm -rf "$dir/book" && mkdir "$dir/book"
  if ! (cd "$dir" && TEMP="$dir" "$zdk" BOOK.CMD) > "$dir/zdk.log" 2>&1; then
    echo "zdk failed on the $size book, see $dir/zdk.log" >&2; exit 1
  fi
  rss=$(bench_peak_kb bash -c "cd '$dir' && rm -rf book && mkdir book && TEMP='$dir' exec '$zdk' BOOK.CMD")
  records=$(( $(stat -c %s "$dir/BOOK.OBJ") / 124 ))
  headings=$(cat "$dir"/book/*.TOC | grep -c $'\x11' || true)
  files=$(ls "$dir/book" | wc -l)
  cd "$dir"
  TEMP="$dir" bench_pair --runs "$runs" \
    --setup "fresh=rm -rf book && mkdir book" --setup "cp_r=rm -rf copy" \
    --setup "over=$zdk OTHER.CMD >/dev/null 2>&1" \
    --stat "fresh_ratio=fresh/cp_r" --stat "over_ratio=over/fresh" \
    "fresh=$zdk BOOK.CMD" "over=$zdk BOOK.CMD" "cp_r=cp -r book copy"
  cd - >/dev/null
  rm -rf "$dir/copy"
  printf '%-8s %7d %7d %6d %18s %18s %18s %18s %18s %9s\n' "$size" "$records" "$headings" "$files" \
    "$(bench_spread fresh)" "$(bench_spread over)" "$(bench_spread cp_r)" \
    "$(bench_spread fresh_ratio)" "$(bench_spread over_ratio)" "$rss"
  bench_summary "zdk, $size book, fresh" "$fresh ms" "$cp_r ms cp -r book" "$fresh_ratio" 1.3 \
    "$fresh_ratio_lo-$fresh_ratio_hi"
  bench_summary "zdk, $size book, over the old one" "$over ms" "$fresh ms fresh" "$over_ratio" 1.2 \
    "$over_ratio_lo-$over_ratio_hi"
done
echo "(median, in brackets the quartiles, of $BENCH_RUNS rounds)"

# Past the old limit of 32,767 text lines: the scan counts in 32 bits now,
# and the book builds.
over="$root/over"
mkdir -p "$over"
python3 "$here/gen_object.py" "$over/BOOK.OBJ" --lines 32768 --headings 2000 --links 0 --keywords 0 \
  --command-file "$over/BOOK.CMD" --dest book
set +e
rm -rf "$over/book" && mkdir "$over/book"
out="$(cd "$over" && TEMP="$over" "$zdk" BOOK.CMD 2>&1)"; status=$?
set -e
if [[ $status -eq 0 ]]; then
  echo "past the old limit: 32768 text lines build (exit 0)"
else
  echo "past the old limit: unexpected end (exit $status)"; echo "$out" | tail -3; exit 1
fi
