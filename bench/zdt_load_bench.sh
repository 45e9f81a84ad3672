#!/usr/bin/env bash
# The reader's load of one large module: bench/zdt_bench_load.cc writes a
# module of N lines (default 100,000; a heading every 50 lines, a link on
# every fourth) and times LoadModule on it, in-process on the headless
# display (median of ZDT_LOAD_RUNS loads, default 9), beside the floor of
# reading the same file's lines and nothing else, with the process's peak
# memory.  The goal: well under 100 ms, that is at most half of it.
#
#   bench/zdt_load_bench.sh [BUILD_DIR] [N]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
lines="${2:-100000}"
runs="${ZDT_LOAD_RUNS:-9}"
cmake --build "$build" --target zdt_bench_load >/dev/null

IFS=$'\t' read -r n links bytes load floor before after < <("$build/bench/zdt_bench_load" "$lines" "$runs")
printf '%d lines, %d links, %d bytes: loaded in %.1f ms (median of %d), reading its lines alone %.1f ms\n' \
  "$n" "$links" "$bytes" "$load" "$runs" "$floor"
printf 'peak memory %d kB before the loads, %d kB after (the document shown and the one read beside it)\n' \
  "$before" "$after"
bench_summary "zdt load of a $n-line module" "$load ms, peak $((after / 1024)) MB" "100 ms" \
  "$(awk -v a="$load" 'BEGIN { printf "%.2f", a / 100 }')" 0.5
