#!/usr/bin/env bash
# The reader's start on a real terminal (tmux): "zdt DIR" opens the book in
# that directory, by its ZDT.CFG; a terminal that cannot place the cursor
# (TERM=dumb) gets one line and exit status 1 instead of a blank screen.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-e2e-startup

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
mkdir -p "$tmp/work" "$tmp/here"
cp -r "$sample" "$tmp/My Book"
# The configuration names the contents under another name than ZDT.TOC.
mv "$tmp/My Book/ZDT.TOC" "$tmp/My Book/GUIDE.TOC"
printf 'GUIDE.TOC\r\n' >"$tmp/My Book/ZDT.CFG"

tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$tmp/here' && TEMP='$tmp/work' '$ZDK_BIN_DIR/zdt' '../My Book/'; echo \"EXIT=\$?\" >'$tmp/exit'; sleep 60"
wait_for "Table of contents"
[[ "$(title)" == "The ZDK Kit User Guide" ]] || fail "the book in the directory: title '$(title)'"
keys M-f
wait_for "Open       Enter"
keys x
for _ in $(seq 100); do [[ -f "$tmp/exit" ]] && break; sleep 0.1; done
[[ "$(cat "$tmp/exit" 2>/dev/null)" == "EXIT=0" ]] || fail "exit status after Exit: $(cat "$tmp/exit" 2>/dev/null)"

rm -f "$tmp/exit"
tmux -L "$sock" new-session -d -s d -x 80 -y 25 \
  "cd '$tmp/My Book' && TERM=dumb TEMP='$tmp/work' '$ZDK_BIN_DIR/zdt'; echo \"EXIT=\$?\" >'$tmp/exit'; stty -a >'$tmp/stty.part'; mv '$tmp/stty.part' '$tmp/stty'; sleep 60"
for _ in $(seq 100); do [[ -f "$tmp/stty" ]] && break; sleep 0.1; done
[[ "$(cat "$tmp/exit" 2>/dev/null)" == "EXIT=1" ]] || fail "TERM=dumb: exit status $(cat "$tmp/exit" 2>/dev/null)"
dumb="$(tmux -L "$sock" capture-pane -p -t d)"
[[ "$(grep -c . <<<"$dumb")" == 1 ]] || fail "TERM=dumb: one line expected: $dumb"
grep -qx "zdt: the terminal (TERM=dumb) cannot show the reader's screen" <<<"$dumb" || fail "TERM=dumb: the line: $dumb"
grep -qw echo "$tmp/stty" && grep -qw icanon "$tmp/stty" || fail "TERM=dumb: the terminal modes were not restored"
[[ -z "$(ls -A "$tmp/work")" ]] || fail "TERM=dumb: work files written: $(ls -A "$tmp/work")"
echo "PASS"
