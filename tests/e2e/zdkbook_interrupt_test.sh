#!/usr/bin/env bash
# zdkbook stopped at random moments: rebuilds of a 700-chapter book between
# two versions (700 and 640 modules), each sent SIGINT (or SIGKILL) after a
# random delay, always leave one whole book (every file as one of the two
# builds made it, the user's own files kept) and, after SIGINT, no work
# directory; what a SIGKILL leaves the next run repairs and removes.  Both
# ways of committing are tried: the exchange and the two renames.  Then the
# states a killed run can leave, made by hand, and SIGTERM and SIGHUP.
set -uo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
rounds="${ZDKBOOK_INTERRUPT_ROUNDS:-24}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work"
fail() { echo "FAIL: $*"; exit 1; }

for v in a b; do
  n=$([[ $v == a ]] && echo 700 || echo 640)
  for i in $(seq "$n"); do
    printf '# Chapter %d (%s)\n\nThe text of chapter %d in version %s: %s%d alpha beta gamma.\n\n' "$i" "$v" "$i" "$v" "$v" "$i"
  done > "$v.md"
done
mkdir book book/extra
echo "my notes" > book/NOTES.txt
echo "kept too" > book/extra/more.txt
for v in a b; do
  "$bin/zdkbook" "$v.md" -o book --break 1 > out.txt 2>&1 || fail "build $v: $(cat out.txt)"
  cp -a book "ref-$v"
done
[[ $(grep -c 'ZDX *.$' ref-a/ZDT.MFL) -eq 700 && $(grep -c 'ZDX *.$' ref-b/ZDT.MFL) -eq 640 ]] || fail "the two builds"

# Which build the book is, entirely: "a", "b", or the reason it is neither.
# With "own": the book's own files only (the user's may still be in the
# work directory of a killed run, which the next run moves back).
whole_book() {
  local skip=()
  [[ ${1:-} == own ]] && skip=(-x NOTES.txt -x extra)
  [[ -d book ]] || { echo "no book directory"; return; }
  local m
  while IFS= read -r m; do
    m=${m%$'\r'}
    m=${m%% *}
    [[ -z $m || -f book/$m ]] || { echo "book/$m named by ZDT.MFL is missing"; return; }
  done < book/ZDT.MFL
  for v in a b; do diff -rq "${skip[@]}" book "ref-$v" > /dev/null 2>&1 && { echo "$v"; return; }; done
  echo "neither build: $(diff -rq book ref-a | head -4) / $(diff -rq book ref-b | head -4)"
}

# One rebuild stopped by signal sig after a random delay; sets status.
stopped_rebuild() {
  local sig=$1 source=$2
  rm -f out.txt err.txt
  "$bin/zdkbook" "$source" -o book --break 1 > out.txt 2> err.txt &
  local pid=$!
  sleep "$(printf '0.%03d' $((RANDOM % 120)))"
  kill -s "$sig" "$pid" 2> /dev/null
  wait "$pid"
  status=$?
}

