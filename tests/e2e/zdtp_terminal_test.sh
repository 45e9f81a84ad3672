#!/usr/bin/env bash
# zdtp in a real terminal (tmux): asks for the name, shows the picture as
# character art in its colours, returns on one key (a function key's whole
# sequence included) with status 0, and returns to the text screen.  Inside
# tmux an outer iTerm or kitty still gets character art; SIGTERM while the
# picture is up ends zdtp with the terminal back in its text screen and modes.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdtp-e2e
zdtp="$ZDK_BIN_DIR/zdtp"
cd "$tmp"

# A 320 x 200 256-colour picture: the left half colour 1 (pure red), the
# right half colour 2 (pure blue), with its palette at the end.
{
  printf '\x0a\x05\x01\x08'                 # manufacturer, version 5, RLE, 8 bits
  printf '\x00\x00\x00\x00\x3f\x01\xc7\x00' # 0,0 - 319,199
  head -c 53 /dev/zero                      # resolution and 16-colour palette
  printf '\x01\x40\x01'                     # 1 plane, 320 bytes a line
  head -c 60 /dev/zero
  for ((row = 0; row < 200; row++)); do
    printf '\xff\x01\xff\x01\xe2\x01\xff\x02\xff\x02\xe2\x02'  # 160 x 1, 160 x 2
  done
  printf '\x0c\x00\x00\x00\xff\x00\x00\x00\x00\xff'
  head -c 759 /dev/zero
} > RED.PCX

# Red and blue cells, as 24-bit or 256-colour attributes.
red='(38|48);(2;255;0;0|5;196|5;9)'
blue='(38|48);(2;0;0;255|5;21|5;12)'
# True once the screen shows the picture's red, within 5 seconds.
picture_shown() {
  local i
  for ((i = 0; i < 100; i++)); do
    screen -e | grep -qE "$red" && return 0
    sleep 0.05
  done
  return 1
}

new_session zdtp 100 30 "cd '$tmp' && TERM=xterm-256color '$zdtp'; echo STATUS=\$?"
shows "Enter file name:" 5 || fail "no prompt"
screen | grep -qF "ZDTP.EXE - display a PCX file" || fail "no title"
keys "red" Enter
picture_shown || fail "no red"
screen=$(screen -e)
grep -qE "$blue" <<<"$screen" || fail "no blue"
grep -qF "STATUS=" <<<"$screen" && fail "ended before a key"

keys F5
shows "STATUS=0" 5 || fail "no return after a key"
after=$(screen)
grep -qF "ZDTP.EXE - display a PCX file" <<<"$after" || fail "the text screen is not back"
# Nothing of F5's escape sequence may reach the shell's screen.
grep -qE '\[15~|~' <<<"$after" && fail "stray key bytes"
fresh_server

# Started from iTerm or kitty, tmux passes TERM_PROGRAM and KITTY_WINDOW_ID on;
# their image sequences would not get through tmux, character art does.
new_session zdtp 100 30 \
  "cd '$tmp' && TERM=xterm-256color TERM_PROGRAM=iTerm.app KITTY_WINDOW_ID=1 '$zdtp' RED.PCX; echo STATUS=\$?"
picture_shown || fail "no character art inside tmux"
keys C-c  # Ctrl+C is a key
shows "STATUS=0" 5 || fail "Ctrl+C did not end the picture as a key"
fresh_server

# SIGTERM while the picture waits for its key.
new_session zdtp 100 30 \
  "cd '$tmp' && export TERM=xterm-256color && sh -c 'echo \$\$ >pid; exec \"$zdtp\" RED.PCX'; echo STATUS=\$?; stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '; echo"
picture_shown || fail "no picture before SIGTERM"
pid=$(cat pid 2>/dev/null || true)
[[ -n "$pid" ]] || fail "no pid"
kill -TERM "$pid"
shows "STATUS=143" 5 || fail "SIGTERM did not end zdtp"
after=$(screen)
grep -qE '[▌█▀▄]' <<<"$after" && fail "the picture's screen is still up"
grep -qE '(^| )icanon echo' <<<"$after" || fail "the terminal is left in raw mode"
echo "zdtp terminal test passed"
