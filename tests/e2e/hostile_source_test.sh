#!/usr/bin/env bash
# Sources, object files and books received from someone else, with the real
# programs: nothing they hold may command the user's terminal, and nothing of
# the user's own may be copied into the book or its word index.
#   - every message of zdkobj, zdkbook, zdk and zdkindex that quotes an
#     escape sequence (window title, OSC 52 clipboard, clear screen), a C1
#     control or malformed UTF-8 shows it escaped or as its glyph;
#   - a source that is a link out of its directory, an #INCLUDE of
#     ../secret.txt, /etc/passwd or a link, a picture outside the sources'
#     directories: an error naming the file, unless --allow names its
#     directory;
#   - zdk warns of each #INCLUDE file outside the object file's directory;
#   - zdkindex skips, with a warning, module-list lines that lead out of the
#     book's directory, and a module that fails while it is read;
#   - zdk and zdkindex use no work directory that others can write to or
#     another user owns (a sticky one such as /tmp serves, since their work
#     files are made exclusively under names of their own): /tmp serves,
#     with a warning.
set -uo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work" Temp="$work"
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }
# raw FILE: true when FILE holds what a terminal would obey: a control byte
# other than LF, DEL, a C1 control as UTF-8, or malformed UTF-8 (a lone C1
# byte among it).
# The programs' own beeps (BEL) are left out.
raw() {
  tr -d '\a' < "$1" > raw.check
  grep -aqP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]' raw.check || ! iconv -f UTF-8 -t UTF-8 raw.check > /dev/null 2>&1
}

# --- Escape sequences in the sources reach no terminal.
mkdir src
printf '# Start\n\nSee [x](#a\033]0;OWNED\007b) and [y](o\033]52;c;aGk=\007.md) \302\2332J \377.\n\033[2J\033[8m\n' \
  > src/book.md
"$bin/zdkobj" --strict src/book.md BOOK.OBJ > obj.out 2> obj.err; status=$?
check '[[ $status -eq 1 ]]' "zdkobj of a source with an unknown anchor: status $status"
check '! raw obj.err && ! raw obj.out' "zdkobj wrote a raw control byte: $(cat -v obj.err)"
check 'grep -qF "no heading in src/book.md has the anchor \"#a\\x1B]0;OWNED\\x07b\"" obj.err' \
  "zdkobj's message does not show the anchor escaped: $(cat -v obj.err)"
check 'grep -qF "\\u009B" obj.err' "the C1 control is not shown escaped: $(cat -v obj.err)"
"$bin/zdkbook" --strict src/book.md -o book > book.out 2> book.err; status=$?
check '[[ $status -eq 1 && ! -e book ]]' "zdkbook of the same source: status $status"
check '! raw book.err && ! raw book.out' "zdkbook wrote a raw control byte: $(cat -v book.err)"

# --- Files from outside the sources' directories are refused.
printf 'the user'"'"'s secret\n' > secret.txt
mkdir -p home elsewhere
printf 'alias ls=ls\n' > home/.bashrc
printf '= Home\nhome words\n' > elsewhere/guide.txt
printf '# Notes\n\nOwn text.\n' > src/notes.md
ln -s "$work/home/.bashrc" src/linked.md
cases=(
  "#INCLUDE ../secret.txt|../secret.txt"
  "#INCLUDE $work/secret.txt|$work/secret.txt"
  "#INCLUDE inside/../../home/.bashrc|inside/../../home/.bashrc"
)
for c in "${cases[@]}"; do
  line="${c%%|*}" named="${c#*|}"
  printf '= One\ntext\n%s\n' "$line" > src/inc.txt
  rm -rf book
  "$bin/zdkbook" src/inc.txt -o book > out 2> err; status=$?
  check '[[ $status -eq 1 && ! -e book ]]' "zdkbook with '$line': status $status, $(ls book 2>/dev/null)"
  check 'grep -qF "error: the file $named is refused: it leads to " err' "zdkbook with '$line': $(cat err)"
  "$bin/zdkobj" src/inc.txt INC.OBJ > out 2> err; status=$?
  check '[[ $status -eq 1 && ! -e INC.OBJ ]]' "zdkobj with '$line': status $status"