# A link to an anchor no heading has: with --strict, an error.
printf '# Broken\n\nSee [nothing](#nowhere).\n' > broken.md
for way in exchange renames; do
  if [[ $way == renames ]]; then export ZDKBOOK_NO_EXCHANGE=1; else unset ZDKBOOK_NO_EXCHANGE; fi
  stopped=0 finished=0
  for r in $(seq "$rounds"); do
    source=$([[ $((r % 2)) -eq 0 ]] && echo a.md || echo b.md)
    stopped_rebuild INT "$source"
    case $status in
      0) finished=$((finished + 1)) ;;
      130)
        stopped=$((stopped + 1))
        # No err.txt: the signal reached the shell's child before zdkbook ran.
        [[ ! -e err.txt ]] || grep -q 'stopped by signal 2; book/ is as it was before' err.txt ||
          fail "$way round $r: $(cat err.txt)"
        ;;
      *) fail "$way round $r: SIGINT gave exit status $status: $(cat err.txt)" ;;
    esac
    state=$(whole_book)
    [[ $state == [ab] ]] || fail "$way round $r after SIGINT: $state"
    [[ ! -e book.zdkbook-tmp ]] || fail "$way round $r: the work directory stayed after SIGINT ($status)"
  done
  (( stopped > 0 )) || fail "$way: no rebuild was stopped ($finished finished)"
  echo "$way: $stopped stopped, $finished finished by SIGINT rounds"

  for r in $(seq $((rounds / 2))); do
    source=$([[ $((r % 2)) -eq 0 ]] && echo a.md || echo b.md)
    stopped_rebuild KILL "$source"
    state=$(whole_book)
    [[ $state == [ab] || ! -e book.zdkbook-tmp ]] || state=$(whole_book own)
    if [[ $state != [ab] ]]; then
      # Only between the two renames may the book directory be missing.
      [[ $way == renames && $state == "no book directory" && -d book.zdkbook-tmp/old ]] ||
        fail "$way round $r after SIGKILL: $state"
    fi
    # A run killed before it marked its work directory leaves it empty, and
    # the next run removes that without a word; a marked one is reported.
    left=$([[ -e book.zdkbook-tmp/ZDKBOOK.RUN ]] && echo yes || echo no)
    # A zdk or zdkindex the killed run started may still be at work: its
    # work directory is in use until it ends, and the next run says so.
    said=""
    if [[ -f book.zdkbook-tmp/ZDKBOOK.RUN ]] && ! flock -n book.zdkbook-tmp/ZDKBOOK.RUN true; then
      "$bin/zdkbook" --strict broken.md -o book > out.txt 2> err.txt
      said=$(cat out.txt)
      grep -q 'another zdkbook is making this book in book.zdkbook-tmp' err.txt ||
        grep -q 'removed book.zdkbook-tmp' out.txt || fail "in use: $(cat out.txt err.txt)"
      for _ in $(seq 200); do [[ ! -f book.zdkbook-tmp/ZDKBOOK.RUN ]] || flock -n book.zdkbook-tmp/ZDKBOOK.RUN true && break; sleep 0.05; done
    fi
    # A failing run repairs first: the book is then as the killed run left it.
    "$bin/zdkbook" --strict broken.md -o book > out.txt 2> err.txt && fail "a broken source built"
    state=$(whole_book)
    [[ $state == [ab] ]] || fail "$way round $r, repaired: $state ($(cat out.txt err.txt))"
    [[ ! -e book.zdkbook-tmp ]] || fail "$way round $r: the leftover stayed: $(cat out.txt err.txt)"
    if [[ $left == yes ]]; then
      grep -q 'removed book.zdkbook-tmp, left by a zdkbook that was stopped' <<< "$said"$'\n'"$(cat out.txt)" ||
        fail "no word of the repair: $(cat out.txt)"
    fi
  done
done
unset ZDKBOOK_NO_EXCHANGE

# --- the states a killed run leaves, made by hand -----------------------
rm -rf book && cp -a ref-a book
identity() { stat -c '%d %i' "$1"; }
marker() { printf "zdkbook's work directory\n" > book.zdkbook-tmp/ZDKBOOK.RUN; }
# Between the two renames: the old book in old/, the new one half made.
mkdir -p book.zdkbook-tmp/book && cp ref-b/ZDT.TOC book.zdkbook-tmp/book/ && marker
echo "old $(identity book)" >> book.zdkbook-tmp/ZDKBOOK.RUN
echo "new $(identity book.zdkbook-tmp/book)" >> book.zdkbook-tmp/ZDKBOOK.RUN
mv book book.zdkbook-tmp/old
"$bin/zdkbook" --strict broken.md -o book > out.txt 2> err.txt
grep -q 'put book/ back from book.zdkbook-tmp/old; removed book.zdkbook-tmp' out.txt || fail "put back: $(cat out.txt)"
[[ $(whole_book) == a && ! -e book.zdkbook-tmp ]] || fail "not put back: $(whole_book)"
# Between the two renames, and then someone made another book directory:
# nothing is removed, and the user is asked which to keep.
mkdir -p book.zdkbook-tmp/book && marker
echo "old $(identity book)" >> book.zdkbook-tmp/ZDKBOOK.RUN
echo "new $(identity book.zdkbook-tmp/book)" >> book.zdkbook-tmp/ZDKBOOK.RUN
mv book book.zdkbook-tmp/old && mkdir book
"$bin/zdkbook" --strict broken.md -o book > out.txt 2> err.txt && fail "ran beside an old book put aside"
grep -q 'the book that was in book/ is in book.zdkbook-tmp/old, and another directory is in book now' err.txt ||
  fail "another directory: $(cat err.txt)"
