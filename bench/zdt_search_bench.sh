#!/usr/bin/env bash
# The reader's book search on the largest generated book (bench/gen_object.py,
# built by zdk, indexed by zdkindex): the real zdt on a terminal (tmux), the
# time from Enter in the SEARCH dialog until the reader shows the outcome and
# sleeps again, and the processor time zdt used for it (clock ticks of
# /proc/PID/stat, 10 ms each).  The wall time includes tmux's capture and
# the 5 ms polling; the first line gives that floor.  Each case runs ZDT_SEARCH_RUNS times (default 5); the
# best is kept.  Cases:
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
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sleeping() { [[ "$(awk '{ print $3 }' "/proc/$1/stat")" == S ]]; }
now() { date +%s%N; }
wait_for() {  # text, up to 60 s
  for _ in $(seq 6000); do screen | grep -qF -- "$1" && return 0; sleep 0.01; done
  echo "waited for: $1" >&2
  screen >&2
  exit 1
}

pid=""
quick=1
us=0
ticks=0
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
# time until the outcome shows and the reader sleeps, into us and ticks.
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
  c0="$(cpu_ticks "$pid")"
  t0="$(now)"
  keys Enter
  for _ in $(seq 60000); do
    if screen | grep -qF -- "$3" && sleeping "$pid"; then break; fi
    sleep 0.005
  done
  t1="$(now)"
  c1="$(cpu_ticks "$pid")"
  us=$(((t1 - t0) / 1000))
  ticks=$((c1 - c0))
  # Back to the contents: Enter closes a message box, Esc leaves the results.
  if [[ "$3" == "No match found" ]]; then keys Enter; else keys Escape; fi
  wait_for "Table of contents"
  sleep 0.2
}

tick_ms=$((1000 / $(getconf CLK_TCK)))
run_case() {  # label text quick outcome
  local best="" best_ticks="" i
  for ((i = 0; i < runs; i++)); do
    search_once "$2" "$3" "$4"
    if [[ -z "$best" || $us -lt $best ]]; then best=$us; best_ticks=$ticks; fi
  done
  printf '%-18s %-16s %8.1f ms wall, %d ms CPU\n' \
    "$1" "\"$2\"" "$(echo "$best / 1000" | bc -l)" "$((best_ticks * tick_ms))"
  bench_summary "zdt search in tmux, $1" "$(bench_ms "$best") ms wall, $((best_ticks * tick_ms)) ms CPU" - - -
}

# The floor of the method: Ctrl+S until the dialog shows and the reader
# sleeps, polled the same way.
baseline() {
  local best="" i t0 t1
  for ((i = 0; i < runs; i++)); do
    t0="$(now)"
    keys C-s
    for _ in $(seq 60000); do
      if screen | grep -qF -- "Search for" && sleeping "$pid"; then break; fi
      sleep 0.005
    done
    t1="$(now)"
    keys Escape
    sleep 0.3
    us=$(((t1 - t0) / 1000))
    if [[ -z "$best" || $us -lt $best ]]; then best=$us; fi
  done
  printf '%-35s %8.1f ms wall: the floor of this measure\n' "dialog shown (no search)" \
    "$(echo "$best / 1000" | bc -l)"
}

start_reader "$root/book"
baseline
# CANCEL turned every option of the settings off: a fresh reader has the
# start value again (forget past results and quick search on).
start_reader "$root/book"
run_case "index, one word" "printer" 1 "═ Search Results ═"
run_case "index, two words" "printer search" 1 "═ Search Results ═"
run_case "index, no match" "zymurgy" 1 "No match found"
run_case "index then scan" "printer search" 0 "═ Search Results ═"
start_reader "$root/noindex"
run_case "full scan" "zymurgy" 1 "No match found"
keys M-f x
