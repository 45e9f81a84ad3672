#!/usr/bin/env bash
# zdkbook on documentation in other formats: manual pages of our own (man(7)
# and mdoc(7), an alias by symbolic link, an empty page), the machine's real
# ls(1) and dircolors(1) read in the reader (SEE ALSO dircolors(1) is a link
# that opens it), a README.rst and an .org file through pandoc with a link
# between them, --from, and the messages when mandoc or pandoc is missing.
set -uo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdkbook-formats
bin="$ZDK_BIN_DIR"
cd "$tmp"
export TEMP="$tmp"
command -v mandoc > /dev/null || { echo "mandoc is not installed"; exit 1; }

mkdir -p man/man1
cat > man/man1/frob.1 <<'EOF'
.TH FROB 1 "May 2024" "frob 1.0" "User Commands"
.SH NAME
frob \- turn the knobs
.SH SYNOPSIS
.B frob
[\fB\-a\fR] \fIFILE\fR...
.SH DESCRIPTION
.B frob
turns every knob; see
.BR twiddle (1).
.SH "SEE ALSO"
.BR twiddle (1)
EOF
cat > man/man1/twiddle.1 <<'EOF'
.Dd May 1, 2024
.Dt TWIDDLE 1
.Os
.Sh NAME
.Nm twiddle
.Nd fiddle with things
.Sh SYNOPSIS
.Nm
.Op Fl v
.Ar thing
.Sh SEE ALSO
.Xr frob 1
EOF
ln -s frob.1 man/man1/knob.1
: > man/man1/empty.1

# --- our own pages -----------------------------------------------------------
out="$("$bin/zdkbook" man/man1/*.1 -o pages 2> err.txt)"; status=$?
[[ $status -eq 0 ]] || { cat err.txt; fail "zdkbook on manual pages exits $status"; }
grep -qx 'zdkbook: converted 4 sources: [0-9]* lines, 1 warning; 2 manual pages (1 alias, 1 left out)' <<< "$out" ||
  fail "the conversion line: $out"
grep -q '^zdkbook: pages/ZDT.TOC is ready: .* warnings\?; 2 manual pages (1 alias, 1 left out) (read it with' <<< "$out" ||
  fail "the summary: $out"
grep -qx 'man/man1/empty.1: warning: mandoc finds no text in it; left out' err.txt ||
  fail "no warning for the empty page: $(cat err.txt)"
export LC_ALL=C
head -c 20 pages/ZDT.TOC | grep -q $'^\033TManual pages' || fail "the title: $(head -c 30 pages/ZDT.TOC)"
for h in $'frob(1) \xc4 turn the knobs' $'twiddle(1) \xc4 fiddle with things' '  NAME' '  SYNOPSIS' '  SEE ALSO'; do
  grep -aq $'\026 '"$h" pages/ZDT.TOC || fail "no contents entry for $h"
done
for k in 'frob(1)' 'knob(1)' 'twiddle(1)'; do
  grep -aq $'\026'"$k " pages/ZDT.KYW || fail "no keyword $k: $(cat -v pages/ZDT.KYW)"
