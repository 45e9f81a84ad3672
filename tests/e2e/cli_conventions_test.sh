#!/usr/bin/env bash
# What every program of the kit does the same way, as a script sees it:
#   --help and --version on standard output, exit 0, and exit 1 with a message
#   when standard output cannot take them;
#   an unknown option gives "PROGRAM: unknown option ..." and a one-line usage
#   on standard error, exit 2; "--" ends the options;
#   errors go to standard error named by the program, never into the output;
#   in a pipe, or on a terminal under TERM=dumb, the output is plain lines: no
#   escape, no bell, no key awaited.
# Then the faults these rules mended: zdkobj's output (checked writes, a full
# disk, what stands at the output path, "-"), zdk's and zdkindex's work files
# (never in the current directory), zdkindex's ordinary mistakes.
# At the end the table of programs and conventions, every cell checked here.
. "$(dirname "$0")/lib/reader_tmux.sh" cli
export LC_ALL=C
bin="$ZDK_BIN_DIR"
cd "$tmp"
failed=0
declare -A cell
programs=(zdk zdkindex zdt zdtp zdkobj zdkbook)
columns=(help version usage errors plain)
for p in "${programs[@]}"; do for c in "${columns[@]}"; do cell[$p,$c]=yes; done; done
# check PROGRAM COLUMN CONDITION WHAT: a failed condition marks the cell.
check() {
  if ! eval "$3"; then
    echo "FAIL: $1: $4" >&2
    cell[$1,$2]=NO
    failed=1
  fi
}
# run PROGRAM ARGS...: status, out and err of a run without a terminal.
run() { "$bin/$1" "${@:2}" </dev/null >out.txt 2>err.txt; status=$?; out="$(cat out.txt)"; err="$(cat err.txt)"; }
escapes() { LC_ALL=C grep -q $'[\e\a]' "$@"; }

# --- A small book: source, object file, command file, built book and index.
printf '#TITLE Conventions\n= One\nSome text here.\n= Two\nMore text.\n#INCLUDE missing.pcx\n' > book.txt
"$bin/zdkobj" book.txt BOOK.OBJ >/dev/null 2>&1 || { echo "FAIL: zdkobj on the book"; exit 1; }
mkdir book
printf 'BOOK.OBJ\r\nbook\r\n\r\n1\r\n\r\n' > BOOK.CMD
head -c 200 /dev/zero | tr '\0' x > bad.pcx

# --- --help and --version.
for p in "${programs[@]}"; do
  run "$p" --help
  check "$p" help '[[ $status -eq 0 && -n "$out" && -z "$err" ]]' "--help: status $status, $err"
  run "$p" --version
  check "$p" version '[[ $status -eq 0 && "$out" =~ ^$p\ [0-9.]+$ && -z "$err" ]]' "--version: status $status, $out $err"
  for option in help version; do
    "$bin/$p" --$option </dev/null >/dev/full 2>err.txt; status=$?
    check "$p" $option '[[ $status -eq 1 ]] && grep -qx "$p: cannot write standard output: No space left on device" err.txt' \
      "--$option to a full disk: status $status, $(cat err.txt)"
  done
done

# --- Usage errors: exit 2, the problem and a usage line on standard error.
for p in "${programs[@]}"; do
  for bogus in --bogus -x; do
    run "$p" "$bogus" BOOK.CMD
    check "$p" usage '[[ $status -eq 2 && -z "$out" && "$(sed -n 1p err.txt)" == "$p: unknown option $bogus"* ]]' \
      "$bogus: status $status, $err"
    check "$p" usage '[[ $(wc -l < err.txt) -eq 2 && -n "$(sed -n 2p err.txt)" ]]' "$bogus: no one-line usage: $err"
  done
done
# After the first argument too.
for p in zdk zdkindex zdt zdtp zdkobj; do
  run "$p" book.txt --bogus
  check "$p" usage '[[ $status -eq 2 && "$(sed -n 1p err.txt)" == "$p: unknown option --bogus"* ]]' "after a name: status $status, $err"
