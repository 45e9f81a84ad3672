#!/usr/bin/env bash
# Printing and saving in the real reader on a terminal (tmux), on a copy of
# the sample book: Shift+F7 prints the current module on the Generic printer
# into the file ZDT_PRINTER names (checked byte for byte); a printer command
# that fails gives "ERROR: printer not responding"; Shift+F10 saves the
# module as plain text (checked byte for byte), and saving again under the
# same name asks before overwriting and keeps the file after CANCEL.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-print

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
book="$tmp/book"
work="$tmp/work"
cp -r "$sample" "$book"
mkdir -p "$work"
module="Adding the word index with zdkindex"

# Starts the reader with the printer given and steps with F6 to the module.
start() {
  fresh_server
  new_session s 80 25 "cd '$book' && TEMP='$work' ZDT_PRINTER='$1' '$ZDK_BIN_DIR/zdt' ZDT.TOC"
  wait_for "Table of contents"
  for _ in $(seq 10); do
    [[ "$(title)" == "$module" ]] && return 0
    keys F6
    sleep 0.3
  done
  fail "F6 did not reach the module"
}
print_current() {
  keys S-F7
  wait_for "Postscript laser"
  wait_for "Current module"
  keys Enter
}

# The module printed: the title in bold (Generic prints it plainly), every
# line without link marks and trailing blanks, as UTF-8 lines ended by LF;
# nothing after the job's one page.
start "$tmp/printer"
print_current
wait_for "Printing complete"
keys Enter
wait_gone "Printing complete"
{
  printf '%s\n' "$module" "" "  zdkindex book/ZDT.MFL" "" \
    "reads every module named in the module list, cuts the text into words and" \
    "writes the word index ZDT.IDX beside it. With the index, the reader's book" \
    "search answers at once (see Search the book); without it, the search reads" \
    "every module. Run zdkindex again after each zdk." ""
} >"$tmp/expected.prn"
cmp "$tmp/expected.prn" "$tmp/printer" || fail "printed bytes differ: $(od -c "$tmp/printer" | tail -8)"

keys S-F10
wait_for "File Name"
wait_for "What name do you want to assign to the new file"
keys -l "$tmp/saved.txt"
keys Enter
wait_for "Saved as $tmp/saved.txt"
# Saved as text for other programs: the title, then every line without its
# link marks and trailing blanks, UTF-8 with LF line ends.
{
  printf '%s\n' "$module" "" "  zdkindex book/ZDT.MFL" "" \
    "reads every module named in the module list, cuts the text into words and" \
    "writes the word index ZDT.IDX beside it. With the index, the reader's book" \
    "search answers at once (see Search the book); without it, the search reads" \
    "every module. Run zdkindex again after each zdk." ""
} >"$tmp/expected.txt"
cmp "$tmp/expected.txt" "$tmp/saved.txt" || fail "saved bytes differ: $(od -c "$tmp/saved.txt" | head -8)"

# The same name again: the question, CANCEL (Esc) keeps the file.
printf 'keep me\r\n' >"$tmp/saved.txt"
keys S-F10
wait_for "File Name"
keys -l "$tmp/saved.txt"
keys Enter
wait_for "File already exists. Do you want to overwrite it?"
wait_for "Click on OK to overwrite $tmp/saved.txt"
keys Escape
wait_for "Not saved."
[[ "$(cat "$tmp/saved.txt")" == $'keep me\r' ]] || fail "CANCEL did not keep the file"
# OK replaces it.
keys S-F10
wait_for "File Name"
keys -l "$tmp/saved.txt"
keys Enter
wait_for "File already exists. Do you want to overwrite it?"
keys Enter
wait_for "Saved as $tmp/saved.txt"
cmp "$tmp/expected.txt" "$tmp/saved.txt" || fail "OK did not replace the file"

# A printer command that fails.
start "|false"
print_current
wait_for "ERROR: printer not responding"
wait_for "Please check your printer..."
keys Enter
wait_gone "ERROR: printer not responding"
[[ "$(title)" == "$module" ]] || fail "the module is not shown after the error: $(title)"
echo "PASS"