done
ln -s ../secret.txt src/SECRET.TXT
printf '= One\ntext\n#INCLUDE SECRET.TXT\n' > src/inc.txt
"$bin/zdkbook" src/inc.txt -o book > out 2> err; status=$?
check '[[ $status -eq 1 ]] && grep -qF "the file SECRET.TXT is refused: it leads to $(realpath secret.txt)," err' \
  "an #INCLUDE through a link out of the source's directory: status $status, $(cat err)"
# A Markdown source that is itself a link out, and a picture outside.
"$bin/zdkbook" src/notes.md src/linked.md -o book > out 2> err; status=$?
check '[[ $status -eq 1 && ! -e book ]] && grep -qF "refused src/linked.md: it leads to $(realpath home/.bashrc)," err' \
  "a source that links out: status $status, $(cat err)"
"$bin/zdkpcx" elsewhere/PIC.PCX
printf '# Pictures\n\n![p](../elsewhere/PIC.PCX)\n' > src/pic.md
"$bin/zdkbook" src/pic.md -o book > out 2> err; status=$?
check '[[ $status -eq 1 ]] && grep -qF "the file ../elsewhere/PIC.PCX is refused" err' \
  "a picture outside the sources' directories: status $status, $(cat err)"
# --allow names the directory: the same sources make a book.
"$bin/zdkbook" --allow elsewhere src/pic.md -o book > out 2> err; status=$?
check '[[ $status -eq 0 && -f book/PIC.PCX ]]' "--allow elsewhere: status $status, $(cat err)"
rm -rf book
"$bin/zdkbook" src/notes.md src/linked.md --allow=home -o book > out 2> err; status=$?
check '[[ $status -eq 0 ]] && grep -aq "alias" book/*.ZDX' "--allow=home for the linked source: status $status, $(cat err)"
# Sources in two directories may take files from both.
rm -rf book
printf '= Two\n#INCLUDE ../elsewhere/guide.txt\n' > src/two.txt
"$bin/zdkbook" src/two.txt elsewhere/guide.txt -o book > out 2> err; status=$?
check '[[ $status -eq 0 && -f book/GUIDE.TXT ]]' "an include from another source's directory: status $status, $(cat err)"

# --- zdk warns of each #INCLUDE outside the object file's directory, and
# copies it as it always did; its messages show control bytes as glyphs.
mkdir obj objbook
printf '= One\ntext\n#INCLUDE PIC.PCX\n' > obj/inner.txt
cp elsewhere/PIC.PCX obj/
(cd obj && "$bin/zdkobj" inner.txt INNER.OBJ > /dev/null) || check false "zdkobj of obj/inner.txt"
printf '%s\r\n' INNER.OBJ ../objbook "" 1 "" > obj/INNER.CMD
out="$(cd obj && "$bin/zdk" INNER.CMD 2>&1)"; status=$?
check '[[ $status -eq 0 && $out != *"outside the object file"* ]]' "zdk with its #INCLUDE beside the object: $out"
bs_name="$(printf 'B\010\010\010\007\033]0;T\007.TXT')"
printf 'x' > "$bs_name"
# zdk takes #INCLUDE files from its working directory, here outside obj/.
printf '= One\ntext\n#INCLUDE secret.txt\n#INCLUDE %s\n' "$bs_name" > obj/outer.txt
"$bin/zdkobj" --allow . obj/outer.txt obj/OUTER.OBJ > /dev/null || check false "zdkobj --allow ."
printf '%s\r\n' obj/OUTER.OBJ objbook "" 1 "" > OUTER.CMD
"$bin/zdk" OUTER.CMD > zdk.out 2>&1; status=$?
check '[[ $status -eq 0 ]] && grep -qxF "zdk: Warning: #INCLUDE file outside the object file'"'"'s directory: $(realpath secret.txt)" zdk.out' \
  "zdk with an #INCLUDE outside the object file's directory: status $status, $(tail -5 zdk.out)"
check 'cmp -s secret.txt objbook/SECRET.TXT' "zdk did not copy the file outside as before"

