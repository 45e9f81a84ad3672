#!/usr/bin/env bash
# zdkindex as a script sees it: plain lines on a pipe, no wait for a key, the
# exit status, the work file in TEMP and the line added to PACKING.LST.
set -euo pipefail
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir book tmp
crlf() { printf '%s\r\n' "$@"; }
crlf "ZDT.TOC" "ZDT00001.ZDX" "GONE.ZDX" "ZDT00003.ZDX" > book/ZDT.MFL
printf '\033TMy book\r\n\021ZDT00001.ZDX,1\026 Getting started\020\r\n' > book/ZDT.TOC
crlf "The well-known exten-" "sion of 1995 words." > book/ZDT00001.ZDX
crlf "words again" > book/ZDT00003.ZDX
crlf ">$work/book/" "ZDT.TOC" "ZDT00001.ZDX" "ZDT00003.ZDX" > book/PACKING.LST

fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
TEMP="$work/tmp" "$bin/zdkindex" book/zdt < /dev/null > out.txt 2>err.txt || status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
# The memory figures belong to the machine.
sed -E 's/^Available memory: .*/Available memory: (figures)/' out.txt > shown.txt
blanks="                    "
expected="
ZDK Index builder 1.01
Available memory: (figures)

Indexing: book/zdt.MFL
To: book/ZDT.IDX
Work file: $work/tmp/{ZDK}WRK
Indexing book/ZDT.TOC$blanks
Indexing book/ZDT00001.ZDX$blanks
Indexing book/ZDT00003.ZDX$blanks
Merging  100 % complete.  Word Count  10
ZDKINDEX: Complete, no errors detected"
diff <(printf '%s\n' "$expected") shown.txt || fail "screen output differs"
[[ ! -s err.txt ]] || fail "messages after a good run: $(cat err.txt)"
grep -Eq '^Available memory:  [0-9]+ , buffer size= [0-9]+$' out.txt || fail "memory line: $(sed -n 3p out.txt)"

# Records: word (20 bytes), group (2 bytes), bitmap (8 bytes); module n of
# group 0 is bit n-1 of the last byte.
records="$(od -An -v -tx1 -w30 book/ZDT.IDX | tr -d ' ')"
rec() { printf '%-20s' "$1" | od -An -v -tx1 | tr -d ' \n'; printf '0000%s\n' "$2"; }
expected_records="$(rec AGAIN 0000000000000008; rec BOOK 0000000000000001; rec EXTENSION 0000000000000002
  rec GETTING 0000000000000001; rec OF 0000000000000002; rec STARTED 0000000000000001
  rec THE 0000000000000002; rec TMY 0000000000000001; rec WELL-KNOWN 0000000000000002
  rec WORDS 000000000000000a)"
# WORDS is in modules 2 and 4; line 3 names a missing file and keeps its number.
diff <(printf '%s\n' "$expected_records") <(printf '%s\n' "$records") || fail "index records differ"
[[ -z "$(ls tmp)" ]] || fail "work file left behind: $(ls tmp)"
tail -c 9 book/PACKING.LST | cmp -s - <(printf 'ZDT.IDX\r\n') || fail "PACKING.LST does not end with ZDT.IDX"

# A missing module file list is the user's mistake: one message on standard
# error, named by the program, exit status 1; no bell and no key awaited in
# a pipe.
status=0
TEMP="$work/tmp" "$bin/zdkindex" nothing/here < /dev/null > out.txt 2>err.txt || status=$?
[[ $status -eq 1 ]] || fail "missing list: exit status $status"
diff <(printf '%s\n' "zdkindex: Error - Module file list nothing/here.MFL not found: unable to proceed") err.txt ||
  fail "missing list: message differs"
! grep -q $'\a' out.txt || fail "missing list: a bell in the output"
echo "zdkindex output: ok"
