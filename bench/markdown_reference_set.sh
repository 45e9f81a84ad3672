#!/usr/bin/env bash
# Makes a reference set of Markdown documentation in DIR (default
# ./md-reference): the README and other .md files of this machine's
# /usr/share/doc (decompressed, one per package, at most MAX of them), and a
# generated set that links across its files (with a few stale anchors) and
# holds wide tables, HTML tables, footnotes and long addresses.  Then:
#   zdkbook DIR/*.md -o book --warnings warnings.txt
#   bench/markdown_book_check.py book DIR/*.md
set -euo pipefail
dir="${1:-md-reference}"
max="${2:-48}"
mkdir -p "$dir"
n=0
while IFS= read -r f; do
  pkg=$(echo "$f" | cut -d/ -f5)
  base=$(basename "$f" .gz)
  out="$dir/doc-$pkg-${base%.*}.md"
  if [[ "$f" == *.gz ]]; then gzip -dc "$f" > "$out"; else cp "$f" "$out"; fi
  n=$((n + 1))
  ((n < max)) || break
done < <(find /usr/share/doc \( -iname '*.md' -o -iname '*.md.gz' -o -iname '*.markdown' \) -size +1k -size -200k |
         sort | awk -F/ '!seen[$5]++')

python3 - "$dir" <<'PY'
import os, sys
d = sys.argv[1]
N = 16
for i in range(N):
    nxt, prv = (i + 1) % N, (i - 1) % N
    lines = [f"# Generated chapter {i}", "",
             f"See [the next chapter](gen-{nxt:02}.md), [its table](gen-{nxt:02}.md#a-wide-table) and "
             f"[a stale place](gen-{prv:02}.md#gone-{i}) of [chapter {prv}](gen-{prv:02}.md#generated-chapter-{prv}).",
             "",
             f"A claim that needs a note[^c{i}] and one more[^d{i}], with [an address]"
             f"(https://example.org/docs/chapter/{i}/a/rather/long/address/that/does/not/fit/on/one/line/at/all.html).",
             "", "## A wide table", "",
             "| " + " | ".join(f"Column {c}" for c in range(12)) + " |",
             "|" + "---|" * 12]
    for r in range(6):
        lines.append("| " + " | ".join(f"cell {r}.{c} with words" if c % 3 == 0 else "\u2714" for c in range(12)) + " |")
    lines += ["", "## A table of links", "",
              "| Name | What it does |", "|---|---|"]
    for r in range(5):
        lines.append(f"| [`name{r}()`](#a-wide-table) | Does the thing number {r}, which takes a sentence or "
                     f"two to explain properly, with [a reference](https://example.com/ref/{i}/{r}). |")
    lines += ["", '<a id="html-part"></a>', "", "## An HTML part", "",
              "<table>", "  <thead><tr><th>Key</th><th>Meaning</th></tr></thead>", "  <tbody>"]
    for r in range(4):
        lines.append(f"  <tr><td><code>key{r}</code></td><td>Value {r} is 2<sup>{r + 30}</sup> "
                     f"<a href=\"#generated-chapter-{i}\">back</a><br>and a second line</td></tr>")
    lines += ["  </tbody>", "</table>", "", '<hr class="line"/>', "",
              "```", "x" * 100 + " and more code", "```", "",
              f"[^c{i}]: The note of chapter {i}.", f"[^d{i}]: Another note, [linked](https://example.com/n/{i}).", ""]
    with open(os.path.join(d, f"gen-{i:02}.md"), "w") as f:
        f.write("\n".join(lines))
PY
echo "$dir: $(ls "$dir"/*.md | wc -l) files"