done
run zdkindex
check zdkindex usage '[[ $status -eq 2 && "$(sed -n 1p err.txt)" == "zdkindex: no module file list given" ]]' \
  "no argument: status $status, $err"
run zdtp --png
check zdtp usage '[[ $status -eq 2 && "$(sed -n 1p err.txt)" == "zdtp: --png needs the name of the PNG file" ]]' \
  "--png alone: status $status, $err"
run zdkobj --dump
check zdkobj usage '[[ $status -eq 2 ]]' "--dump alone: status $status"
run zdkbook book.txt
check zdkbook usage '[[ $status -eq 2 && "$err" == "zdkbook: no book directory"* ]]' "no -o: status $status, $err"
# "--" ends the options: what follows is a name, even one that looks like an
# option, and the run fails as for any name that is not there (status 1).
run zdk -- -x.cmd
check zdk usage '[[ $status -eq 1 && "$err" == "zdk: Error: Command file (-x.cmd) not found!" ]]' "-- -x.cmd: $status, $err"
run zdkindex -- -x
check zdkindex usage '[[ $status -eq 1 && "$err" == "zdkindex: Error - Module file list -x.MFL not found: unable to proceed" ]]' \
  "-- -x: $status, $err"
run zdt -- -x
check zdt usage '[[ $status -eq 1 && "$err" == *"needs a terminal"* ]]' "-- -x: $status, $err"
run zdtp -- -h
check zdtp usage '[[ $status -eq 1 && "$err" == "zdtp: ZDTP Error (-1) file -h.pcx not found." ]]' "-- -h: $status, $err"
run zdkobj -- -a.txt OUT.OBJ
check zdkobj usage '[[ $status -eq 1 && "$err" == "zdkobj: cannot read -a.txt: file not found" ]]' "-- -a.txt: $status, $err"
run zdkbook -o out -- -a.txt
check zdkbook usage '[[ $status -eq 1 && "$err" == *"-a.txt"* ]]' "-- -a.txt: $status, $err"

# --- Errors on standard error, named; nothing of them in the output.
errors_named() { check "$1" errors "[[ $status -eq $2 ]] && grep -qxF -- \"$3\" err.txt && ! grep -qiE 'error|not found' out.txt" \
  "status $status (not $2), out: $out, err: $err"; }
run zdk NOPE.CMD
errors_named zdk 1 "zdk: Error: Command file (NOPE.CMD) not found!"
run zdkindex nowhere/book
errors_named zdkindex 1 "zdkindex: Error - Module file list nowhere/book.MFL not found: unable to proceed"
run zdt book/NOPE
errors_named zdt 1 "zdt: the reader needs a terminal: standard input and output must be one"
run zdtp bad.pcx
errors_named zdtp 1 "zdtp: This is not a valid PCX image file."
run zdkobj nope.txt NOPE.OBJ
errors_named zdkobj 1 "zdkobj: cannot read nope.txt: file not found"
run zdkbook nope.md -o nope
check zdkbook errors '[[ $status -eq 1 && -z "$out" ]] && grep -q "^zdkbook: .*nope.md" err.txt' "status $status, $out / $err"
# The reader on a terminal with standard error elsewhere: "ERROR 1" there.
new_session zdt 80 24 "cd '$tmp' && '$bin/zdt' book/NOPE 2>zdt.err; echo \$? >zdt.rc"
rc="$(written zdt.rc)"
check zdt errors '[[ "$rc" == 1 ]] && grep -qx "zdt: ERROR 1: Main file (NOPE.TOC) not found." zdt.err' \
  "ERROR 1 with standard error in a file: $rc, $(cat zdt.err 2>/dev/null)"
