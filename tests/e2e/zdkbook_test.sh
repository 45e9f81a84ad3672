#!/usr/bin/env bash
# zdkbook as a user runs it: a documentation folder of three Markdown files
# (a table, a PNG picture, links across the files, a line in Japanese and an
# emoji) made into a book in one command, checked file by file; the exit
# status; a failed run leaves the book that was there; a run on a terminal
# ends by itself.
set -uo pipefail
export LC_ALL=C.UTF-8
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
sock="zdkbook-e2e-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work"
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p docs/img
"$bin/zdkpcx" kit.pcx && "$bin/zdtp" --png docs/img/screen.png kit.pcx || fail "no PNG to start from"
cat > docs/intro.md <<'EOF'
---
title: The Widget Manual
about: How to install and use the widget.
---
# Introduction

The widget sorts **parcels** by size. See [the options](usage.md#command-options)
and the [questions](faq.md).

![The main screen](img/screen.png)

| Size  | Tray |
|-------|-----:|
| small |    1 |
| large |   12 |

日本語のテキスト and a party 🎉.

<!-- keywords: parcels, trays -->
EOF
cat > docs/usage.md <<'EOF'
# Usage

## Command options

- `--fast` sorts quickly
- `--quiet` says nothing

```
widget --fast parcels.txt
```

Back to the [introduction](intro.md#introduction).
EOF
cat > docs/faq.md <<'EOF'
# Questions

## Why is it slow?

Read about [the options](usage.md#command-options) and [the screen](img/screen.png).
EOF

# --- a book from nothing -------------------------------------------------
out="$("$bin/zdkbook" docs/*.md -o book 2> err.txt)"; status=$?
[[ $status -eq 0 ]] || { cat err.txt; fail "zdkbook exits $status"; }
printf '%s\n' "$out" | grep -q '^zdkbook: converted 3 sources: [0-9]* lines, 1 picture, 2 warnings$' ||
  fail "no conversion step: $out"
printf '%s\n' "$out" | grep -q '^zdkbook: built the book: ' || fail "no build step: $out"
printf '%s\n' "$out" | grep -q '^zdkbook: indexed [0-9]* words$' || fail "no index step: $out"
summary=$(printf '%s\n' "$out" | tail -1)
[[ $summary =~ ^zdkbook:\ book/ZDT.TOC\ is\ ready:\ ([0-9]+)\ modules,\ ([0-9]+)\ keywords,\ ([0-9]+)\ words,\ 2\ warnings ]] ||
  fail "summary: $summary"
(( BASH_REMATCH[1] >= 3 && BASH_REMATCH[2] == 2 && BASH_REMATCH[3] > 30 )) || fail "counts: $summary"
grep -qx 'docs/intro.md:17:1: warning: 8 characters (日本語のテキスト) have no code page 437 form and show as ?' err.txt ||
  { cat err.txt; fail "the Japanese line is not warned about at its place"; }
grep -qx 'docs/intro.md:17:22: warning: the character 🎉 has no code page 437 form and shows as ?' err.txt ||
  { cat err.txt; fail "the emoji is not warned about at its place"; }
[[ ! -e book.zdkbook-tmp ]] || fail "the temporary directory stayed"

export LC_ALL=C
# The contents: the front matter's title, every heading of the three files.
head -c 20 book/ZDT.TOC | grep -q $'^\033TThe Widget Manual' || fail "title: $(head -c 40 book/ZDT.TOC | od -c | head -2)"
for h in Introduction Usage 'Command options' Questions 'Why is it slow?'; do
  grep -q $'\026 *'"$h" book/ZDT.TOC || fail "no contents entry for $h"
done
grep -aq $'^\033A How to install and use the widget.\r$' book/ZDT.TOC || fail "no About line"
# Every link leads to a file of the book, at a line it has.
links=$(cat book/*.ZDX book/ZDT.TOC book/ZDT.KYW | grep -ao $'\021[^\026]*\026' | tr -d $'\021\026' | sort -u)
[[ -n $links ]] || fail "no links"
while IFS=, read -r file line; do
  [[ $file != Unknown.Fil ]] || fail "an unresolved link"
  [[ -f book/$file ]] || fail "a link to $file, which the book lacks"
  if [[ $file == *.ZDX || $file == *.TOC ]]; then
    shown=$(tr -d '\r' < "book/$file" | grep -avc $'^\033')
    (( line >= 1 && line <= shown )) || fail "a link to line $line of $file, which has $shown"
  fi
done <<< "$links"
# The cross-file links and the picture link are among them.
grep -aq $'\021SCREEN.PCX,1\026The main screen\020' book/*.ZDX || fail "no picture link"
grep -aq $'\021SCREEN.PCX,1\026the screen\020' book/*.ZDX || fail "no picture link from the other file"
grep -aq $'\026the options\020' book/*.ZDX || fail "no link to the options"
# The table in box lines, the picture a PCX file the viewer shows.
grep -aq $'\xb3 large \xb3   12 \xb3' book/*.ZDX || fail "no table row"
"$bin/zdtp" --png shown.png book/SCREEN.PCX || fail "zdtp cannot show the picture"
[[ $(od -An -tx1 -j16 -N8 shown.png | tr -d ' \n') == 00000280000001e0 ]] || fail "the picture is not 640 x 480"
# The word index holds the text's words; the keyword index the comment's.
for w in PARCELS WIDGET QUICKLY OPTIONS; do
  grep -aq "$w " book/ZDT.IDX || fail "the word index lacks $w"
done
grep -aq $'\026parcels' book/ZDT.KYW && grep -aq $'\026trays' book/ZDT.KYW || fail "keywords missing"
grep -qx '>book/' <(head -1 book/PACKING.LST | tr -d '\r') || fail "the packing list names $(head -1 book/PACKING.LST)"
for f in zdt zdtp ZDT.HLP ZDTPOP.HLP ZDT.CFG ZDT.IDX; do [[ -e book/$f ]] || fail "book/$f missing"; done

# --- a failed run leaves the book as it was ------------------------------
( cd book && md5sum * ) > before.md5
printf '# Broken\n\nSee [nothing](#nowhere).\n' > broken.md
"$bin/zdkbook" broken.md -o book --strict > out.txt 2> err.txt; status=$?  # a broken link is an error only then
[[ $status -eq 1 ]] || fail "a source with an error exits $status"
grep -qx 'broken.md:3:5: error: no heading in broken.md has the anchor "#nowhere"' err.txt || { cat err.txt; fail "error text"; }
grep -q 'book/ is as it was before' err.txt || fail "no word that the book is kept"
( cd book && md5sum -c --quiet ../before.md5 ) || fail "the failed run changed the book"
[[ ! -e book.zdkbook-tmp ]] || fail "the temporary directory stayed after a failure"
# The same when a program fails: a builder that stops with an error.
mkdir -p fake
for p in zdk zdkindex; do cp "$bin/$p" fake/; done
cp "$bin/zdkbook" "$bin/zdt" "$bin/zdtp" "$bin/ZDT.HLP" "$bin/ZDTPOP.HLP" fake/
printf '#!/bin/sh\necho "Error: the disk is on fire"\nexit 1\n' > fake/zdkindex
"fake/zdkbook" docs/*.md -o book > out.txt 2> err.txt; status=$?
[[ $status -eq 1 ]] || fail "a failing index builder gives exit $status"
grep -q 'zdkindex failed (exit status 1)' err.txt && grep -q 'the disk is on fire' err.txt || { cat err.txt; fail "failure text"; }
( cd book && md5sum -c --quiet ../before.md5 ) || fail "a failed build changed the book"

# --- a smaller book replaces a bigger one --------------------------------
"$bin/zdkbook" docs/faq.md -o book > out.txt 2>&1 || fail "rebuild: $(cat out.txt)"
[[ ! -e book/ZDT00003.ZDX && ! -e book/ZDT00002.ZDX ]] || fail "the old book's files stayed: $(ls book)"
grep -q $'\026 *Questions' book/ZDT.TOC && ! grep -q Introduction book/ZDT.TOC || fail "the contents are the old ones"

# --- through a link, with a trailing slash: the user's own files stay -----
mkdir -p shelf/real/drafts
ln -s shelf/real linked
echo "my notes" > shelf/real/NOTES.txt
echo "# Draft" > shelf/real/drafts/one.md
"$bin/zdkbook" docs/*.md -o linked/ > out.txt 2>&1 || fail "through a link: $(cat out.txt)"
"$bin/zdkbook" docs/faq.md -o linked/ > out.txt 2>&1 || fail "again through a link: $(cat out.txt)"
[[ -L linked && -f shelf/real/ZDT.TOC && ! -e shelf/real/ZDT00003.ZDX ]] || fail "the linked book: $(ls -l linked shelf/real)"
[[ $(cat shelf/real/NOTES.txt) == "my notes" && -f shelf/real/drafts/one.md ]] || fail "the user's files went: $(ls shelf/real)"
[[ ! -e shelf/real.zdkbook-tmp && ! -e linked.zdkbook-tmp ]] || fail "a work directory stayed"

# --- refusals -------------------------------------------------------------
"$bin/zdkbook" docs/*.md -o book --width 79 2> err.txt && fail "--width 79 accepted"
grep -q 'reader shows 78 columns' err.txt || fail "--width message: $(cat err.txt)"
"$bin/zdkbook" docs/*.md 2> /dev/null && fail "no -o accepted"
touch plain.txt
"$bin/zdkbook" docs/faq.md -o plain.txt 2> err.txt && fail "a file as the book directory"
grep -q 'plain.txt is a file, not a directory' err.txt || fail "file message: $(cat err.txt)"
mkdir in-the-way.zdkbook-tmp && echo "someone's" > in-the-way.zdkbook-tmp/file
"$bin/zdkbook" docs/faq.md -o in-the-way 2> err.txt && fail "ran over a temporary directory in the way"
grep -q 'is in the way' err.txt || fail "in-the-way message: $(cat err.txt)"
[[ -f in-the-way.zdkbook-tmp/file ]] || fail "a directory in the way was touched"
# A new directory, parents and all.
"$bin/zdkbook" docs/faq.md -o new/deep/book > /dev/null 2>&1 || fail "could not make new/deep/book"
[[ -f new/deep/book/ZDT.TOC ]] || fail "new/deep/book/ZDT.TOC missing"

# --- on a terminal: no key is waited for ---------------------------------
if command -v tmux > /dev/null; then
  tmux -L "$sock" new-session -d -x 80 -y 25 -s s \
    "'$bin/zdkbook' docs/intro.md docs/usage.md docs/faq.md -o tbook; echo EXIT=\$? > marker; sleep 30"
  for _ in $(seq 200); do [[ -s marker ]] && break; sleep 0.1; done
  [[ $(cat marker 2> /dev/null) == EXIT=0 ]] || fail "on a terminal zdkbook did not end by itself: $(tmux -L "$sock" capture-pane -p -t s)"
  tmux -L "$sock" capture-pane -p -t s | grep -q 'zdkbook: tbook/ZDT.TOC is ready' || fail "the summary is not on the screen"
fi
echo "zdkbook: ok"
