#!/usr/bin/env bash
# The reader on a real terminal (tmux): the sample book opens on its
# contents, Enter on a contents link opens the module, Esc returns, Alt+F
# opens the File menu, the mouse opens a menu and the About box, Exit leaves a cleared, restored terminal and no work
# file but the bookmarks.  When the build is the repository's own build/,
# the book is opened through ./run, as a new user would.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-e2e

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
work="$tmp/work"
mkdir -p "$work"
printf 'kept\r\n' >"$work/{ZDT}BKM.TMP"

if [[ "$(cd "$ZDK_BUILD_DIR" && pwd)" == "$(cd "$ZDK_SOURCE_DIR" && pwd)/build" ]]; then
  book="$sample"
  command="cd '$ZDK_SOURCE_DIR' && TEMP='$work' ./run"
else
  book="$tmp/book"
  cp -r "$sample" "$book"
  command="cd '$book' && TEMP='$work' '$ZDK_BIN_DIR/zdt' ZDT.TOC"
fi
before="$(ls "$book")"

new_session s 80 25 "$command; echo \"EXIT=\$?\" >'$tmp/exit'; stty -a >'$tmp/stty.part'; mv '$tmp/stty.part' '$tmp/stty'"

wait_for "Table of contents"
screen | head -1 | grep -q "File    Edit     View     Search      Navigate     Help" || fail "menu bar"
screen | tail -1 | grep -q "Hint: place cursor on a hypertext link and press enter" || fail "first hint"
title="$(screen | sed -n 2p)"

# The first link of the contents, then Enter: its module, and the hint.
keys Tab
sleep 0.3
keys Enter
wait_for "HINT: Press Escape to go back"
[[ "$(screen | sed -n 2p)" != "$title" ]] || fail "Enter did not open a module"

keys Escape
wait_for "Table of contents"
[[ "$(screen | sed -n 2p)" == "$title" ]] || fail "Esc did not return to the contents"

# The mouse, in the terminal's own reports (SGR): a click on the Help title
# opens its menu, a click on About shows the About box, Enter closes it.
keys -l $'\e[<0;54;1M\e[<0;54;1m'
wait_for "Help    F1"
keys -l $'\e[<0;56;4M\e[<0;56;4m'
wait_for "ABOUT ZDT"
keys Enter
for _ in $(seq 50); do screen | grep -q "ABOUT ZDT" || break; sleep 0.1; done
if screen | grep -q "ABOUT ZDT"; then fail "the About box stayed"; fi

keys M-f
wait_for "Open       Enter"
wait_for "F1=help    Enter=accept    Escape=cancel"
keys x
[[ "$(written "$tmp/exit")" == "EXIT=0" ]] || fail "exit status: $(cat "$tmp/exit" 2>/dev/null)"

# A clean terminal: nothing left of the reader's screen, the line
# discipline back (echo, canonical input).
if screen | grep -q "Table of contents\|File    Edit"; then fail "the screen was not cleared"; fi
written "$tmp/stty" >/dev/null
grep -qE '(^| )icanon( |$)' "$tmp/stty" || fail "canonical input not restored: $(cat "$tmp/stty")"
grep -qE '(^| )echo( |$)' "$tmp/stty" || fail "echo not restored"

# Only the bookmarks outlive the run; the book directory is unchanged.
[[ "$(ls -A "$work")" == "{ZDT}BKM.TMP" ]] || fail "work files left: $(ls -A "$work")"
[[ "$(ls "$book")" == "$before" ]] || fail "files appeared in the book directory"
echo "PASS"