# And with both on the terminal: the two lines, as the screen shows them.
new_session zdt2 80 24 "cd '$tmp' && '$bin/zdt' book/NOPE; echo status \$?"
check zdt errors 'shows "status 1" && [[ "$(screen | grep -v "^$" | head -2)" == "ERROR 1: Main file (NOPE.TOC) not found."$'"'"'\n'"'"'"Unable to continue" ]]' \
  "ERROR 1 on the terminal: $(screen | head -3)"

# --- Plain output in a pipe and under TERM=dumb.
TERM=xterm "$bin/zdk" BOOK.CMD </dev/null >zdk.out 2>zdk.err; status=$?
check zdk plain '[[ $status -eq 0 ]] && ! escapes zdk.out zdk.err && grep -qx "Generating keyword index" zdk.out' \
  "in a pipe: status $status, $(head -c 300 zdk.out | od -c | head -3)"
check zdk errors 'grep -qx "zdk: Warning: #INCLUDE file not found: missing.pcx" zdk.err && ! grep -q Warning zdk.out' \
  "warnings: $(cat zdk.err)"
# A terminal that can place the cursor gets the box; TERM=dumb plain lines.
script -qec "TERM=xterm '$bin/zdk' BOOK.CMD" /dev/null </dev/null >tty.out 2>&1
check zdk plain 'escapes tty.out' "no escapes on a terminal: the test cannot see them"
script -qec "TERM=dumb '$bin/zdk' BOOK.CMD" /dev/null </dev/null >dumb.out 2>&1; status=$?
check zdk plain '[[ $status -eq 0 ]] && ! escapes dumb.out && grep -q "^zdk: Warning: #INCLUDE" dumb.out' \
  "TERM=dumb: status $status: $(od -c dumb.out | grep -m3 '033\|\\a')"

TERM=xterm "$bin/zdkindex" book/ZDT </dev/null >index.out 2>index.err; status=$?
check zdkindex plain '[[ $status -eq 0 && ! -s index.err ]] && ! escapes index.out && [[ "$(tail -1 index.out)" == "ZDKINDEX: Complete, no errors detected" ]]' \
  "in a pipe: status $status: $(tail -2 index.out) $(cat index.err)"
script -qec "TERM=dumb '$bin/zdkindex' book/ZDT" /dev/null </dev/null >dumb.out 2>&1; status=$?
check zdkindex plain '[[ $status -eq 0 ]] && ! escapes dumb.out && ! grep -q "Press any key" dumb.out' "TERM=dumb: status $status"
# The key is awaited only where the screen is drawn for a user: not in a
# pipe, not under TERM=dumb, even with the keyboard a terminal.
new_session idx1 80 24 "cd '$tmp' && '$bin/zdkindex' book/ZDT | cat; echo status \$?"
check zdkindex plain 'shows "status 0" 5 && ! screen | grep -q "Press any key"' "waited in a pipe: $(screen | tail -3)"
new_session idx2 80 24 "cd '$tmp' && TERM=dumb '$bin/zdkindex' book/ZDT; echo status \$?"
check zdkindex plain 'shows "status 0" 5' "waited under TERM=dumb: $(screen | tail -3)"
new_session idx3 80 24 "cd '$tmp' && '$bin/zdkindex' book/ZDT; echo status \$?"
check zdkindex plain 'shows "Press any key to continue" && ! shows "status 0" 1 && keys x && shows "status 0"' \
  "no wait on the terminal it draws on: $(screen | tail -3)"
# zdkindex shows the names as they were typed.
check zdkindex plain 'grep -qx "Indexing: book/ZDT.MFL" index.out && grep -qx "To: book/ZDT.IDX" index.out' "names: $(sed -n 5,6p index.out)"
"$bin/zdkindex" book/zdt </dev/null >lower.out 2>&1
check zdkindex plain 'grep -qx "Indexing: book/zdt.MFL" lower.out && grep -qx "To: book/ZDT.IDX" lower.out' "names in lower case: $(sed -n 5,6p lower.out)"

