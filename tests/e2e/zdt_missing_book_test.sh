#!/usr/bin/env bash
# The reader started on a book that does not exist: the two error lines stay
# on the terminal, the exit status is 1, and no file is written.
set -euo pipefail
: "${ZDK_BIN_DIR:?}"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

tmp="$(mktemp -d)"
sock="zdt-e2e-missing-$$"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir "$tmp/empty"

tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$tmp/empty' && TEMP= '$ZDK_BIN_DIR/zdt' NOBOOK; echo \"EXIT=\$?\" >'$tmp/exit'; sleep 60"
for _ in $(seq 100); do [[ -f "$tmp/exit" ]] && break; sleep 0.1; done
shown="$(tmux -L "$sock" capture-pane -p -t s)"
status="$(cat "$tmp/exit" 2>/dev/null || true)"
[[ "$status" == "EXIT=1" ]] || { echo "FAIL: exit status '$status'"; echo "$shown"; exit 1; }
grep -qF "ERROR 1: Main file (NOBOOK.TOC) not found." <<<"$shown" || { echo "FAIL: no error line"; echo "$shown"; exit 1; }
grep -qF "Unable to continue" <<<"$shown" || { echo "FAIL: no second line"; echo "$shown"; exit 1; }
[[ -z "$(ls -A "$tmp/empty")" ]] || { echo "FAIL: files written: $(ls -A "$tmp/empty")"; exit 1; }
echo "PASS"
