#!/usr/bin/env bash
# Times the builder on the largest book it can take and on a quarter-size
# one, against copying the same bytes: cp of the object file plus cat of the
# book it writes (medians of paired runs, bench/lib.sh); reports the ratio,
# the goal and zdk's peak memory.  Each book is built two ways:
#   fresh  into an empty directory; goal 1.5
#   over   into the directory that holds a book of another object file of
#          the same size (built untimed before each run), as an author
#          rebuilds an edited book: every module is replaced; goal 2
# Ends by checking that a book past the old limit of 32,767 text lines
# builds.
#
#   bench/zdk_bench.sh [BUILD_DIR]      (default: build)
#
# ZDK_BENCH_RUNS=N sets the number of pairs (default 21: a run of 20 ms on a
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

build_book() { (cd "$1" && TEMP="$1" "$zdk" BOOK.CMD >/dev/null 2>&1); }

zdk_fresh_setup() { rm -rf "$1/book" && mkdir "$1/book"; }
zdk_fresh() { build_book "$1"; }
copy_fresh_setup() { rm -f "$1/copy.obj"; sync -f "$1" 2>/dev/null || true; }
copy_fresh() { cp "$1/BOOK.OBJ" "$1/copy.obj" && cat "$1"/book/* > /dev/null; }

zdk_over_setup() { (cd "$1" && TEMP="$1" "$zdk" OTHER.CMD >/dev/null 2>&1); }
zdk_over() { build_book "$1"; }

printf '%-8s %-6s %7s %7s %7s %9s %9s %6s %5s %9s\n' book build records headings files zdk_ms copy_ms ratio goal maxrss_kb
for size in large quarter; do
  dir="$root/$size"
  mkdir -p "$dir"
  scale=1; [[ $size == quarter ]] && scale=0.25
  python3 "$here/gen_object.py" "$dir/BOOK.OBJ" --scale "$scale" --command-file "$dir/BOOK.CMD" --dest book
  python3 "$here/gen_object.py" "$dir/OTHER.OBJ" --scale "$scale" --seed 2 --command-file "$dir/OTHER.CMD" --dest book
  rm -f "$dir/copy.obj"
  # First run checks the build and warms the page cache.
  rm -rf "$dir/book" && mkdir "$dir/book"
  if ! (cd "$dir" && TEMP="$dir" "$zdk" BOOK.CMD) > "$dir/zdk.log" 2>&1; then
    echo "zdk failed on the $size book, see $dir/zdk.log" >&2; exit 1
  fi
  rss=$( { /usr/bin/time -v bash -c "cd '$dir' && rm -rf book && mkdir book && TEMP='$dir' '$zdk' BOOK.CMD >/dev/null 2>&1" ; } 2>&1 |
        awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
  records=$(( $(stat -c %s "$dir/BOOK.OBJ") / 124 ))
  headings=$(cat "$dir"/book/*.TOC | grep -c $'\x11' || true)
  files=$(ls "$dir/book" | wc -l)
  for how in fresh over; do
    goal=1.5; [[ $how == over ]] && goal=2
    bench_paired "$runs" "zdk_$how" copy_fresh "$dir"
    printf '%-8s %-6s %7d %7d %7d %9s %9s %6s %5s %9s\n' "$size" "$how" "$records" "$headings" "$files" \
      "$(bench_ms "$PAIRED_FIGURE_US")" "$(bench_ms "$PAIRED_PEER_US")" "$PAIRED_RATIO" "$goal" "$rss"
    bench_summary "zdk, $size book, $how" "$(bench_ms "$PAIRED_FIGURE_US") ms" \
      "$(bench_ms "$PAIRED_PEER_US") ms copy" "$PAIRED_RATIO" "$goal"
  done
done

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
