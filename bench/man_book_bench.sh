#!/usr/bin/env bash
# A book of every manual page of a directory (default /usr/share/man/man1)
# made by zdkbook, against what a user of man has:
#   conversion   zdkbook's time until the pages are an object file (the
#                plain line "building the book" shows), and its peak memory
#   whole book   zdkbook's time for the finished, indexed book
#   floor        mandoc -T utf8 of every page to /dev/null, as many at a
#                time as zdkbook runs (a worker per usable processor), and
#                one at a time
#   man -K WORD  man's full-text search of the same pages (it decompresses
#                and formats every page), time and peak memory
#   book search  the reader's search of WORD through the book's word index
#                (bench/zdt_bench_search.cc, in-process, median of
#                ZDT_SEARCH_RUNS, default 5)
#
# MAN_BENCH_EVERY=K takes every K-th page only (all sides the same pages:
# man -K searches a manual path of copies of them).
#
#   bench/man_book_bench.sh [BUILD_DIR]     (default: build)
#   MAN_BENCH_DIR=/usr/share/man/man8 MAN_BENCH_WORD=symlink bench/man_book_bench.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
dir="${MAN_BENCH_DIR:-/usr/share/man/man1}"
word="${MAN_BENCH_WORD:-symlink}"
runs="${ZDT_SEARCH_RUNS:-5}"
cmake --build "$build" --target zdkbook zdk zdkindex zdt_bench_search >/dev/null
command -v mandoc >/dev/null || { echo "mandoc is needed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 1; }
export LC_ALL=C.UTF-8

root="$build/bench/man_book"
rm -rf "$root" && mkdir -p "$root/work"
every="${MAN_BENCH_EVERY:-1}"
section="${dir##*/man}"
mkdir -p "$root/manpath/man$section"
pages=()
i=0
for p in "$dir"/*; do
  if ((i++ % every == 0)); then
    pages+=("$p")
    cp "$p" "$root/manpath/man$section/"
  fi
done
jobs=$(nproc)
echo "pages: ${#pages[@]} files of $dir (every $every), $(du -cshL "$root/manpath" | tail -1 | cut -f1); $jobs processors"

now() { date +%s%N; }
secs() { awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e9 }'; }

# zdkbook, its plain lines timed as they come.
t0=$(now)
conversion=""
status=0
while IFS= read -r line; do
  [[ -z "$conversion" && "$line" == "zdkbook: building the book"* ]] && conversion=$(($(now) - t0))
  [[ "$line" == "zdkbook: converted"* ]] && echo "$line"
done < <(TEMP="$root/work" /usr/bin/time -f '%M' -o "$root/zdkbook.mem" \
  "$build/bin/zdkbook" "${pages[@]}" -o "$root/book" 2>"$root/zdkbook.err" || echo "EXIT $?")
total=$(($(now) - t0))
grep -q . "$root/zdkbook.err" && tail -3 "$root/zdkbook.err" | grep -v '^zdkbook: warning' || true
peak=$(tail -1 "$root/zdkbook.mem")
printf '%-34s %8s s, peak %d MB\n' "zdkbook: pages to object file" "$(secs "${conversion:-0}")" $((peak / 1024))
if [[ -f "$root/book/ZDT.IDX" ]]; then
  printf '%-34s %8s s\n' "zdkbook: the whole book, indexed" "$(secs "$total")"
else
  echo "zdkbook made no book (see $root/zdkbook.err); the figures below stand without it"
fi

# The floor: mandoc formatting every page for a terminal, a run of it for
# each page (mandoc uncompresses only the first file of a run).
t0=$(now)
printf '%s\0' "${pages[@]}" | xargs -0 -n 1 -P "$jobs" mandoc -T utf8 >/dev/null 2>&1 || true
floor=$(($(now) - t0))
t0=$(now)
printf '%s\0' "${pages[@]}" | xargs -0 -n 1 mandoc -T utf8 >/dev/null 2>&1 || true
serial=$(($(now) - t0))
printf '%-34s %8s s (%s s one at a time)\n' "mandoc -T utf8, $jobs at a time" "$(secs "$floor")" "$(secs "$serial")"

# man -K over the same pages.
t0=$(now)
hits=$(/usr/bin/time -f '%M' -o "$root/man.mem" man -M "$root/manpath" -K -w -s "$section" "$word" 2>/dev/null | wc -l || true)
mank=$(($(now) - t0))
printf '%-34s %8s s, peak %d MB, %d pages\n' "man -K -s $section $word" "$(secs "$mank")" \
  $(($(tail -1 "$root/man.mem") / 1024)) "$hits"

if [[ -f "$root/book/ZDT.IDX" ]]; then
  mkdir -p "$root/noindex" "$root/temp"
  line=$(TEMP="$root/temp" "$build/bench/zdt_bench_search" "$root/book" "$root/noindex" "$runs" "$word")
  ms=$(cut -f3 <<<"$line")
  printf '%-34s %8s ms (median of %d)\n' "book search of $word" "$ms" "$runs"
  bench_summary "book search of \"$word\" vs man -K" "$ms ms" "$(bench_ms $((mank / 1000))) ms" \
    "$(awk -v a="$ms" -v b="$((mank / 1000000))" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }')" -
fi
bench_summary "zdkbook conversion of $dir vs mandoc -T utf8" "$(secs "${conversion:-0}") s" "$(secs "$floor") s" \
  "$(awk -v a="${conversion:-0}" -v b="$floor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" -
