#!/usr/bin/env bash
# Books from elsewhere, with the real programs.  Book files that are no files
# -- links to /dev/zero, FIFOs -- give their "not found" message (or are
# passed over) within a second and in bounded memory, in zdkindex and in the
# reader; #INCLUDE copies regular files only and never onto the book's own
# files; and a program link runs nothing until the user says so in the RUN
# PROGRAM box, for Enter and for F8, and nothing outside the book at all.
set -euo pipefail
export LC_ALL=C
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-hostile
bin="$ZDK_BIN_DIR"
cd "$tmp"
unset ZDT_TRUST_PROGRAMS

ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Waits up to a second for the text to appear on the screen.
wait_quick() {
  local start; start=$(ms)
  while (( $(ms) - start < 1000 )); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.02
  done
  fail "not within a second: $1"
}
# quick NAME COMMAND...: runs a program with a limit of 10 s, and fails the
# test when it took a second or more, or more than 200 MB of memory.
quick() {
  local name="$1" start took rss; shift
  start=$(ms)
  /usr/bin/time -f %M -o "$tmp/rss" timeout 10 "$@" < /dev/null > "$tmp/$name.out" 2>&1 || echo "status $?" >> "$tmp/$name.out"
  took=$(( $(ms) - start ))
  rss=$(tail -1 "$tmp/rss")
  (( took < 1000 )) || fail "$name took $took ms: $(tail -2 "$tmp/$name.out")"
  (( rss < 200000 )) || fail "$name took $rss KB of memory"
}

