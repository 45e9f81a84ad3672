#!/usr/bin/env bash
# The reader's lists on a real terminal (tmux), on a copy of the sample
# book with TEMP in a directory of its own: Create BookMark in a module,
# View > BookMarks shows the entry and Enter on it returns to the bookmarked
# line; text typed in the notepad is there again after leaving it and
# coming back; Exit leaves only the bookmark file, holding the entry.
set -euo pipefail
export LC_ALL=C.UTF-8
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-lists

row() { screen | sed -n "$1p"; }
# A row of the text window without its frame and scroll bar.
inner() { row "$1" | sed -E 's/^.(.{0,78}).*/\1/; s/ *$//'; }
# The screen row (1-based) of the text cursor.
cursor_row() { echo $(($(display '#{cursor_y}') + 1)); }

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
book="$tmp/book"
work="$tmp/work"
cp -r "$sample" "$book"
mkdir -p "$work"

new_session s 80 25 "cd '$book' && TEMP='$work' '$ZDK_BIN_DIR/zdt' ZDT.TOC; echo \"EXIT=\$?\" >'$tmp/exit'"
wait_for "Table of contents"

# A module, the cursor three lines down, Edit > Create BookMark.
keys Tab
sleep 0.3
keys Enter
wait_for "HINT: Press Escape to go back"
module_title="$(row 2)"
keys Down Down Down
sleep 0.3
marked_row="$(cursor_row)"
marked_text="$(inner "$marked_row")"
[[ -n "${marked_text// /}" ]] || fail "the bookmarked line is blank"
keys M-e
wait_for "Create BookMark"
keys b
wait_for "A bookmark has been created for this module"
[[ -f "$work/{ZDT}BKM.TMP" ]] || fail "no bookmark file"

# Back to the contents; View > BookMarks lists the entry.
keys Escape
wait_for "Table of contents"
keys M-v
wait_for "BookMarks"
keys b
wait_for "Hint: press Ctrl+Y to delete a line"
row 2 | grep -q "Bookmarks" || fail "the list is not titled Bookmarks"
# The entry's text: two blanks and the module's title (as the frame shows it).
name="$(echo "$module_title" | sed 's/[^A-Za-z0-9 ]//g; s/^ *//; s/ *$//')"
row 3 | grep -qF -- "$name" || fail "the entry does not show the title \"$name\""

# Enter on it: the module, the bookmarked line at the top of the window.
keys Enter
wait_for "HINT: Press Escape to go back"
[[ "$(row 2)" == "$module_title" ]] || fail "the bookmark did not open its module"
[[ "$(inner 3)" == "$marked_text" ]] || fail "the bookmarked line ($marked_row: $marked_text) is not at the top: $(inner 3)"

# The notepad: typed text is saved when it is left and is there again.
keys M-v
wait_for "NotePad"
keys n
for _ in $(seq 50); do row 2 | grep -q "Notepad" && break; sleep 0.1; done
row 2 | grep -q "Notepad" || fail "no notepad"
keys -l "remember page twelve"
wait_for "remember page twelve"
keys Escape
for _ in $(seq 50); do [[ "$(row 2)" == "$module_title" ]] && break; sleep 0.1; done
[[ "$(row 2)" == "$module_title" ]] || fail "Esc did not leave the notepad"
if screen | grep -q "remember page twelve"; then fail "the notes are still shown"; fi
keys M-v
wait_for "NotePad"
keys n
wait_for "remember page twelve"

# Exit: only the bookmark file stays, holding the entry (written back by
# the bookmark list when it was left, with its title line).
keys Escape
sleep 0.3
keys M-f
wait_for "Exit"
keys x
# The notes are asked about: Discard.
wait_for "The notepad holds notes. Save them?"
keys Right Enter
[[ "$(written "$tmp/exit")" == "EXIT=0" ]] || fail "exit status: $(cat "$tmp/exit" 2>/dev/null)"
[[ "$(ls -A "$work")" == "{ZDT}BKM.TMP" ]] || fail "work files left: $(ls -A "$work")"
bkm="$work/{ZDT}BKM.TMP"
[[ "$(head -c 13 "$bkm" | od -An -c | tr -s ' ')" == " 033 T B o o k m a r k s \r \n" ]] ||
  fail "no title line: $(od -c "$bkm" | head -3)"
[[ "$(wc -l <"$bkm")" -eq 2 ]] || fail "not one entry: $(od -c "$bkm")"
entry="$(sed -n 2p "$bkm" | tr -d '\r')"
# The entry keeps the module's full name: the list is shared by every book.
book_caps="$(cd "$book" && pwd | tr '[:lower:]' '[:upper:]')"
[[ "$entry" =~ ^$'\x11'"$book_caps"/ZDT[0-9]{5}\.ZDX,[0-9]+,1$'\x16'"  "(.*)" "$'\x10'$ ]] ||
  fail "entry: $(sed -n 2p "$bkm" | od -c)"
[[ "${BASH_REMATCH[1]}" == *"$name"* ]] || fail "the entry's title: ${BASH_REMATCH[1]}"
echo "PASS"