done
# Each page's SEE ALSO leads to the other's chapter.
frob=$(grep -a $'\026frob(1) ' pages/ZDT.KYW | grep -ao 'ZDT[0-9]*\.ZDX')
twiddle=$(grep -a $'\026twiddle(1) ' pages/ZDT.KYW | grep -ao 'ZDT[0-9]*\.ZDX')
grep -aq $'\021'"$twiddle"$',1\026twiddle(1)\020' "pages/$frob" || fail "frob(1) has no link to twiddle(1)"
grep -aq $'\021'"$frob"$',1\026frob(1)\020' "pages/$twiddle" || fail "twiddle(1) has no link to frob(1)"
# No line wider than the reader's window.
for f in pages/*.ZDX; do
  tr -d '\r' < "$f" | sed $'/^\033/d; s/\021[^\026]*\026//g' | awk -v f="$f" 'length($0) > 78 { print f": "$0; bad=1 } END { exit bad }' ||
    fail "a line wider than 78 columns"
done
export LC_ALL=C.UTF-8

# --- the machine's own ls(1) and dircolors(1) in the reader ---------------------
if [[ -f /usr/share/man/man1/ls.1.gz && -f /usr/share/man/man1/dircolors.1.gz ]]; then
  "$bin/zdkbook" /usr/share/man/man1/ls.1.gz /usr/share/man/man1/dircolors.1.gz -o lsbook > out.txt 2>&1 ||
    fail "zdkbook on ls and dircolors: $(cat out.txt)"
  new_session s 80 25 "LANG=C TEMP='$tmp' '$bin/zdt' lsbook ls"
  wait_for "list directory contents"
  [[ "$(title)" == *"ls(1)"*"list directory contents"* ]] || fail "zdt lsbook ls opens at '$(title)'"
  keys G
  wait_for "SEE ALSO"
  keys BTab
  sleep 0.3
  keys Enter
  wait_for "color setup for ls"
  [[ "$(title)" == *"dircolors(1)"* ]] || fail "SEE ALSO dircolors(1) opens '$(title)'"
  # Ctrl+C while mandoc formats the whole section (one SIGINT, as from the
  # terminal: timeout --foreground signals zdkbook alone): it is passed on, the run
  # stops with 128 + 2 and leaves nothing.
  timeout --foreground --preserve-status -s INT 1 "$bin/zdkbook" /usr/share/man/man1/*.gz -o big > out.txt 2> err.txt
  status=$?
  [[ $status -eq 130 ]] || fail "Ctrl+C during the pages: exit $status: $(cat err.txt)"
  grep -q 'stopped by signal 2; big/ is as it was before' err.txt || fail "Ctrl+C message: $(cat err.txt)"
  [[ ! -e big && ! -e big.zdkbook-tmp ]] || fail "Ctrl+C left $(ls -d big*)"
else
  echo "skipped: this machine has no ls.1.gz and dircolors.1.gz"
fi

# --- reStructuredText and Org through pandoc -------------------------------------
cat > README.rst <<'EOF'
The Widget
==========

Install it
----------

Read the `questions <notes.org#frequent-questions>`_ first.
EOF
cat > notes.org <<'EOF'
* Notes
** Frequent questions
Why? See [[file:README.rst][the README]].
EOF
if command -v pandoc > /dev/null; then
  out="$("$bin/zdkbook" README.rst notes.org -o docs 2> err.txt)" || { cat err.txt; fail "zdkbook on .rst and .org: $out"; }
  grep -q '2 sources converted by pandoc' <<< "$out" || fail "the conversion line: $out"
  for h in 'The Widget' 'Install it' 'Notes' 'Frequent questions'; do
    grep -aq $'\026 *'"$h" docs/ZDT.TOC || fail "no contents entry for $h: $(cat -v docs/ZDT.TOC)"
  done
  ! grep -aq 'Unknown.Fil' docs/*.ZDX || fail "a link between the files did not resolve"
  grep -aq $'\026questions\020' docs/*.ZDX || fail "no link to the questions"
  # HTML headings reached by their ids from another file.
  printf '<h1 id="top">Guide</h1><h2 id="sec-install">Installing it</h2><p>See <a href="b.html#faq-1">the faq</a>.</p>' > a.html
  printf '<h1>B</h1><h2 id="faq-1">Why?</h2><p>Back to <a href="a.html#sec-install">installing</a>.</p>' > b.html
  "$bin/zdkbook" a.html b.html -o html > out.txt 2>&1 || fail "HTML with ids: $(cat out.txt)"
  grep -aq $'\021ZDT00002.ZDX,2\026the faq\020' html/ZDT00001.ZDX || fail "a.html has no link to b.html#faq-1"
  grep -aq $'\021ZDT00001.ZDX,2\026installing\020' html/ZDT00002.ZDX || fail "b.html has no link to a.html#sec-install"
  # An EPUB (made here by pandoc) and a LaTeX file: the chapters and the
  # links between them; a picture inside the EPUB keeps its text.
  printf '# Chapter one\n\n![the picture](pic.png)\n\n# Chapter two\n\nSee [one](#chapter-one).\n' > e.md
  printf 'PNG' > pic.png
  pandoc e.md --metadata title=E -o e.epub 2> /dev/null || fail "pandoc cannot write an EPUB"
  printf '\\documentclass{article}\\begin{document}\\section{Intro}Hello.\\end{document}\n' > t.tex
  "$bin/zdkbook" e.epub t.tex -o epub > out.txt 2>&1 || fail "EPUB and LaTeX: $(cat out.txt)"
  for h in 'Chapter one' 'Chapter two' 'Intro'; do
    grep -aq $'\026 *'"$h" epub/ZDT.TOC || fail "no contents entry for $h"
  done
  grep -aq $'\026one\020' epub/*.ZDX && grep -aq 'the picture' epub/*.ZDX || fail "the EPUB's link or picture text"
  # gzip'd, as Debian keeps its documentation: the other file's link still
  # names it without ".gz".
  gzip -k README.rst
  "$bin/zdkbook" README.rst.gz notes.org -o gzdocs > out.txt 2>&1 || fail "README.rst.gz: $(cat out.txt)"
  grep -aq $'\026 *Install it' gzdocs/ZDT.TOC || fail "README.rst.gz was not read"
  ! grep -aq 'Unknown.Fil' gzdocs/*.ZDX || fail "a link to README.rst did not reach README.rst.gz"
  # Debian's own, when this machine has them.
  for f in /usr/share/doc/libjansson4/README.rst /usr/share/doc/libdata-dpath-perl/todo.org; do
    [[ -f $f ]] || continue
    "$bin/zdkbook" "$f" -o debian > out.txt 2>&1 || fail "$f: $(cat out.txt)"
    (( $(grep -ac $'^\021' debian/ZDT.TOC) >= 2 )) || fail "$f: its headings are not in the contents"
  done
  # A text file is read as another format only when --from says so.
  cp README.rst readme.txt
  "$bin/zdkbook" --from rst readme.txt -o fromrst > out.txt 2>&1 || fail "--from rst: $(cat out.txt)"
  grep -aq $'\026 *Install it' fromrst/ZDT.TOC || fail "--from rst did not read the file as reStructuredText"
else
  echo "skipped: pandoc is not installed"
fi
"$bin/zdkbook" --from 'r s t' README.rst -o x 2> err.txt && fail "--from 'r s t' accepted"
grep -q 'takes a format name' err.txt || fail "--from message: $(cat err.txt)"

# --- without the helper programs --------------------------------------------------
PATH=/nonexistent "$bin/zdkbook" README.rst -o nopandoc 2> err.txt && fail "a book without pandoc"
grep -qx 'zdkbook: README.rst is read through pandoc, which is not installed (Debian package: pandoc)' err.txt ||
  fail "no pandoc message: $(cat err.txt)"
PATH=/nonexistent "$bin/zdkbook" man/man1/frob.1 -o nomandoc 2> err.txt && fail "a book without mandoc"
grep -qx 'zdkbook: manual pages are read with mandoc, which is not installed (Debian package: mandoc)' err.txt ||
  fail "no mandoc message: $(cat err.txt)"
[[ ! -e nopandoc && ! -e nomandoc && ! -e nomandoc.zdkbook-tmp ]] || fail "a failed run left files"
echo "zdkbook formats: ok"