# The book: contents, two modules, a program in the book, a picture.
mkdir src
# Module One names a help book of its own (a control line).
cat > src/book.txt <<'TEXT'
#TITLE Hostile
= One {#one}
See [[two|the second]] or run [[tool|the tool]] or [[zero|zero]].
←?HELP.HLP
= Two {#two}
Second module.
#INCLUDE TOOLS.EXE {#tool}
#INCLUDE ZERO.ZDX {#zero}
TEXT
# zdk takes #INCLUDE files from the current directory.
printf '#!/bin/sh\necho ran >> "%s/RAN"\n' "$tmp" > TOOLS.EXE
chmod 755 TOOLS.EXE
printf 'zero' > ZERO.ZDX
(cd src && "$bin/zdkobj" book.txt BOOK.OBJ > /dev/null)
mkdir book
printf '%s\r\n' src/BOOK.OBJ book "" 1 "" > BOOK.CMD
"$bin/zdk" BOOK.CMD > zdk.out 2>&1 || fail "zdk: $(tail -3 zdk.out)"
(cd book && TEMP="$tmp" "$bin/zdkindex" ZDT > /dev/null) || fail "zdkindex on the good book"

# --- zdk: #INCLUDE of what is no file, and of the book's own files.
mkfifo PIPE.PCX
ln -s /dev/zero DEV.PCX
printf '#TITLE Includes\n= One\ntext\n#INCLUDE PIPE.PCX\n#INCLUDE DEV.PCX\n' > src/inc.txt
(cd src && "$bin/zdkobj" inc.txt INC.OBJ > /dev/null)
mkdir inc
printf '%s\r\n' src/INC.OBJ inc "" 1 "" > INC.CMD
quick include "$bin/zdk" INC.CMD
grep -q "^status" "$tmp/include.out" && fail "zdk with a FIFO and a device to include: $(tail -2 "$tmp/include.out")"
[[ $(grep -c "Warning: #INCLUDE file not found" "$tmp/include.out") -ge 2 ]] || fail "no warnings: $(cat "$tmp/include.out")"
[[ ! -e inc/PIPE.PCX && ! -e inc/DEV.PCX ]] || fail "something was copied for a FIFO or a device"
mkdir other
printf 'not this book' > other/ZDT.TOC
printf '#TITLE Stranger\n= One\ntext\n#INCLUDE other/ZDT.TOC\n' > src/stranger.txt
(cd src && "$bin/zdkobj" stranger.txt STRANGER.OBJ > /dev/null)
cp -a book before
printf '%s\r\n' src/STRANGER.OBJ book "" 1 "" > STRANGER.CMD
status=0
"$bin/zdk" STRANGER.CMD > stranger.out 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "#INCLUDE of another book's ZDT.TOC: exit status $status"
grep -qx "zdk: Error: #INCLUDE other/ZDT.TOC would replace the book's own ZDT.TOC" stranger.out || fail "$(tail -2 stranger.out)"
diff -r before book > /dev/null || fail "the refused build changed the book"

# --- zdkindex: a module list, modules and a packing list that are no files.
mkdir idx
cp book/*.ZDX book/ZDT.TOC book/ZDT.KYW idx/
printf '%-72s\r\n' ZDT.TOC ZDT00001.ZDX ZDT00002.ZDX ZERO.ZDX PIPE.ZDX > idx/ZDT.MFL
rm idx/ZERO.ZDX
ln -s /dev/zero idx/ZERO.ZDX
mkfifo idx/PIPE.ZDX idx/PACKING.LST
quick index-devices env TEMP="$tmp" "$bin/zdkindex" idx/ZDT
grep -qx "ZDKINDEX: Complete, no errors detected" "$tmp/index-devices.out" || fail "zdkindex: $(tail -3 "$tmp/index-devices.out")"
rm idx/ZDT.MFL
ln -s /dev/zero idx/ZDT.MFL
quick index-zero-list env TEMP="$tmp" "$bin/zdkindex" idx/ZDT
grep -qx "zdkindex: Error - Module file list idx/ZDT.MFL is not a regular file: unable to proceed" "$tmp/index-zero-list.out" || fail "list /dev/zero: $(tail -3 "$tmp/index-zero-list.out")"
rm idx/ZDT.MFL
mkfifo idx/ZDT.MFL
quick index-fifo-list env TEMP="$tmp" "$bin/zdkindex" idx/ZDT
grep -qx "zdkindex: Error - Module file list idx/ZDT.MFL is not a regular file: unable to proceed" "$tmp/index-fifo-list.out" || fail "list FIFO: $(tail -3 "$tmp/index-fifo-list.out")"

# --- zdt: a contents file that leads out of the book, to the user's file or
# to /proc/self/mem (which reads as an I/O error), is not found.
printf '\033TSecret\r\nSECRET TEXT\r\n' > "$tmp/SECRET"
for target in "$tmp/SECRET" /proc/self/mem; do
  rm -rf linkbook; mkdir linkbook
  ln -s "$target" linkbook/ZDT.TOC
  tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
    "env TEMP='$tmp' '$bin/zdt' linkbook/ZDT.TOC; echo \"EXIT=\$?\"; sleep 30"
  wait_quick "EXIT=1"
  screen | grep -q "ERROR 1: Main file (.*ZDT.TOC) not found." || fail "contents linked to $target"
  tmux -L "$sock" kill-session -t s
done

# --- zdt: a contents file that is /dev/zero ends with ERROR 1 at once.
mkdir zerobook
ln -s /dev/zero zerobook/ZDT.TOC
tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "env TEMP='$tmp' '$bin/zdt' zerobook/ZDT.TOC; echo \"EXIT=\$?\"; sleep 30"
wait_quick "EXIT=1"
screen | grep -q "ERROR 1: Main file (.*ZDT.TOC) not found." || fail "contents /dev/zero"
tmux -L "$sock" kill-session -t s

# The rest in the reader: the module ZERO.ZDX, the keyword index, the module
# list, ZDT.CFG and the help book are links to /dev/zero or FIFOs; module Two
# gains a link that climbs out of the book through a directory SUB.EXE.
mkdir outside
printf '#!/bin/sh\necho ran >> "%s/EVIL"\n' "$tmp" > outside/EVIL.EXE
chmod 755 outside/EVIL.EXE
cd book
rm ZERO.ZDX ZDT.KYW ZDT.MFL ZDT.CFG
ln -s /dev/zero ZERO.ZDX
mkfifo ZDT.KYW
ln -s /dev/zero ZDT.MFL
ln -s /dev/zero ZDT.CFG
ln -s /dev/zero HELP.HLP
mkdir SUB.EXE
printf '\021SUB.EXE/../../outside/EVIL.EXE,1\026climb out\020\r\n' >> ZDT00002.ZDX
# ... and one to a link to the user's own file.
ln -s "$tmp/SECRET" ZDT00009.ZDX
printf '\021ZDT00009.ZDX,1\026the secret\020\r\n' >> ZDT00002.ZDX
cd "$tmp"
mkdir work
tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$tmp/book' && exec env TEMP='$tmp/work' ZDT_MOUSE=0 '$bin/zdt'"
wait_for "Table of contents"   # ZDT.CFG named nothing: the default book
pid="$(tmux -L "$sock" display -p -t s '#{pane_pid}')"

keys Tab; sleep 0.2; keys Enter
wait_for "the tool> or <zero"
# The third link: the module that is /dev/zero.
keys Tab Tab Tab; sleep 0.2; keys Enter
wait_quick "Module ("
keys Enter; wait_gone "Module ("
# The help book this module names is /dev/zero.
keys F1
wait_quick "Detailed help is not available"
keys Enter; wait_gone "Detailed help is not available"
# The keyword index (a FIFO) is no index; the module list (/dev/zero) has no
# next module.
keys M-v; sleep 0.2; keys i
wait_quick "There is no index for this book"
keys Enter; wait_gone "There is no index"
keys F6; sleep 0.5
screen | grep -qF "the tool> or <zero" || fail "F6 left the module"

# F8 from module Two steps to the next link of module One, the program: the
# box asks, and Esc runs nothing.
keys Home; sleep 0.1; keys Tab; sleep 0.2; keys Enter
wait_for "Second module."
keys F8
wait_quick "RUN PROGRAM"
screen | grep -qF "Run TOOLS.EXE?" || fail "the box does not name the program"
# The box takes keys only a moment after it shows.
sleep 0.6; keys Escape; wait_gone "RUN PROGRAM"
sleep 0.3
[[ ! -e "$tmp/RAN" ]] || fail "Esc in the box ran the program"
# Enter on the program link asks too.  Enter Enter in one burst leaves the
# box up, its default CANCEL untouched; OK chosen once it shows runs the
# program, once.
screen | grep -qF "the tool> or <zero" || fail "F8 did not come back to module One"
keys Enter Enter
wait_quick "RUN PROGRAM"
sleep 0.6
screen | grep -qF "RUN PROGRAM" || fail "the second Enter of a burst answered the box"
[[ ! -e "$tmp/RAN" ]] || fail "Enter Enter in one burst ran the program"
keys Left; sleep 0.1; keys Enter
for _ in $(seq 50); do [[ -e "$tmp/RAN" ]] && break; sleep 0.1; done
[[ "$(cat "$tmp/RAN" 2>/dev/null)" == "ran" ]] || fail "Enter in the box did not run the program once"
wait_for "the tool> or <zero"

# The link out of the book through SUB.EXE is a module not found.
keys Home; sleep 0.1; keys Tab; sleep 0.2; keys Enter
wait_for "Second module."
keys Tab; sleep 0.2; keys Enter
wait_quick "Module ("
keys Enter; wait_gone "Module ("
sleep 0.3
[[ ! -e "$tmp/EVIL" ]] || fail "a program outside the book ran"
# The link to the user's file is a module not found, and shows nothing of it.
keys Tab; sleep 0.2; keys Enter
wait_quick "ZDT00009.ZDX) not found"
screen | grep -qF "SECRET TEXT" && fail "the user's file was shown"
keys Enter; wait_gone "Module ("
screen | grep -qF "Second module." || fail "the refused link left module Two"

# Memory stayed small all along.
hwm="$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")"
(( hwm < 200000 )) || fail "the reader took $hwm KB"
echo "hostile books: ok"
