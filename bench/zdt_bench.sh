#!/usr/bin/env bash
# The reader's two running figures, on a copy of the sample book:
#   1. idle CPU: zdt on a real terminal (tmux) left alone for 10 s; the
#      processor time it used (the scheduler's count in nanoseconds,
#      bench_cpu_ns, not clock ticks);
#   2. a burst of N PgDn keys (default 1000): in tmux, all sent at once, the
#      time until the reader has handled them and its processor time; and
#      in-process on the headless display, the time per key and the number
#      of display updates (one per idle moment).
#   bench/zdt_bench.sh [BUILD_DIR] [N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/bench/lib.sh"
build="$(cd "${1:-$here/build}" && pwd)"
keys="${2:-1000}"
cmake --build "$build" --target zdt zdt_bench_burst >/dev/null
command -v tmux >/dev/null || { echo "tmux is needed"; exit 1; }

work="$(mktemp -d)"
sock="zdt-bench-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$build/samples/guide/book" "$work/book"
mkdir "$work/temp"
screen() { tmux -L "$sock" capture-pane -p -t s; }

tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$work/book' && TEMP='$work/temp' exec '$build/bin/zdt' ZDT.TOC"
pid="$(tmux -L "$sock" display -p -t s '#{pane_pid}')"
for _ in $(seq 100); do screen | grep -q "Table of contents" && break; sleep 0.1; done

sleep 1
before="$(bench_cpu_ns "$pid")"
sleep 10
after="$(bench_cpu_ns "$pid")"
idle_ms="$(bench_calc "($after - $before) / 1000000")"
echo "idle 10 s: $idle_ms ms of CPU"
bench_summary "zdt idle for 10 s, CPU" "$idle_ms ms" - - -

before="$(bench_cpu_ns "$pid")"
start="$EPOCHREALTIME"
tmux -L "$sock" send-keys -t s -N "$keys" NPage
# Handled when the keyword index (the last file) is shown and the reader
# sleeps again.
for _ in $(seq 300); do
  if screen | grep -q "Keyword Index" && [[ "$(awk '{print $3}' "/proc/$pid/stat")" == S ]]; then break; fi
  sleep 0.02
done
end="$EPOCHREALTIME"
after="$(bench_cpu_ns "$pid")"
burst_ms="$(bench_calc "($after - $before) / 1000000")"
printf '%d PgDn in tmux: handled in %.2f s (sending included), %s ms of CPU\n' \
  "$keys" "$(bench_calc "$end - $start")" "$burst_ms"
bench_summary "zdt $keys PgDn in tmux, CPU" "$burst_ms ms" - - -
tmux -L "$sock" send-keys -t s M-f x

TEMP="$work/temp" "$build/bench/zdt_bench_burst" "$work/book" "$keys"
