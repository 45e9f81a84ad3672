#!/usr/bin/env bash
# Every benchmark of the kit in one run, each figure beside its peer (the
# floor or the standard tool it is held against) and their ratio, then a
# table of them all with the goals.  The scripts it runs also run alone.
#
#   bench/run_all.sh [BUILD_DIR]      (default: build, configured and built
#                                      here when needed)
#
# Figures are medians of paired runs of whole processes (bench/lib.sh,
# bench/bench_pair.py), the spread their quartiles; run on a quiet machine,
# since the load average at the start is shown for that reason.  Takes a few
# minutes; ZDK_BENCH_RUNS and ZDT_SEARCH_RUNS set the number of runs, and
# BENCH_CPUS (say "2,3") pins every timed process to those processors.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build}"
# The peers (cmark-gfm, pandoc, makeinfo, netpbm), installed when this runs
# as root; otherwise the rows of a missing one say so.
. "$root/cmake/packages.sh"
if [[ $(id -u) -eq 0 ]]; then (ensure_packages "${ZDK_BENCH_PACKAGES[@]}") || true; fi
cmake -S "$root" -B "$build" -G Ninja >/dev/null && cmake --build "$build" >/dev/null ||
  { echo "the build failed" >&2; exit 1; }
build="$(cd "$build" && pwd)"

BENCH_SUMMARY="$(mktemp)"
export BENCH_SUMMARY
trap 'rm -f "$BENCH_SUMMARY"' EXIT

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
section() { printf '\n== %s ==\n' "$1"; }
run() {  # title script args...
  local title="$1" status=0
  shift
  section "$title"
  "$@" || status=$?
  ((status == 0)) || echo "($(basename "$1") ended with status $status)"
}

run "zdk: building a book, against cp -r of the finished book; over the old book against fresh" "$here/zdk_bench.sh" "$build"
run "zdkindex: indexing a book, against wc -w over its module files" "$here/zdkindex_bench.sh" "$build"
run "zdk, zdkindex, zdkbook: cost per line from 1x to 16x (1,000,000 lines)" "$here/scaling_bench.sh" "$build"
if [[ -x "$here/zdkobj_bench.sh" ]]; then
  run "zdkobj: source text to object file, against its floor" "$here/zdkobj_bench.sh" "$build"
else
  section "zdkobj"
  echo "bench/zdkobj_bench.sh is missing: no figures for zdkobj"
  bench_summary "zdkobj" "(no benchmark)" - - -
fi
run "zdkbook: the Markdown path on a real documentation set" "$here/zdkbook_bench.sh" "$build"
run "zdt: the full scan against grep -l over the module files; the index searches" "$here/zdt_scan_bench.sh" "$build"
run "zdt: the book search on a terminal (tmux)" "$here/zdt_search_bench.sh" "$build"
run "zdtp: pictures to PNG, against netpbm's pcxtoppm" "$here/zdtp_bench.sh" "$build"
run "zdt: idle and a burst of keys" "$here/zdt_bench.sh" "$build"
run "zdt: loading a large module, against reading its lines" "$here/zdt_load_bench.sh" "$build"

section "Summary (ratio = figure / peer unless the row says otherwise; spread: its quartiles)"
printf '%-46s %-18s %-30s %7s %-15s %5s %4s\n' what figure peer ratio spread goal met
while IFS=$'\t' read -r what figure peer ratio goal spread; do
  printf '%-46s %-18s %-30s %7s %-15s %5s %4s\n' "$what" "$figure" "$peer" "$ratio" "$spread" "$goal" \
    "$(bench_meets "$ratio" "$goal")"
done < "$BENCH_SUMMARY"