"$bin/zdt" book/ZDT </dev/null >zdt.out 2>zdt.err
check zdt plain '[[ ! -s zdt.out ]] && ! escapes zdt.out zdt.err' "in a pipe: $(od -c zdt.out | head -2)"
"$bin/zdtp" bad.pcx </dev/null >zdtp.out 2>zdtp.err
check zdtp plain '[[ ! -s zdtp.out ]] && ! escapes zdtp.out zdtp.err' "in a pipe: $(od -c zdtp.out | head -2)"
"$bin/zdkobj" --dump BOOK.OBJ </dev/null >dump.out 2>dump.err
check zdkobj plain '[[ -s dump.out ]] && ! escapes dump.out dump.err' "dump in a pipe"
"$bin/zdkbook" book.txt -o made </dev/null >made.out 2>made.err
check zdkbook plain '[[ -f made/ZDT.TOC ]] && ! escapes made.out made.err' "in a pipe: $(cat made.out made.err)"

# --- zdkobj's output.
# "-" is standard output; a file is written whole, under a new inode.
"$bin/zdkobj" --dump BOOK.OBJ - >dash.out 2>/dev/null
check zdkobj plain 'cmp -s dump.out dash.out' "--dump OBJECT - differs from the dump"
printf 'old' > SOURCE.TXT
before="$(stat -c %i SOURCE.TXT)"
"$bin/zdkobj" --dump BOOK.OBJ SOURCE.TXT >file.out 2>&1; status=$?
check zdkobj plain '[[ $status -eq 0 && ! -s file.out ]] && cmp -s dump.out SOURCE.TXT && [[ "$(stat -c %i SOURCE.TXT)" != "$before" ]]' \
  "--dump OBJECT FILE: status $status, $(cat file.out)"
check zdkobj plain '[[ "$(ls | grep -c SOURCE)" == 1 ]]' "temporary files left: $(ls | grep SOURCE)"
# What is not a regular file is refused and left as it was.  The device is
# one of the test's own (the full disk's, c 1 7), never a device of the
# system's: a zdkobj with the fault would replace it.
mkfifo fifo.obj
ln -s SOURCE.TXT link.txt
targets=(fifo.obj link.txt)
if [[ "$(id -u)" -eq 0 ]] && mknod full c 1 7 2>/dev/null; then targets+=(full); fi
for target in "${targets[@]}"; do
  kind="$(stat -c %F "$target")"
  run zdkobj --dump BOOK.OBJ "$target"
  check zdkobj errors '[[ $status -eq 1 && "$err" == "zdkobj: $target is "*", not a regular file; nothing written" && "$(stat -c %F "$target")" == "$kind" ]]' \
    "--dump to $target: status $status, $err, now $(stat -c %F "$target")"
  run zdkobj book.txt "$target"
  check zdkobj errors '[[ $status -eq 1 && "$err" == "zdkobj: $target is "*", not a regular file; nothing written" && "$(stat -c %F "$target")" == "$kind" ]]' \
    "converting to $target: status $status, $err, now $(stat -c %F "$target")"
done
check zdkobj errors 'cmp -s dump.out SOURCE.TXT' "the file behind the link changed"
run zdkobj book.txt -
check zdkobj errors '[[ $status -eq 1 && "$err" == "zdkobj: the object file cannot be standard output"* ]]' "object file -: $status, $err"
# Every write is checked: a dump into a full disk fails, and says so.
awk 'BEGIN { print "#TITLE Big"; for (c = 1; c <= 40; c++) { printf "= Chapter %d\n", c
  for (l = 1; l <= 200; l++) printf "Paragraph %d of chapter %d, with words enough to fill a line.\n\n", l, c } }' > big.txt
"$bin/zdkobj" big.txt BIG.OBJ >/dev/null 2>&1
run zdkobj --dump BIG.OBJ
check zdkobj plain '[[ $status -eq 0 && ${#out} -gt 200000 ]]' "the big dump: status $status, ${#out} bytes"
"$bin/zdkobj" --dump BIG.OBJ >/dev/full 2>err.txt; status=$?
check zdkobj errors '[[ $status -eq 1 ]] && [[ "$(cat err.txt)" == "zdkobj: cannot write standard output: No space left on device" ]]' \
  "--dump to /dev/full: status $status, $(cat err.txt)"