rmdir book && mv book.zdkbook-tmp/old book && rm -r book.zdkbook-tmp
# After the exchange, before the user's files were moved over.
mkdir book.zdkbook-tmp && marker && mv book book.zdkbook-tmp/book && cp -a ref-b book
rm -r book/NOTES.txt book/extra
echo "old $(identity book.zdkbook-tmp/book)" >> book.zdkbook-tmp/ZDKBOOK.RUN
echo "new $(identity book)" >> book.zdkbook-tmp/ZDKBOOK.RUN
"$bin/zdkbook" --strict broken.md -o book > out.txt 2> err.txt
[[ $(whole_book) == b && ! -e book.zdkbook-tmp ]] || fail "the user's files not moved over: $(whole_book)"
# Before the commit: the book directory is as it was; the half-made book goes.
mkdir -p book.zdkbook-tmp/book && marker && cp ref-a/ZDT.TOC book.zdkbook-tmp/book/
"$bin/zdkbook" --strict broken.md -o book > out.txt 2> err.txt
[[ $(whole_book) == b && ! -e book.zdkbook-tmp ]] || fail "before the commit: $(whole_book)"
# Not zdkbook's: no marker.  Left alone, and the run refused.
mkdir book.zdkbook-tmp && echo "someone's" > book.zdkbook-tmp/file
"$bin/zdkbook" a.md -o book --break 1 > out.txt 2> err.txt && fail "ran over a directory not its own"
grep -q 'book.zdkbook-tmp is in the way and is not zdkbook.s work directory (it has no ZDKBOOK.RUN)' err.txt ||
  fail "foreign directory: $(cat err.txt)"
[[ -f book.zdkbook-tmp/file ]] || fail "a directory not zdkbook's was touched"
rm -r book.zdkbook-tmp
# Held by a run that is still going.
mkdir book.zdkbook-tmp && marker
flock --no-fork book.zdkbook-tmp/ZDKBOOK.RUN sleep 5 &
holder=$!
sleep 0.2
"$bin/zdkbook" a.md -o book --break 1 > out.txt 2> err.txt && fail "ran beside another zdkbook"
grep -q 'another zdkbook is making this book in book.zdkbook-tmp' err.txt || fail "held: $(cat err.txt)"
[[ -f book.zdkbook-tmp/ZDKBOOK.RUN ]] || fail "another run's directory was touched"
kill "$holder"; wait "$holder" 2> /dev/null
"$bin/zdkbook" a.md -o book --break 1 > out.txt 2> err.txt || fail "after the holder ended: $(cat err.txt)"
[[ $(whole_book) == a && ! -e book.zdkbook-tmp ]] || fail "after the holder ended: $(whole_book)"

# --- SIGTERM and SIGHUP, while zdk runs: passed on, 128 + the signal -----
mkdir -p fake
cp "$bin/zdkbook" "$bin/zdkindex" "$bin/zdt" "$bin/zdtp" "$bin/ZDT.HLP" "$bin/ZDTPOP.HLP" fake/
printf '#!/bin/sh\ntrap "echo zdk heard it > ../heard; exit 1" TERM HUP INT\nsleep 10 & wait\n' > fake/zdk
chmod +x fake/zdk
for sig in TERM HUP; do
  rm -f heard
  fake/zdkbook a.md -o book > out.txt 2> err.txt &
  pid=$!
  for _ in $(seq 100); do [[ -f book.zdkbook-tmp/BOOK.CMD ]] && break; sleep 0.05; done
  sleep 0.2
  kill -s "$sig" "$pid"
  wait "$pid"; status=$?
  want=$((128 + $(kill -l "$sig")))
  [[ $status -eq $want ]] || fail "SIG$sig: exit status $status, not $want: $(cat err.txt)"
  [[ -f heard ]] || fail "SIG$sig was not passed on to zdk"
  [[ $(whole_book) == a && ! -e book.zdkbook-tmp ]] || fail "SIG$sig: $(whole_book)"
done
echo "zdkbook interrupts: ok"