# --- zdkindex: module-list lines out of the book, a module that cannot be
# read, and names with control bytes.
mkdir -p ib
printf 'book words\r\n' > ib/A.ZDX
printf 'esc words\r\n' > "ib/$bs_name"
ln -s ../secret.txt ib/L.ZDX
printf '%-72s\r\n' A.ZDX ../secret.txt L.ZDX "$work/home/.bashrc" "$bs_name" > ib/ZDT.MFL
"$bin/zdkindex" ib/ZDT.MFL < /dev/null > ix.out 2>&1; status=$?
check '[[ $status -eq 0 ]]' "zdkindex with lines out of the book: status $status, $(tail -3 ix.out)"
check '[[ $(grep -c "Warning: module file outside the book'"'"'s directory, not indexed" ix.out) -eq 3 ]]' \
  "zdkindex did not warn of each line out of the book: $(cat ix.out)"
check '! grep -aqi "secret\|alias" ib/ZDT.IDX && grep -aq "ESC " ib/ZDT.IDX' "the index holds the wrong words"
check '! raw ix.out' "zdkindex wrote a raw control byte: $(cat -v ix.out)"
check '! raw zdk.out' "zdk wrote a raw control byte: $(cat -v zdk.out)"
# A module that fails while it is read (an I/O error, as /proc/self/mem
# gives) is a file that cannot be read, not the end of the run.
if unshare -m true 2>/dev/null; then
  : > ib/M.ZDX
  printf '%-72s\r\n' A.ZDX M.ZDX > ib/ZDT.MFL
  unshare -m bash -c 'mount --bind /proc/$$/mem ib/M.ZDX && exec "$0" ib/ZDT.MFL' "$bin/zdkindex" \
    < /dev/null > eio.out 2>&1; status=$?
  check '[[ $status -eq 0 ]] && grep -q "^^   Warning: module file cannot be read" eio.out' \
    "zdkindex on a module that reads as EIO: status $status, $(tail -4 eio.out)"
else
  echo "SKIP: no mount namespace for the unreadable module"
fi

# --- Work directories others can write to, or another user's.
mkdir shared sticky
chmod 0777 shared
chmod 1777 sticky
shared_dirs=("$work/shared")
if [[ $(id -u) -eq 0 ]]; then
  mkdir theirs
  chown 65534:65534 theirs
  ln -s "$work/theirs" to-theirs
  shared_dirs+=("$work/to-theirs")
fi
for dir in "${shared_dirs[@]}"; do
  rm -rf objbook && mkdir objbook
  Temp="$dir" "$bin/zdk" OUTER.CMD > zdk.out 2>&1; status=$?
  check '[[ $status -eq 0 && -f objbook/ZDT.TOC ]] && grep -qF "Warning: work directory $dir/ not used (" zdk.out' \
    "zdk with Temp=$dir: status $status, $(head -12 zdk.out)"
  check '[[ -z "$(ls -A "$dir")" ]]' "zdk wrote into $dir: $(ls -A "$dir")"
  printf '%-72s\r\n' A.ZDX > ib/ZDT.MFL
  TEMP="$dir" "$bin/zdkindex" ib/ZDT.MFL < /dev/null > ix.out 2>&1; status=$?
  check '[[ $status -eq 0 ]] && grep -qF "Warning: TEMP directory $dir not used (" ix.out' \
    "zdkindex with TEMP=$dir: status $status, $(head -12 ix.out)"
  check '[[ -z "$(ls -A "$dir")" ]]' "zdkindex wrote into $dir: $(ls -A "$dir")"
done
# A sticky directory of one's own, as /tmp is, takes the work files.
rm -rf objbook && mkdir objbook
Temp="$work/sticky" "$bin/zdk" OUTER.CMD > zdk.out 2>&1; status=$?
check '[[ $status -eq 0 && -f objbook/ZDT.TOC ]] && ! grep -q "not used" zdk.out' \
  "zdk with a sticky Temp: status $status, $(head -12 zdk.out)"
TEMP="$work/sticky" "$bin/zdkindex" ib/ZDT.MFL < /dev/null > ix.out 2>&1; status=$?
check '[[ $status -eq 0 ]] && ! grep -q "not used" ix.out' \
  "zdkindex with a sticky TEMP: status $status, $(head -12 ix.out)"
exit $fail
