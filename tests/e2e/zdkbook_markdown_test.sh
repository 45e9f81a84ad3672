#!/usr/bin/env bash
# Markdown as people write it, made into a book by zdkbook: a stale anchor is
# a warning with its place and the nearest anchor (an error with --strict);
# a wide table, an HTML table, footnotes, a long address and a wide code line
# all fit the reader's 78 columns, no markup shows, nothing is lost; every
# warning goes to --warnings FILE; 30,000 nested quotes are an error with
# their place; running out of memory is a message, not an abort.
set -uo pipefail
export LC_ALL=C.UTF-8
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work"
fail() { echo "FAIL: $*"; exit 1; }

mkdir docs
cat > docs/api.md <<'EOF'
# The API

<a id="old-start"></a>

## Starting

Call [start](#starting) or [the old one](#starting_1), then read
[the guide](guide.md#setup) and its [promisified version](https://example.org/docs/util.html#util_promisify_original)ed
form. A claim[^1].

| Function | Chrome | Firefox | Safari | Edge | Opera | Node | Deno | Bun | Notes |
|---|---|---|---|---|---|---|---|---|---|
| `start()` | ✔ | ✔ | ✓ | ✔ | ✔ | ✔ | ✔ | ✔ | starts everything that was set up before, in order |

<table>
<tr><th>Option</th><th>Meaning</th></tr>
<tr><td><code>fast</code></td><td>Goes 2<sup>32</sup> times faster<br>than before.</td></tr>
</table>

```
a_very_long_line_of_code(with, many, arguments, that, go, on, and, on, past, the, window);
```

[^1]: The note, which says why.
EOF
cat > docs/guide.md <<'EOF'
# The guide

## Setup

Back to [the start](api.md#old-start).
EOF

"$bin/zdkbook" docs/api.md docs/guide.md -o book --warnings warnings.txt > out.txt 2> err.txt ||
  { cat out.txt err.txt; fail "a stale anchor stops the book"; }
grep -qx 'docs/api.md:7:28: warning: no heading in docs/api.md has the anchor "#starting_1"; did you mean "#starting"? (the book shows the link'"'"'s text alone)' err.txt ||
  { cat err.txt; fail "the stale anchor's warning"; }
grep -qF 'docs/api.md:7:28: warning: no heading' warnings.txt || fail "the warnings file lacks the stale anchor"
[[ $(wc -l < warnings.txt) -eq $(grep -c ': warning: ' err.txt) ]] || fail "the warnings file and standard error differ"

# What the reader shows: the modules without their link targets.
python3 - book <<'PY' > shown.txt || fail "a line of the book is wider than 78"
import glob, re, sys
for name in sorted(glob.glob(sys.argv[1] + "/*.ZDX")):
    for raw in open(name, "rb").read().split(b"\r\n"):
        if raw.startswith(b"\x1b"):
            continue
        raw = re.sub(rb"\x11[^\x16\x10]*\x16", b"\x11", raw).lstrip(b"\x18")
        line = raw.decode("cp437").replace("\x11", "\u25c4").replace("\x10", "\u25ba")
        if len(line) > 78:
            sys.exit("too wide: " + line)
        print(line)
PY
grep -q '<\|\[^' shown.txt && { grep '<\|\[^' shown.txt; fail "markup shows in the book"; }
for text in 'Call ◄start► or the old one,' 'versioned\[1\] form' 'Safari: √' 'Notes: starts everything' \
  'Goes 2^32 times faster' 'than before' '\[2\] The note, which says why' 'https://example.org/docs/' \
  'the, window);' 'fast'; do
  grep -q -- "$text" shown.txt || { cat shown.txt; fail "the book lacks \"$text\""; }
done
grep -q 'A claim◄\[' shown.txt || fail "the footnote is no link"

# --strict: the stale anchor is an error, and the book stays as it was.
( cd book && md5sum * ) > before.md5
"$bin/zdkbook" docs/api.md docs/guide.md -o book --strict > out.txt 2> err.txt && fail "--strict made a book"
grep -q 'docs/api.md:7:28: error: no heading in docs/api.md has the anchor "#starting_1"' err.txt ||
  { cat err.txt; fail "the strict error"; }
( cd book && md5sum -c --quiet ../before.md5 ) || fail "the failed run changed the book"

# Nesting beyond 200 is an error at its place, whatever the depth.
head -c 30000 /dev/zero | tr '\0' '>' > deep.md
echo ' deep' >> deep.md
"$bin/zdkobj" deep.md DEEP.OBJ > out.txt 2> err.txt; status=$?
[[ $status -eq 1 ]] || fail "30,000 nested quotes exit $status"
grep -qx 'deep.md:1:201: error: the blocks are nested more than 200 deep' err.txt || { cat err.txt; fail "nesting error"; }
[[ ! -e DEEP.OBJ && ! -e DEEP.OBJ.new~ ]] || fail "a file was left behind"

# Out of memory: a message and exit 1.  (AddressSanitizer needs more address
# space than any such limit leaves: not under it.)
if grep -qs "ZDK_SANITIZE:BOOL=ON" "${ZDK_BUILD_DIR:-}/CMakeCache.txt" || ldd "$bin/zdkobj" 2>/dev/null | grep -q libasan; then
  echo "ok (no memory limit under AddressSanitizer)"
  exit 0
fi
python3 -c "print('# T\n\n' + 'word ' * 4000000)" > big.md
( ulimit -v 200000; "$bin/zdkobj" big.md BIG.OBJ ) > out.txt 2> err.txt; status=$?
[[ $status -eq 1 ]] || { cat err.txt; fail "out of memory exits $status"; }
grep -q 'not enough memory' err.txt || { cat err.txt; fail "no word of the memory"; }
echo "ok"
