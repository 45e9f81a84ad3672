#!/usr/bin/env bash
# ./run PROGRAM ARGS runs the program of the build in the caller's directory,
# so the caller's relative paths work, and keeps the build's messages off the
# program's standard output.  Only for the repository's own build/, which
# ./run uses.
set -uo pipefail
: "${ZDK_SOURCE_DIR:?}" "${ZDK_BUILD_DIR:?}"
if [[ "$(cd "$ZDK_BUILD_DIR" && pwd)" != "$(cd "$ZDK_SOURCE_DIR" && pwd)/build" ]]; then
  echo "SKIP: ./run works on build/, this build is $ZDK_BUILD_DIR"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

mkdir book
printf '= Heading {#h}\nSome text, see [[h]].\n' >book.txt
out="$("$ZDK_SOURCE_DIR/run" zdkobj book.txt BOOK.OBJ 2>"$work/err")"; status=$?
check '[[ $status -eq 0 && -f BOOK.OBJ ]]' "./run zdkobj in the caller's directory ($status): $out $(cat "$work/err")"
check '[[ "$out" == "BOOK.OBJ: 2 records" ]]' "only the program's output on standard output: '$out'"
printf 'BOOK.OBJ\nbook/\n\n1\n\n' >BOOK.CMD
out="$("$ZDK_SOURCE_DIR/run" zdk BOOK.CMD 2>/dev/null)"; status=$?
check '[[ $status -eq 0 && -f book/ZDT.TOC && -x book/zdt ]]' "./run zdk BOOK.CMD ($status): $out"
out="$("$ZDK_SOURCE_DIR/run" nothing 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -q "no program nothing" <<<"$out"' "./run of an unknown program ($status): $out"
exit $fail
