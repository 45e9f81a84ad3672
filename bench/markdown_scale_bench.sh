#!/usr/bin/env bash
# The Markdown path on real documentation (the Node.js API reference of
# this machine, /usr/share/doc/nodejs/api/*.md) as 1 x, and 4 x and 16 x of
# it (full copies in subdirectories c1/, c2/, ..., each linking within
# itself):
#   zdkobj against cmark-gfm with the same extensions rendering the same
#     files (--to commonmark), whole processes;
#   zdkobj from 1 x to 4 x and 16 x: time and peak memory (16 x holds more
#     than a book's 65,535 link targets: the conversion runs whole, then
#     says so and writes nothing);
#   zdkbook against reading the sources and copying the finished book.
# Against a peer: medians of paired runs on one monotonic clock, taking
# turns at going first; the scaling: medians of hyperfine runs (-N,
# warm-up).  Every command is pinned to the same CPU (BENCH_CPU, default
# the last one this process may use).
#   bench/markdown_scale_bench.sh [BIN_DIR [WORK_DIR]]
set -euo pipefail
bin="$(cd "${1:-build/bin}" && pwd)"
work="${2:-$(mktemp -d)}"
runs="${BENCH_RUNS:-10}"
api=/usr/share/doc/nodejs/api
for tool in hyperfine cmark-gfm python3; do
  command -v "$tool" >/dev/null || { echo "markdown_scale_bench: $tool is needed" >&2; exit 2; }
done
[[ -d "$api" ]] || { echo "markdown_scale_bench: $api is not there (apt-get install nodejs-doc)" >&2; exit 2; }
cpu="${BENCH_CPU:-$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')}"
pin=(taskset -c "$cpu")

mkdir -p "$work"
rm -rf "$work/s1" "$work/s4" "$work/s16"
mkdir -p "$work/s1"
cp "$api"/*.md "$work/s1/"
for n in 4 16; do
  for ((i = 1; i <= n; i++)); do mkdir -p "$work/s$n/c$i" && cp "$api"/*.md "$work/s$n/c$i/"; done
done

# median_ms JSON: the median of the first command's runs, in ms.
median_ms() { python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]["median"] * 1000))' "$1" "${2:-0}"; }
# paired RUNS PREPARE FIGURE PEER: pairs of runs (shell commands) on one
# monotonic clock, the two taking turns at going first, PREPARE untimed
# before each; prints "figure-ms peer-ms ratio", medians (the ratio is the
# median of the pairs' ratios).
paired() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
runs, prepare, figure, peer = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
def once(cmd):
    if prepare:
        subprocess.run(prepare, shell=True)
    t = time.monotonic_ns()
    subprocess.run(cmd, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.monotonic_ns() - t) / 1e6
once(figure); once(peer)  # warm-up
a, b = [], []
for i in range(runs):
    if i % 2 == 0:
        a.append(once(figure)); b.append(once(peer))
    else:
        b.append(once(peer)); a.append(once(figure))
print("%.1f %.1f %.2f" % (statistics.median(a), statistics.median(b), statistics.median(x / y for x, y in zip(a, b))))
PY
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# peak_kb CMD...: the peak resident memory of CMD, KB.
# (The 16 x conversion ends in an error, by design: its figure still counts.)
peak_kb() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1; }

cd "$work/s1"
files1=(*.md)
read -r zdkobj_ms cmark_ms cmark_ratio < <("${pin[@]}" bash -c "$(declare -f paired); paired $((2 * runs)) '' \
  'exec $bin/zdkobj ${files1[*]} $work/s1.OBJ' \
  'exec cmark-gfm -e table -e autolink -e strikethrough -e tasklist -e footnotes --to commonmark ${files1[*]}'")

declare -A ms kb bytes
for n in 1 4 16; do
  cd "$work/s$n"
  if ((n == 1)); then files=(*.md); else files=(*/*.md); fi
  "${pin[@]}" hyperfine -N -i -w 1 -r "$((n == 16 ? 3 : runs))" --export-json "$work/scale$n.json" \
    "$bin/zdkobj ${files[*]} $work/s$n.OBJ" >/dev/null 2>&1
  ms[$n]=$(median_ms "$work/scale$n.json")
  kb[$n]=$(peak_kb "${pin[@]}" "$bin/zdkobj" "${files[@]}" "$work/s$n.OBJ")
  bytes[$n]=$(cat "${files[@]}" | wc -c)
done
largest_kb=$(($(ls -S "$work/s1"/*.md | head -1 | xargs wc -c | awk '{print $1}') / 1024))
object1_kb=$(($(wc -c < "$work/s1.OBJ") / 1024))

cd "$work/s1"
rm -rf "$work/book"
"$bin/zdkbook" "${files1[@]}" -o "$work/book" >/dev/null 2>&1
read -r book_ms floor_ms book_ratio < <("${pin[@]}" bash -c "$(declare -f paired); paired $((2 * runs)) \
  'rm -rf $work/copy $work/book2' \
  'exec $bin/zdkbook ${files1[*]} -o $work/book2' \
  'cat ${files1[*]} > /dev/null && cp -r $work/book $work/copy'")
book_kb=$(peak_kb "${pin[@]}" "$bin/zdkbook" "${files1[@]}" -o "$work/book3")

echo "Markdown on the Node.js API reference ($(ls "$work/s1" | wc -l) files, ${bytes[1]} bytes), CPU $cpu, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %10s %10s %7s\n' figure ms peer-ms ratio
printf '%-44s %10s %10s %7s\n' "zdkobj 1x against cmark-gfm" "$zdkobj_ms" "$cmark_ms" "$cmark_ratio"
printf '%-44s %10s %10s %7s\n' "zdkbook 1x against cat + cp -r of the book" "$book_ms" "$floor_ms" "$book_ratio"
echo
printf '%-6s %12s %10s %12s %10s\n' set bytes ms "per 4x" "peak KB"
for n in 1 4 16; do
  per=""
  ((n > 1)) && per=$(ratio "${ms[$n]}" "${ms[$((n / 4))]}")
  printf '%-6s %12s %10s %12s %10s\n' "${n}x" "${bytes[$n]}" "${ms[$n]}" "$per" "${kb[$n]}"
done
echo "largest source ${largest_kb} KB, 1x object ${object1_kb} KB; zdkbook 1x peak ${book_kb} KB"
