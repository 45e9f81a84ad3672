#!/usr/bin/env bash
# Times zdkobj on Markdown where the cost could grow faster than the input:
#   - 4,096 one-page files against the same text in one file (goal: at most
#     5 times as long: each source is looked at once, links across them are
#     found by path at once);
#   - 64,000 links in one paragraph, 200,000 uses of one reference, a table
#     of 2 MB (goal: each under 3 seconds);
#   - the peak memory of a 20 MB paragraph against its size (figure only).
#
#   bench/zdkobj_markdown_bench.sh [BUILD_DIR]      (default: build)
#
# Exits 1 when a goal is missed.  The files stay in BUILD_DIR/bench/markdown/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
build="$(cd "${1:-$here/../build}" && pwd)"
zdkobj="$build/bin/zdkobj"
[[ -x "$zdkobj" ]] || { echo "no $zdkobj: build it first" >&2; exit 1; }
dir="$build/bench/markdown"
rm -rf "$dir"
mkdir -p "$dir/many"
cd "$dir"
export LC_ALL=C

python3 - <<'PY'
import random
random.seed(7)
words = "the book kit builds a module of text with links to other pages and tables".split()
def page(i, n):
    nxt = (i + 1) % n
    return (f"# Page {i}\n\nSome text of page {i}: " + " ".join(random.choice(words) for _ in range(60)) +
            f" See [the next page](page{nxt:04}.md#page-{nxt}) and [this one](#page-{i}).\n\n"
            f"| a | b |\n|---|---|\n| {i} | [out](https://example.com/{i}) |\n")
n = 4096
one = []
for i in range(n):
    text = page(i, n)
    with open(f"many/page{i:04}.md", "w") as f:
        f.write(text)
    one.append(text.replace(f"page{(i + 1) % n:04}.md#", "#"))
with open("one.md", "w") as f:
    f.write("\n".join(one))
with open("links.md", "w") as f:
    f.write("# Top\n\n" + " ".join(f"[l{i}](#top)" for i in range(64000)) + "\n")
with open("refs.md", "w") as f:
    f.write("# Top\n\n" + " ".join(f"[r{i}][r]" for i in range(200000)) + "\n\n[r]: #top\n")
rows = []
size = 0
i = 0
while size < 2_000_000:
    row = f"| row {i} | " + " ".join(random.choice(words) for _ in range(8)) + f" | {i * 7} |\n"
    rows.append(row)
    size += len(row)
    i += 1
with open("table.md", "w") as f:
    f.write("# T\n\n| Name | What | Number |\n|---|---|--:|\n" + "".join(rows))
with open("line.md", "w") as f:
    f.write("# T\n\n" + " ".join(random.choice(words) for _ in range(4_000_000)) + "\n")
PY

runs="${ZDK_BENCH_RUNS:-5}"
best() {  # best wall microseconds of $runs runs of CMD...
  local best="" t i
  for ((i = 0; i < runs; i++)); do
    t=$(bench_time_us "$@")
    [[ -z "$best" || $t -lt $best ]] && best=$t
  done
  echo "$best"
}
many_us=$(best "$zdkobj" many/page*.md MANY.OBJ)
one_us=$(best "$zdkobj" one.md ONE.OBJ)
ratio=$(awk -v a="$many_us" -v b="$one_us" 'BEGIN { printf "%.2f", a / b }')
printf '%-34s %10s ms\n' "4,096 files" "$(bench_ms "$many_us")" "the same text in one file" "$(bench_ms "$one_us")"
echo "ratio: $ratio (goal at most 5)"
bench_summary "zdkobj, 4,096 Markdown files" "$(bench_ms "$many_us") ms" "$(bench_ms "$one_us") ms one file" "$ratio" 5
status=0
awk -v r="$ratio" 'BEGIN { exit !(r > 5) }' && status=1
for f in links refs table; do
  us=$(best "$zdkobj" "$f.md" "$f.OBJ")
  printf '%-34s %10s ms\n' "$f.md ($(stat -c %s "$f.md") bytes)" "$(bench_ms "$us")"
  secs=$(awk -v u="$us" 'BEGIN { printf "%.2f", u / 1e6 }')
  bench_summary "zdkobj, $f.md" "$(bench_ms "$us") ms" "3 s" "$(awk -v s="$secs" 'BEGIN { printf "%.2f", s / 3 }')" 1
  awk -v s="$secs" 'BEGIN { exit !(s > 3) }' && status=1
done
/usr/bin/time -v -o time.log "$zdkobj" line.md LINE.OBJ >/dev/null 2>&1 || true
kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' time.log)
bytes=$(stat -c %s line.md)
echo "one paragraph of $bytes bytes: peak $kb KB ($(awk -v k="$kb" -v b="$bytes" 'BEGIN { printf "%.1f", k * 1024 / b }') x its size)"
if ((status)); then echo "goal missed"; else echo "goals met"; fi
exit "$status"