if [[ "$(id -u)" -eq 0 ]] && mkdir disk && mount -t tmpfs -o size=64k,mode=0755 tmpfs disk 2>/dev/null; then
  trap 'umount disk 2>/dev/null || umount -l disk; umount ro 2>/dev/null || umount -l ro 2>/dev/null; cleanup' EXIT
  printf 'the previous source\n' > disk/OUT.TXT
  "$bin/zdkobj" --dump BIG.OBJ >disk/stdout.txt 2>err.txt; status=$?
  check zdkobj errors '[[ $status -eq 1 ]] && [[ "$(cat err.txt)" == "zdkobj: cannot write standard output: No space left on device" ]]' \
    "--dump > a full tmpfs: status $status, $(cat err.txt)"
  rm disk/stdout.txt
  run zdkobj --dump BIG.OBJ disk/OUT.TXT
  check zdkobj errors '[[ $status -eq 1 && "$err" == "zdkobj: cannot write disk/OUT.TXT: disk full" ]]' \
    "--dump OBJECT into a full tmpfs: status $status, $err"
  check zdkobj errors '[[ "$(cat disk/OUT.TXT)" == "the previous source" && "$(ls -A disk)" == OUT.TXT ]]' \
    "the previous file changed, or something was left: $(ls -A disk)"
  # Work files: never in the current directory, which may be read-only.
  mkdir ro
  cp BOOK.OBJ "$tmp/ro/" && mount -t tmpfs -o size=64k tmpfs ro && mount -o remount,ro ro
  mkdir wdest
  printf '%s\r\n' "$tmp/BOOK.OBJ" "$tmp/wdest" "" 1 "" > W.CMD
  (cd ro && env -u Temp -u TEMP -u TMPDIR "$bin/zdk" "$tmp/W.CMD" </dev/null >"$tmp/w.out" 2>&1); status=$?
  check zdk plain '[[ $status -eq 0 && -f wdest/ZDT.TOC ]]' "zdk from a read-only directory: status $status, $(tail -3 w.out)"
  (cd ro && env -u TEMP -u TMPDIR "$bin/zdkindex" "$tmp/wdest/ZDT" </dev/null >"$tmp/w.out" 2>&1); status=$?
  check zdkindex plain '[[ $status -eq 0 && -f wdest/ZDT.IDX ]]' "zdkindex from a read-only directory: status $status, $(tail -3 w.out)"
  # TMPDIR is where they go when Temp and TEMP are not set.
  (env -u Temp -u TEMP TMPDIR="$tmp/ro" "$bin/zdk" W.CMD </dev/null >w.out 2>&1); status=$?
  check zdk plain '[[ $status -eq 1 ]] && grep -qx "zdk: Error: Unable to write $tmp/ro/{ZDK}.{X}" w.out' \
    "zdk with TMPDIR read-only: status $status, $(tail -2 w.out)"
  (env -u TEMP TMPDIR="$tmp/ro" "$bin/zdkindex" wdest/ZDT </dev/null >w.out 2>&1); status=$?
  check zdkindex plain '[[ $status -eq 2 ]] && grep -q "Work file: $tmp/ro/{ZDK}WRK" w.out' \
    "zdkindex with TMPDIR read-only: status $status, $(cat w.out)"
else
  echo "skipped: the full disk and the read-only directory need root to mount a tmpfs"
fi

# --- The table.
printf '%-9s' program; printf ' | %-7s' "${columns[@]}"; echo
for p in "${programs[@]}"; do
  printf '%-9s' "$p"
  for c in "${columns[@]}"; do printf ' | %-7s' "${cell[$p,$c]}"; done
  echo
done
exit $failed
