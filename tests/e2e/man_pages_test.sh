#!/usr/bin/env bash
# The manual pages: one for every program of the kit, each read by man
# without a warning, with the sections a reader looks for, and naming every
# option its program's --help names; one date for all, each naming the
# others; zdt(1)'s key table with every key its menus show.
set -uo pipefail
: "${ZDK_BIN_DIR:?}" "${ZDK_SOURCE_DIR:?}"
command -v man >/dev/null || { echo "man is not installed (man-db)"; exit 1; }
export MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }
err="$(mktemp)"
trap 'rm -f "$err"' EXIT

programs=(zdkobj zdk zdkindex zdt zdtp)
[[ -x "$ZDK_BIN_DIR/zdkbook" ]] && programs+=(zdkbook)
for p in "${programs[@]}"; do
  page="$ZDK_SOURCE_DIR/man/$p.1"
  if [[ ! -f "$page" ]]; then check false "no manual page for $p"; continue; fi
  text="$(man --warnings -l "$page" 2>"$err")"; status=$?
  check '[[ $status -eq 0 && ! -s "$err" ]]' "man --warnings -l $p.1: status $status: $(cat "$err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    check 'grep -qx "$section" <<<"$text"' "$p.1 has no $section section"
  done
  check 'grep -q "^ *$p - " <<<"$text"' "$p.1: the NAME line"
  # Every option of the program's own usage, in the page.
  for option in $("$ZDK_BIN_DIR/$p" --help </dev/null | grep -oE -- '(--[a-z][a-z-]*|/[A-Z][=-])' | sort -u); do
    check 'grep -qF -- "$option" <<<"$text"' "$p.1 does not name $option"
  done
done
# A program allowed once runs unasked for the rest of the run: the page
# must say so, since a book others can write to can change it meanwhile.
zdt_text="$(MANWIDTH=1000 man -l "$ZDK_SOURCE_DIR/man/zdt.1" 2>/dev/null | tr -s ' \n' '  ')"
check 'grep -q "asked about once per run" <<<"$zdt_text"' "zdt.1 does not say a program is asked about once per run"
check 'grep -q "others can write to can change a program" <<<"$zdt_text"' \
  "zdt.1 does not say that a book directory others can write to can change an allowed program"
for page in "$ZDK_SOURCE_DIR"/man/*.1; do
  name="$(basename "$page" .1)"
  check '[[ -x "$ZDK_BIN_DIR/$name" ]]' "a manual page for $name, which is not built"
done

# The pages are one set: one date, and each names every other program of
# the kit under SEE ALSO.
dates="$(sed -n 's/^\.TH [^ ]* [0-9] "\([^"]*\)".*/\1/p' "$ZDK_SOURCE_DIR"/man/*.1 | sort -u)"
check '[[ $(wc -l <<<"$dates") -eq 1 ]]' "the pages' dates disagree: $(tr '\n' ',' <<<"$dates")"
for p in "${programs[@]}"; do
  also="$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$ZDK_SOURCE_DIR/man/$p.1")"
  for other in "${programs[@]}"; do
    [[ "$other" == "$p" ]] && continue
    check 'grep -q "^\.BR $other (1)" <<<"$also"' "$p.1 does not name $other under SEE ALSO"
  done
done

# zdt(1)'s key table names every key the reader's menus show beside their
# entries ("Open       Enter", "Paste        Shift-Ins").
keys="$(man -l "$ZDK_SOURCE_DIR/man/zdt.1" 2>/dev/null | sed -n '/^   Keys/,/^[A-Z]/p' | tr '[:upper:]' '[:lower:]')"
menu_keys="$(grep -oE '\{"[^"]*  +[A-Za-z]+[-+][A-Za-z0-9]+"|\{"[^"]*  +(F[0-9]+|Enter|Esc)"' \
               "$ZDK_SOURCE_DIR/reader/views/menus.cc" | sed -E 's/.* ([^ ]+)"$/\1/; s/-/+/' | sort -u)"
check '[[ -n "$menu_keys" ]]' "no keys found in reader/views/menus.cc"
for key in $menu_keys; do
  check 'grep -qiF -- "$key" <<<"$keys"' "zdt.1's key table lacks $key, which a menu shows"
done
exit $fail
