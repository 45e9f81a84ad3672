#!/usr/bin/env bash
# Searching in the real reader on a terminal (tmux), on a copy of the sample
# book with its word index: Ctrl+S for a word of the guide shows the results
# list (and writes {ZDT}SRC.TMP, in the run's own directory inside TEMP,
# byte for byte), Enter on a hit opens the
# module, F3 finds the word in it, F8 and F7 walk through the hits, Ctrl+F
# finds in the module shown, and a word that is not there is reported.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-search

# The screen text from the cursor on, in capitals.
at_cursor() {
  local x y
  read -r x y < <(display '#{cursor_x} #{cursor_y}')
  local line
  line="$(screen | sed -n "$((y + 1))p")"
  # Characters, not bytes: the frame is drawn in UTF-8.
  LC_ALL=C.UTF-8 bash -c 'printf "%s\n" "${1:$2}"' - "$line" "$x" | tr '[:lower:]' '[:upper:]'
}

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.IDX" ]] || fail "the sample book is not built with its index ($sample)"
book="$tmp/book"
work="$tmp/work"
cp -r "$sample" "$book"
mkdir -p "$work"

new_session s 80 25 "cd '$book' && TEMP='$work' ZDT_PRINTER='$tmp/printer' '$ZDK_BIN_DIR/zdt' ZDT.TOC"
wait_for "Table of contents"

# Ctrl+S: the SEARCH dialog, the word typed, Enter accepts.
keys C-s
wait_for "Search for"
wait_for "All Modules"
keys -l "heading"
keys Enter
wait_for " 4 files found."
[[ "$(title)" == "Search Results" ]] || fail "the results list is not shown: $(title)"
screen | grep -qF 'Search all modules for "HEADING"' || fail "description line"

# The results file: the block of one index search, byte for byte.
link() { printf '\x11%-40s,1\x16 %s \x10\r\n' "$1" "$2"; }
{
  printf '\x1bTSearch Results\r\n'
  printf 'Search all modules for "HEADING"\r\n'
  link ZDT.TOC "The ZDK Kit User Guide"
  link ZDT00002.ZDX "Writing a book"
  link ZDT00003.ZDX "Building the book with zdk"
  link ZDT.KYW "Keyword Index"
  printf ' 4 files found.\r\n\r\n'
} >"$tmp/expected"
results="$(run_file "$work" '{ZDT}SRC.TMP')"
[[ -n "$results" ]] || fail "no run directory in $work: $(ls -A "$work")"
cmp "$tmp/expected" "$results" || fail "results file differs: $(od -c "$results" | head -20)"

# Tab to the second hit, Enter opens it; F3 finds the word in it.
keys Tab
sleep 0.2
keys Tab
sleep 0.2
keys Enter
wait_for "HINT: Press Escape to go back"
[[ "$(title)" == "Writing a book" ]] || fail "Enter did not open the hit: $(title)"
keys F3
sleep 0.5
at_cursor | grep -q '^HEADING' || fail "F3 did not find the word: $(at_cursor)"
line_before="$(display '#{cursor_y}')"
keys F3
sleep 0.5
at_cursor | grep -q '^HEADING' || fail "F3 again did not find the next: $(at_cursor)"
[[ "$(display '#{cursor_y}')" != "$line_before" ]] ||
  fail "F3 again stayed on the same line"

# F8 and F7: the next and the previous hit of the list.
keys F8
for _ in $(seq 50); do [[ "$(title)" == "Building the book with zdk" ]] && break; sleep 0.1; done
[[ "$(title)" == "Building the book with zdk" ]] || fail "F8 did not open the next hit: $(title)"
keys F7
for _ in $(seq 50); do [[ "$(title)" == "Writing a book" ]] && break; sleep 0.1; done
[[ "$(title)" == "Writing a book" ]] || fail "F7 did not open the previous hit: $(title)"

# Ctrl+F in the module: the FIND dialog, a word, Enter; the cursor on it.
keys C-f
wait_for "Look for"
wait_for "Quick find"
# The field holds the text of the last search, the cursor before it.
keys -N 10 DC
keys -l "equals"
keys Enter
wait_gone "Look for"
sleep 0.3
at_cursor | grep -q '^EQUALS' || fail "Ctrl+F did not find the word: $(at_cursor)"

# A word that the module does not hold: " No match found ".
keys C-f
wait_for "Look for"
keys -N 10 DC
keys -l "zymurgy"
keys Enter
wait_for "No match found"
keys Enter
wait_gone "No match found"
# F3 with it: "No more matches found".
keys F3
wait_for "No more matches found"
keys Enter
wait_gone "No more matches found"

# A word no module holds: the book search says so and the module stays.
keys C-s
wait_for "Search for"
keys Enter
wait_for "No match found"
keys Enter
wait_gone "No match found"
[[ "$(title)" == "Writing a book" ]] || fail "the module did not come back: $(title)"
grep -qF 'Search all modules for "ZYMURGY"' "$results" || fail "second block missing"
if grep -qF 'HEADING' "$results"; then fail "forget past results kept the first block"; fi

keys M-f
wait_for "Open       Enter"
keys x
for _ in $(seq 100); do [[ -f "$results" ]] || break; sleep 0.1; done
[[ ! -f "$results" ]] || fail "the results file outlived the run"
if run_dir_left "$work"; then fail "the run's directory outlived the run"; fi
echo "PASS"
