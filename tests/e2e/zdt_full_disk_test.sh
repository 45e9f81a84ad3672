#!/usr/bin/env bash
# The real reader on a terminal (tmux) with TEMP on a small tmpfs that is
# then filled up: Create BookMark, leaving the edited bookmark list, Copy,
# File > Save over an existing file and leaving the notepad each fail with
# their message, and the notes, the bookmarks, the clipboard and the saved
# file keep their old bytes exactly; the reader stays in the notepad with the
# notes as typed, writes them once there is room, and exits normally.
# Mounting needs root: otherwise the test is skipped with a message.
set -euo pipefail
export LC_ALL=C.UTF-8
if [[ "$(id -u)" -ne 0 ]]; then
  echo "SKIP: mounting a small tmpfs needs root"
  exit 0
fi
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-full

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
book="$tmp/book"
cp -r "$sample" "$book"
disk="$tmp/disk"
mkdir -p "$disk"
# The disk is the user's own, as a work directory must be (tmpfs is 1777 by
# default, and a directory others can write to is refused).
if ! mount -t tmpfs -o size=256k,mode=0700 tmpfs "$disk" 2>"$tmp/mount.err"; then
  echo "SKIP: cannot mount a tmpfs here: $(cat "$tmp/mount.err")"
  exit 0
fi
unmount() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true
  cleanup
}
trap unmount EXIT

# Answers the message box showing $1 with OK.
answer() {
  wait_for "$1"
  keys Enter
  wait_gone "$1"
}
# Every "Error writing history file" now on the screen is answered.
answer_history() {
  for _ in $(seq 20); do
    sleep 0.3
    screen | grep -qF "Error writing history file" || return 0
    keys Enter
  done
}
# Selects the rest of the cursor's line with Shift+End... the terminal sends
# Shift+arrows; six of them will do.
select_some() { for _ in 1 2 3 4 5 6; do keys S-Right; done; sleep 0.3; }

printf 'the saved text before\r\n' >"$disk/SAVED.TXT"
# The bookmarks fill their last block exactly, so that one more entry needs
# a new block of the full disk (an append that fits the block takes none).
marks="$disk/{ZDT}BKM.TMP"
{
  printf '\x1bTBookmarks\r\n'
  for n in 1 2 3; do printf '\x11%s/ZDT0000%d.ZDX,1\x16  Entry %d \x10\r\n' "$book" "$n" "$n"; done
} >"$marks"
pad=$((4096 - $(stat -c %s "$marks") - 2))
printf '%*s\r\n' "$pad" "" >>"$marks"
[[ "$(stat -c %s "$marks")" -eq 4096 ]] || fail "bookmark file of $(stat -c %s "$marks") bytes"
tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$book' && TEMP='$disk' '$ZDK_BIN_DIR/zdt' ZDT.TOC; echo \"EXIT=\$?\" >'$tmp/exit'; sleep 60"
wait_for "Table of contents"

# While there is room: a module, notes, a copy.
keys Tab
sleep 0.3
keys Enter
wait_for "HINT: Press Escape to go back"
keys Down
select_some
keys C-c
sleep 0.3
keys M-v
wait_for "NotePad"
keys n
for _ in $(seq 50); do title | grep -q "Notepad" && break; sleep 0.1; done
keys -l "notes before the disk filled up"
wait_for "notes before the disk filled up"
keys Escape
wait_gone "notes before the disk filled up"

notes="$(run_file "$disk" '{ZDT}NOT.TMP')"
clip="$(run_file "$disk" '{ZDT}EDT.TMP')"
for f in "$notes" "$clip" "$marks"; do [[ -s "$f" ]] || fail "not written while there was room: $f"; done
cp "$notes" "$tmp/notes.before"
cp "$clip" "$tmp/clip.before"
cp "$marks" "$tmp/marks.before"
cp "$disk/SAVED.TXT" "$tmp/saved.before"
listing="$(ls -AR "$disk")"

# The disk fills up.
dd if=/dev/zero of="$disk/fill" bs=4k 2>/dev/null || true
[[ "$(df --output=avail "$disk" | tail -1 | tr -d ' ')" -eq 0 ]] || fail "the disk is not full"

# Create BookMark.
keys M-e
wait_for "Create BookMark"
keys b
answer "Error writing to $marks"

# The bookmark list, an entry deleted, then left.
keys M-v
wait_for "BookMarks"
keys b
answer_history
wait_for "Hint: press Ctrl+Y to delete a line"
keys C-y
sleep 0.3
keys Escape
answer "Error saving bookmark ("
answer_history

# Copy.
select_some
keys C-c
answer "Error writing clipboard ("

# File > Save over the existing file.
keys S-F10
wait_for "File Name"
keys -l "$disk/SAVED.TXT"
keys Enter
wait_for "File already exists. Do you want to overwrite it?"
keys Enter
answer "Error: unable to save"
wait_for "Not saved."

# The notepad: typed into, then left.  The notes that could not be written
# stay on the screen, in the notepad, as typed.
keys M-v
wait_for "NotePad"
keys n
answer_history
wait_for "notes before the disk filled up"
keys End
keys -l " and after"
wait_for "and after"
keys Escape
wait_for "the notes are still here; free space or File > Save them elsewhere"
answer "Error writing notepad ("
screen | grep -q "notes before the disk filled up and after" || fail "the typed notes are gone"
title | grep -q "Notepad" || fail "the notepad was left"

cmp "$tmp/notes.before" "$notes" || fail "the notes changed"
cmp "$tmp/marks.before" "$marks" || fail "the bookmarks changed"
cmp "$tmp/clip.before" "$clip" || fail "the clipboard changed"
cmp "$tmp/saved.before" "$disk/SAVED.TXT" || fail "the saved file changed"
[[ "$(ls -AR "$disk" | grep -v '^fill$')" == "$(grep -v '^fill$' <<<"$listing")" ]] ||
  fail "files were left behind: $(ls -AR "$disk")"

# Room again: the notes are written as the notepad is left, and the reader
# ends normally.
rm "$disk/fill"
keys Escape
wait_gone "and after"
grep -q "notes before the disk filled up and after" "$notes" || fail "the notes were not written"
keys M-f
wait_for "Exit"
keys x
# The notes are asked about: Discard.
wait_for "The notepad holds notes. Save them?"
keys Right Enter
for _ in $(seq 100); do [[ -f "$tmp/exit" ]] && break; sleep 0.1; done
[[ "$(cat "$tmp/exit" 2>/dev/null)" == "EXIT=0" ]] || fail "exit status: $(cat "$tmp/exit" 2>/dev/null)"
cmp "$tmp/marks.before" "$marks" || fail "the bookmarks changed at exit"
echo "PASS"
