# Shared by the end-to-end tests that drive a real program (the reader, the
# toolkit's demo, the picture viewer) in tmux.
# Usage, at the top of a test:   . "$(dirname "$0")/lib/reader_tmux.sh" SOCKET-PREFIX
# Gives $tmp (removed at exit) and $sock (this test's own tmux server,
# started without any user configuration and killed at exit), and:
#   tmx ARGS...          tmux on this test's server
#   new_session NAME COLUMNS ROWS COMMAND
#                        a detached session running the shell command; the
#                        pane stays a minute after it ends, so its last screen
#                        can still be read.  NAME becomes the current session,
#                        the one the functions below act on (at first "s").
#   fresh_server         kills the server and moves to a new socket
#   screen [-e]          what the current session shows (-e: with colours)
#   display FORMAT       a tmux format of its pane, e.g. '#{cursor_y}'
#   keys KEYS...         send-keys to it (-l, -N as send-keys takes them)
#   shows TEXT [SECONDS] true once the screen shows TEXT, within SECONDS or
#                        $wait_seconds (10 unless the test sets it)
#   wait_for TEXT [SECONDS], wait_gone TEXT
#                        wait for TEXT to appear, to leave; fail if it does not
#   written FILE [SECONDS]
#                        FILE's contents once it is written, or nothing
#   title                the title in the frame of the reader's text window
#   fail MESSAGE         reports the failure with the screen and ends the test;
#                        with keep_going=1 it counts it and goes on, and
#                        end_checks at the end fails the test if any check did
: "${ZDK_BIN_DIR:?}" "${ZDK_SOURCE_DIR:?}" "${ZDK_BUILD_DIR:?}"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

tmp="$(mktemp -d)"
sock_prefix="${1:-zdt-e2e}-$$"
sock="$sock_prefix"
servers=0
session=s
wait_seconds=10
failures=0
cleanup() {
  local i
  for ((i = 0; i <= servers; i++)); do
    tmux -L "$sock_prefix${i:+-$i}" kill-server 2>/dev/null || true
  done
  tmux -L "$sock_prefix" kill-server 2>/dev/null || true
  # A reader ended with its server may still be writing its work files for
  # a moment; the directory goes once it has finished.
  for ((i = 0; i < 50; i++)); do
    rm -rf "$tmp" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$tmp" || true
}
trap cleanup EXIT

tmx() { tmux -L "$sock" -f /dev/null "$@"; }
new_session() {
  tmx new-session -d -s "$1" -x "$2" -y "$3" "$4; sleep 60"
  session=$1
}
# A new session on the socket of a server that is still exiting fails with
# "server exited unexpectedly"; a fresh socket avoids the race.
fresh_server() {
  tmx kill-server 2>/dev/null || true
  servers=$((servers + 1))
  sock="$sock_prefix-$servers"
}

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen 2>/dev/null || true
  failures=$((failures + 1))
  [[ -n "${keep_going:-}" ]] || exit 1
}
end_checks() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
}

screen() { tmx capture-pane -p -t "$session" "$@"; }
display() { tmx display -p -t "$session" "$1"; }
keys() { tmx send-keys -t "$session" "$@"; }

shows() {
  local limit=${2:-$wait_seconds} i
  for ((i = 0; i < limit * 20; i++)); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  return 1
}
wait_for() { shows "$@" || fail "waited for: $1"; }
wait_gone() {
  local i
  for ((i = 0; i < wait_seconds * 20; i++)); do
    if ! screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  fail "still on the screen: $1"
}
written() {
  local limit=${2:-$wait_seconds} i
  for ((i = 0; i < limit * 20; i++)); do
    if [[ -s "$1" ]]; then cat "$1"; return 0; fi
    sleep 0.05
  done
}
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
