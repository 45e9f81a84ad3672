#!/usr/bin/env bash
# The reader's book search on the largest generated book (bench/gen_object.py,
# built by zdk, indexed by zdkindex): the real zdt on a terminal (tmux), the
# time from Enter in the SEARCH dialog until the reader shows the outcome and
# sleeps again, and the processor time zdt used for it (nanoseconds of the
# scheduler's count, bench_cpu_ns).  The wall time includes tmux's key
# delivery, a 1 ms polling and one screen capture at least: the floor of the
# method, Ctrl+S until the dialog shows, is measured in the same rounds.  Each case runs ZDT_SEARCH_RUNS
# rounds (default 5), the search and the floor taking turns at going first;
# medians and quartiles.  Cases:
#   index, one word    "printer": in nearly every module, so the results
#                      list is long
#   index, two words   "printer search" (quick): two ranges, the merge
#   index, no match    "zymurgy": one bisection, nothing else
#   index then scan    "printer search" with quick off: the index preselects,
#                      the scan reads each candidate up to the phrase
#   full scan          "zymurgy" on a copy of the book without its index:
#                      every line of every module is read
# The same searches in-process, next to grep -l: bench/zdt_scan_bench.sh.
#
#   bench/zdt_search_bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${ZDT_SEARCH_RUNS:-5}"
cmake --build "$build" --target zdt zdk zdkindex >/dev/null
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
export LC_ALL=C.UTF-8

root="$build/bench/zdt_search"
bench_search_books "$root" "$build"
modules="$(grep -c '' "$root/book/ZDT.MFL")"
records=$(($(stat -c %s "$root/book/ZDT.IDX") / 30))
lines="$(find "$root/book" -name "ZDT0*.ZDX" -exec cat {} + | grep -c "")"
echo "book: $modules listed files, $lines module lines, index of $records records"

sock="zdt-search-bench-$$"
temp="$(mktemp -d)"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$temp"' EXIT
screen() { tmux -L "$sock" capture-pane -p -t s; }
keys() { tmux -L "$sock" send-keys -t s "$@"; }
# The checks of the timed waits fork nothing until the reader sleeps: its
# state is read by the shell itself, and the shell naps on a pipe that never
# has data (read -t), so the wait is polled every millisecond; only then is
# the screen captured (tmux, some milliseconds).
sleeping() { local s; read -r s < "/proc/$1/stat"; s="${s##*) }"; [[ "${s%% *}" == S ]]; }
exec {nap}<> <(:)
nap() { read -r -t 0.001 -u "$nap" _ || true; }
# until_shown TEXT: polls until the reader sleeps with TEXT on the screen.
until_shown() {
  local i
  for ((i = 0; i < 600000; i++)); do
    if sleeping "$pid" && screen | grep -qF -- "$1"; then return 0; fi
    nap
  done
}
now() { local t=${EPOCHREALTIME/./}; echo "${t}000"; }  # ns, no process forked
wait_for() {  # text, up to 60 s
  for _ in $(seq 6000); do screen | grep -qF -- "$1" && return 0; sleep 0.01; done
  echo "waited for: $1" >&2
  screen >&2
  exit 1
}

pid=""
quick=1
us=0
cpu_us=0
start_reader() {  # book directory
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$temp"/* && mkdir -p "$temp/work"
  tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
    "cd '$1' && TEMP='$temp/work' exec '$build/bin/zdt' ZDT.TOC"
  pid="$(tmux -L "$sock" display -p -t s '#{pane_pid}')"
  wait_for "Table of contents"
  quick=1
}

# One search: the dialog, its fields (text; quick ticked or not), Enter; the
# time until the outcome shows and the reader sleeps, into us and cpu_us.
search_once() {  # text quick(1/0) outcome-text
  keys C-s
  wait_for "Search for"
  keys -N 60 DC
  keys -l "$1"
  if [[ "$2" != "$quick" ]]; then
    # The box keeps its state for the next search: Tab to Quick Search (text,
    # case, word, forget, quick) and Space, only when it must change; then on
    # to the buttons, since Enter on a check box ticks it.
    keys Tab Tab Tab Tab Space Tab Tab
    quick="$2"
  fi
  sleep 0.2
  local t0 c0 t1 c1
  c0="$(bench_cpu_ns "$pid")"
  t0="$(now)"
  keys Enter
  until_shown "$3"
  t1="$(now)"
  c1="$(bench_cpu_ns "$pid")"
  us=$(((t1 - t0) / 1000))
  cpu_us=$(((c1 - c0) / 1000))
  # Back to the contents: Enter closes a message box, Esc leaves the results.
  if [[ "$3" == "No match found" ]]; then keys Enter; else keys Escape; fi
  wait_for "Table of contents"
  sleep 0.2
}

# The floor of the method: Ctrl+S until the dialog shows and the reader
# sleeps, polled the same way; into us.
floor_once() {
  local t0 t1
  t0="$(now)"
  keys C-s
  until_shown "Search for"
  t1="$(now)"
  keys Escape
  wait_for "Table of contents"
  sleep 0.2
  us=$(((t1 - t0) / 1000))
}

ms_of() { local v=() x; for x in "$@"; do v+=("$(bench_calc "$x / 1000")"); done; bench_quartiles "${v[@]}"; }
printf '%-18s %-16s %22s %22s %22s\n' case text "wall ms" "CPU ms" "floor ms"
run_case() {  # label text quick outcome
  local walls=() cpus=() floors=() i
  for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then floor_once; floors+=("$us"); fi
    search_once "$2" "$3" "$4"
    walls+=("$us"); cpus+=("$cpu_us")
    if ((i % 2 == 0)); then floor_once; floors+=("$us"); fi
  done
  printf '%-18s %-16s %22s %22s %22s\n' "$1" "\"$2\"" "$(ms_of "${walls[@]}")" "$(ms_of "${cpus[@]}")" \
    "$(ms_of "${floors[@]}")"
  bench_summary "zdt search in tmux, $1" "$(bench_calc "$(bench_median "${walls[@]}") / 1000") ms wall" \
    "$(bench_calc "$(bench_median "${floors[@]}") / 1000") ms dialog" - - \
    "CPU $(bench_calc "$(bench_median "${cpus[@]}") / 1000") ms"
}

start_reader "$root/book"
run_case "index, one word" "printer" 1 "═ Search Results ═"
run_case "index, two words" "printer search" 1 "═ Search Results ═"
run_case "index, no match" "zymurgy" 1 "No match found"
run_case "index then scan" "printer search" 0 "═ Search Results ═"
start_reader "$root/noindex"
run_case "full scan" "zymurgy" 1 "No match found"
keys M-f x
echo "(median, quartiles of $runs rounds; floor: the dialog shown, no search)"
