#!/usr/bin/env bash
# Printing to a slow printer command in the real reader on a terminal
# (tmux), on a copy of the sample book whose module list names every module
# six times, so that a PostScript job of all modules is far larger than a
# pipe holds:
#   - a command that starts reading only after a while gets the whole job,
#     the same bytes as a printer file gets, and the job ends "Printing
#     complete";
#   - a command that does not read: Enter on the Cancel box is answered at
#     once, "Printing cancelled", and the command is ended;
#   - a command still at work after it has read the job: the same.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-print-slow
command -v gs >/dev/null || fail "Ghostscript (gs) is not installed"

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
book="$tmp/book"
cp -r "$sample" "$book"
mkdir -p "$tmp/work"
list="$(cat "$book/ZDT.MFL")"
for _ in 1 2 3 4 5; do printf '%s' "$list" >>"$book/ZDT.MFL"; done

# Each reader on a server of its own, which the shared clean-up ends.
start() {
  fresh_server
  new_session s 80 25 "cd '$book' && TEMP='$tmp/work' ZDT_PRINTER='$1' '$ZDK_BIN_DIR/zdt' ZDT.TOC"
  wait_for "Table of contents"
}
# The PRINT dialog: the choice (keys from "Current module"), PostScript (the
# printer chosen stays, for the run and in the work directory for the next
# runs), OK.
postscript=0
print() {
  keys S-F7
  wait_for "Postscript laser"
  keys "$@"
  ((postscript)) || keys Tab Down Down Down Down
  postscript=1
  keys Enter
}
all_modules() { print Up Up; }
current_module() { print; }
# The message box with the text, closed with OK (the hint may stay).
done_with() {
  wait_for "$1"
  wait_for "< HELP >"
  keys Enter
  wait_gone "< HELP >"
}
cancel_box() { wait_for "Cancel »"; }
# Waits up to 10 s for the pipe into the command whose command line matches
# to be full: the reader cannot send more until the command reads.
pipe_full() {
  local pid
  for _ in $(seq 100); do
    pid="$(pgrep -f -- "$1" | head -1)"
    if [[ -n "$pid" ]] && python3 - "/proc/$pid/fd/0" <<'PY'
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
held = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
size = fcntl.fcntl(fd, 1032)  # F_GETPIPE_SZ
sys.exit(0 if held > size - 4096 else 1)
PY
    then return 0; fi
    sleep 0.1
  done
  fail "the pipe into $1 did not fill"
}
# Waits up to 10 s for the processes whose command line matches to end.
gone() {
  for _ in $(seq 100); do
    pgrep -f -- "$1" >/dev/null || return 0
    sleep 0.1
  done
  fail "still running: $(pgrep -af -- "$1")"
}

# The jobs as a printer file gets them.
start "$tmp/file.ps"
all_modules
done_with "Printing complete"
mv "$tmp/file.ps" "$tmp/all.ps"
current_module
done_with "Printing complete"
mv "$tmp/file.ps" "$tmp/current.ps"
size=$(stat -c %s "$tmp/all.ps")
((size > 4 * 65536)) || fail "the job of all modules is too small to fill a pipe: $size bytes"
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile="$tmp/all.txt" "$tmp/all.ps" \
  >"$tmp/gs.log" 2>&1 || fail "Ghostscript could not render the job: $(cat "$tmp/gs.log")"
grep -q "Table of contents" "$tmp/all.txt" || fail "the rendered job lacks the contents"
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile="$tmp/current.txt" \
  "$tmp/current.ps" >"$tmp/gs.log" 2>&1 || fail "Ghostscript: $(cat "$tmp/gs.log")"
grep -q "Table of contents" "$tmp/current.txt" || fail "the rendered current module"

# A command that reads only after a while: the reader waits without
# blocking, the Cancel box up, and the command gets every byte.
start "|sleep 2; cat > '$tmp/slow.ps'"
all_modules
cancel_box
done_with "Printing complete"
cmp "$tmp/all.ps" "$tmp/slow.ps" || fail "the slow command did not get the whole job"

# A command that does not read (for much longer than wait_for waits): Enter
# cancels while the pipe is full, and the command is ended.
sleeper="sleep 31.$$"
start "|$sleeper; cat > '$tmp/never.ps'"
all_modules
cancel_box
pipe_full "^(/bin/)?sh -c $sleeper"
keys Enter
done_with "Printing cancelled"
gone "^sleep 31\.$$"
gone "^(/bin/)?sh -c $sleeper"
[[ ! -e "$tmp/never.ps" ]] || fail "the cancelled command went on"

# A command still at work after reading the job: Enter cancels it too; it
# had the whole job.
worker="sleep 32.$$"
start "|cat > '$tmp/end.ps'; $worker"
current_module
cancel_box
job_size=$(stat -c %s "$tmp/current.ps")
for _ in $(seq 100); do
  [[ "$(stat -c %s "$tmp/end.ps" 2>/dev/null)" == "$job_size" ]] && break
  sleep 0.1
done
keys Enter
done_with "Printing cancelled"
gone "^sleep 32\.$$"
gone "^(/bin/)?sh -c cat > '$tmp/end.ps'"
cmp "$tmp/current.ps" "$tmp/end.ps" || fail "the working command did not get the whole job"
echo "PASS"
