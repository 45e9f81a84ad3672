# Shared by the end-to-end tests that drive the real reader in tmux.
# Usage, at the top of a test:   . "$(dirname "$0")/lib/reader_tmux.sh" SOCKET-PREFIX
# Gives: $tmp (removed at exit), $sock (this test's own tmux server, killed at
# exit), and fail, screen, wait_for, wait_gone, keys, title.  The session is
# always named "s".
: "${ZDK_BIN_DIR:?}" "${ZDK_SOURCE_DIR:?}" "${ZDK_BUILD_DIR:?}"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

tmp="$(mktemp -d)"
sock="${1:-zdt-e2e}-$$"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -L "$sock" capture-pane -p -t s 2>/dev/null || true
  exit 1
}
screen() { tmux -L "$sock" capture-pane -p -t s; }
# Waits up to 10 s for the text to appear on the screen.
wait_for() {
  for _ in $(seq 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "waited for: $1"
}
# Waits up to 10 s for the text to leave the screen.
wait_gone() {
  for _ in $(seq 100); do
    if ! screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "still on the screen: $1"
}
keys() { tmux -L "$sock" send-keys -t s "$@"; }
# The title in the top line of the text window's frame.
title() { screen | sed -n 2p | sed 's/[═╔╗]//g;s/^ *//;s/ *$//'; }
# The path of a work file of the one reader running with TEMP=$1 (the run's
# own directory inside it, "{ZDT}RUN." and six characters); "" when there
# is no such directory or more than one.
run_file() {
  local dirs=("$1"/'{ZDT}RUN.'*)
  [[ ${#dirs[@]} -eq 1 && -d "${dirs[0]}" ]] && echo "${dirs[0]}/$2"
  return 0
}
# True while a reader's run directory is left in $1.
run_dir_left() { compgen -G "$1/{ZDT}RUN.*" >/dev/null; }
