#!/usr/bin/env bash
# The notepad on a real terminal (tmux, 80 x 25): Tab and Backspace at
# column 1, a 3,000-line paste of the terminal (bracketed) that goes in
# whole beside 20 typed lines and is undone as one step, the question Exit
# asks about notes not saved anywhere, and notes that come back after a
# hang-up and after kill -9, with the hint that says so.
set -euo pipefail
export LC_ALL=C
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-notepad

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
book="$tmp/book"
cp -r "$sample" "$book"
work="$tmp/work"
mkdir -p "$work"
chmod 700 "$work"

# A reader in session $1, its shell's process id in $tmp/pid.$1.
start_reader() {
  rm -f "$tmp/exit.$1" "$tmp/pid.$1"
  new_session "$1" 80 25 \
    "cd '$book' && echo \$\$ >'$tmp/pid.$1' && TEMP='$work' LANG=C '$ZDK_BIN_DIR/zdt' ZDT.TOC; echo \"EXIT=\$?\" >'$tmp/exit.$1'"
  wait_for "Table of contents"
}
reader_pid() { pgrep -P "$(cat "$tmp/pid.$1")" -x zdt; }
ended() {
  for _ in $(seq 100); do [[ -f "$tmp/exit.$1" ]] && return 0; sleep 0.1; done
  fail "reader $1 did not end"
}
open_notepad() {
  keys M-v
  wait_for "NotePad"
  keys n
  for _ in $(seq 50); do title | grep -q "Notepad" && return 0; sleep 0.1; done
  fail "the notepad did not open"
}

start_reader s
open_notepad

# Tab: blanks to the next multiple of 8; Backspace at column 1 joins the
# line to the one above.
keys -l "ab"
keys Tab
keys -l "cd"
keys Enter
keys -l "ef"
keys Home
keys BSpace
wait_for "ab      cdef"
keys C-u
wait_for "ef"
screen | grep -q "ab      cdef" && fail "Ctrl+U did not undo the join"
keys C-r
wait_for "ab      cdef"
keys End
keys Enter

# Twenty lines typed, then a paste of 3,000 lines before the last of them.
for i in $(seq 1 20); do keys -l "note $i"; keys Enter; done
wait_for "note 20"
keys Up
keys Home
seq 1 3000 | sed 's/^/pasted line /' >"$tmp/paste"
tmx load-buffer -b p "$tmp/paste"
tmx paste-buffer -p -b p -t "$session"
wait_for "pasted line 3000"
# Undone as one step, and done again.
keys C-u
wait_gone "pasted line"
wait_for "note 20"
keys C-r
wait_for "pasted line 3000"
# Left, the notepad is written: every note and every pasted line, in order.
keys Escape
wait_for "Table of contents"
notes="$(run_file "$work" '{ZDT}NOT.TMP')"
[[ -f "$notes" ]] || fail "no notepad file in $work"
tr -d '\r' <"$notes" | sed 's/ *$//' >"$tmp/notes"
grep -c '^note [0-9]*$' "$tmp/notes" | grep -qx 20 || fail "notes lost: $(grep -c '^note ' "$tmp/notes")"
[[ "$(grep -c '^pasted line [0-9]*$' "$tmp/notes")" -eq 3000 ]] ||
  fail "pasted lines: $(grep -c 'pasted line' "$tmp/notes")"
# In order, between note 19 and note 20 (the paste ends with a line break).
line_of() { grep -nx "$1" "$tmp/notes" | cut -d: -f1; }
(($(line_of "note 19") + 1 == $(line_of "pasted line 1"))) || fail "the paste is not after note 19"
(($(line_of "pasted line 3000") + 1 == $(line_of "note 20"))) || fail "note 20 is not after the paste"
seq 1 3000 | sed 's/^/pasted line /' | cmp -s - <(grep '^pasted line' "$tmp/notes") ||
  fail "the pasted lines are not in order"

# Opened anew, the notepad has nothing to undo.
open_notepad
keys C-u
sleep 0.3
keys Escape
wait_for "Table of contents"
grep -q "pasted line 3000" <(tr -d '\r' <"$notes") || fail "Ctrl+U in a notepad opened anew undid something"

# q with notes asks; Cancel goes on.
keys q
wait_for "The notepad holds notes. Save them?"
keys Escape
wait_gone "The notepad holds notes. Save them?"
[[ -n "$(reader_pid s)" ]] || fail "the reader ended on Cancel"

# A hang-up keeps the run's notes: the next start continues them.
open_notepad
keys C-End
keys -l "typed before the hang-up"
wait_for "typed before the hang-up"
kill -HUP "$(reader_pid s)"
ended s
start_reader t
wait_for "Hint: the notes and history of a run that did not end are back (View > NotePad)"
open_notepad
keys C-End
wait_for "typed before the hang-up"

# kill -9 after typing: what was typed is on the disk once the keyboard was
# idle, and the next start continues it.
keys C-End
keys -l "typed before kill -9"
wait_for "typed before kill -9"
sleep 0.5
kill -9 "$(reader_pid t)"
ended t
start_reader u
wait_for "Hint: the notes and history of a run that did not end are back (View > NotePad)"
open_notepad
keys C-End
wait_for "typed before kill -9"
screen | grep -q "typed before the hang-up" || fail "the older notes were not continued"

# Exit asks; Discard ends the run and leaves only the bookmarks, if any.
keys M-f
wait_for "Exit"
keys x
wait_for "The notepad holds notes. Save them?"
keys Right Enter
ended u
[[ "$(cat "$tmp/exit.u")" == "EXIT=0" ]] || fail "exit status: $(cat "$tmp/exit.u")"
! compgen -G "$work/{ZDT}RUN.*" >/dev/null || fail "run directories left: $(ls -A "$work")"
echo "PASS"
