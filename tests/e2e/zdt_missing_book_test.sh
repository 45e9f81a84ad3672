#!/usr/bin/env bash
# The reader started on a book that does not exist: the two error lines stay
# on the terminal, the exit status is 1, and no file is written.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-e2e-missing
mkdir "$tmp/empty"

new_session s 80 25 "cd '$tmp/empty' && TEMP= '$ZDK_BIN_DIR/zdt' NOBOOK; echo \"EXIT=\$?\" >'$tmp/exit'"
status="$(written "$tmp/exit")"
shown="$(screen)"
[[ "$status" == "EXIT=1" ]] || fail "exit status '$status'"
grep -qF "ERROR 1: Main file (NOBOOK.TOC) not found." <<<"$shown" || fail "no error line"
grep -qF "Unable to continue" <<<"$shown" || fail "no second line"
[[ -z "$(ls -A "$tmp/empty")" ]] || fail "files written: $(ls -A "$tmp/empty")"
echo "PASS"
