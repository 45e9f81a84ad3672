#!/usr/bin/env bash
# Times the builder on the largest book it can take and on a quarter-size
# one, into a fresh directory and over the book a run before left there,
# against copying the same bytes: the copy floor is cp of the object file
# plus cat of the book it writes (the same floor for both rows).  For
# reference it also shows writing the book's bytes with cp: into an empty
# directory (fresh), or over an existing copy of the book, truncating its
# files (over).  Reports the ratios and zdk's peak memory.  Ends by checking
# that a book one line over the limit stops with the overflow error.
#
#   bench/zdk_bench.sh [BUILD_DIR]      (default: build)
#
# The books stay in BUILD_DIR/bench/zdk/{large,quarter}/book for other
# benchmarks (the word indexer) to use.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
zdk="$build/bin/zdk"
[[ -x "$zdk" ]] || { echo "no $zdk: build the zdk target first" >&2; exit 1; }
runs="${ZDK_BENCH_RUNS:-7}"
root="$build/bench/zdk"
mkdir -p "$root"

now() { date +%s%N; }
# time_zdk DIR: microseconds of one zdk run into a fresh book directory.
time_zdk() {
  local t0 t1
  rm -rf "$1/book" && mkdir "$1/book"
  t0=$(now); (cd "$1" && TEMP="$1" "$zdk" BOOK.CMD >/dev/null 2>&1) || true; t1=$(now)
  echo $(( (t1 - t0) / 1000 ))
}
# time_zdk_over DIR: microseconds of one zdk run over the book already there.
time_zdk_over() {
  local t0 t1
  t0=$(now); (cd "$1" && TEMP="$1" "$zdk" BOOK.CMD >/dev/null 2>&1) || true; t1=$(now)
  echo $(( (t1 - t0) / 1000 ))
}
# time_write DIR fresh|over: microseconds to copy the object file and write
# the book's files with cp, into an empty directory or over an existing copy.
time_write() {
  local t0 t1
  rm -f "$1/copy.obj"
  if [[ $2 == fresh ]]; then rm -rf "$1/written"; mkdir "$1/written"; else [[ -d "$1/written" ]] || cp -r "$1/book" "$1/written"; fi
  sync -f "$1" 2>/dev/null || true
  t0=$(now); cp "$1/BOOK.OBJ" "$1/copy.obj" && cp "$1"/book/* "$1/written/"; t1=$(now)
  rm -f "$1/copy.obj"
  echo $(( (t1 - t0) / 1000 ))
}
# time_copy DIR: microseconds to copy the object file and read the book back.
time_copy() {
  local t0 t1
  rm -f "$1/copy.obj"; sync -f "$1" 2>/dev/null || true
  t0=$(now); cp "$1/BOOK.OBJ" "$1/copy.obj" && cat "$1"/book/* > /dev/null; t1=$(now)
  rm -f "$1/copy.obj"
  echo $(( (t1 - t0) / 1000 ))
}
# best_of N FUNCTION DIR: the smallest of N timings.
best_of() {
  local n="$1" best="" us; shift
  for ((i = 0; i < n; i++)); do
    us=$("$@")
    [[ -z "$best" || $us -lt $best ]] && best=$us
  done
  echo "$best"
}

printf '%-8s %-5s %7s %7s %7s %9s %9s %6s %9s %6s %9s\n' book into records headings files "zdk_us" "copy_us" ratio \
  "write_us" ratio "maxrss_kb"
for size in large quarter; do
  dir="$root/$size"
  mkdir -p "$dir"
  scale=1; [[ $size == quarter ]] && scale=0.25
  python3 "$here/gen_object.py" "$dir/BOOK.OBJ" --scale "$scale" --command-file "$dir/BOOK.CMD" --dest book
  # First run checks the build and warms the page cache.
  rm -rf "$dir/book" && mkdir "$dir/book"
  if ! (cd "$dir" && TEMP="$dir" "$zdk" BOOK.CMD) > "$dir/zdk.log" 2>&1; then
    echo "zdk failed on the $size book, see $dir/zdk.log" >&2; exit 1
  fi
  copy_us=$(best_of "$runs" time_copy "$dir")
  rss=$( { /usr/bin/time -v bash -c "cd '$dir' && rm -rf book && mkdir book && TEMP='$dir' '$zdk' BOOK.CMD >/dev/null 2>&1" ; } 2>&1 |
        awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
  records=$(( $(stat -c %s "$dir/BOOK.OBJ") / 124 ))
  headings=$(cat "$dir"/book/*.TOC | grep -c $'\x11' || true)
  files=$(ls "$dir/book" | wc -l)
  for into in fresh over; do
    if [[ $into == fresh ]]; then zdk_us=$(best_of "$runs" time_zdk "$dir"); else zdk_us=$(best_of "$runs" time_zdk_over "$dir"); fi
    write_us=$(best_of "$runs" time_write "$dir" "$into")
    ratio=$(awk -v a="$zdk_us" -v b="$copy_us" 'BEGIN { printf "%.2f", a / b }')
    ratio_w=$(awk -v a="$zdk_us" -v b="$write_us" 'BEGIN { printf "%.2f", a / b }')
    printf '%-8s %-5s %7d %7d %7d %9d %9d %6s %9d %6s %9s\n' "$size" "$into" "$records" "$headings" "$files" "$zdk_us" \
      "$copy_us" "$ratio" "$write_us" "$ratio_w" "$rss"
  done
  rm -rf "$dir/written"
done

# One text line over the limit: the scan's 16-bit count overflows.
over="$root/over"
mkdir -p "$over"
python3 "$here/gen_object.py" "$over/BOOK.OBJ" --lines 32768 --headings 2000 --links 0 --keywords 0 \
  --command-file "$over/BOOK.CMD" --dest book
set +e
rm -rf "$over/book" && mkdir "$over/book"
out="$(cd "$over" && TEMP="$over" "$zdk" BOOK.CMD 2>&1)"; status=$?
set -e
if [[ $status -eq 2 ]] && grep -qx "Error:  9006 - 0 " <<<"$out"; then
  echo "over the limit: 32768 text lines end with 'Error:  9006 - 0 ' (exit 2), as they must"
else
  echo "over the limit: unexpected end (exit $status)"; echo "$out" | tail -3; exit 1
fi
