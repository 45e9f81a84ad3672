#!/usr/bin/env bash
# The reader and the picture viewer in the terminals people have, in tmux:
# 80 x 24 with LANG=C (the hint line on the last row, frames and link marks
# in ASCII), NO_COLOR (attributes, no colour), TERM=vt100 (the selection in
# reverse video), a terminal too small (a request that fits, keys held
# back, Ctrl+C ends), Ctrl+Z and fg (stopped, then repainted), and Ctrl+S
# in the picture viewer (no flow control: it is a key and nothing freezes).
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-habits
keep_going=1
wait_seconds=5

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || { echo "the sample book is not built ($sample)" >&2; exit 1; }
zdt="$ZDK_BIN_DIR/zdt"
zdtp="$ZDK_BIN_DIR/zdtp"
work="$tmp/work"
mkdir -p "$work"

# reader NAME WIDTH HEIGHT ENVIRONMENT...: the reader on the sample book in
# a new session; its exit status goes to $tmp/NAME.exit.
reader() {
  local name=$1 width=$2 height=$3
  shift 3
  new_session "$name" "$width" "$height" \
    "cd '$sample' && env TEMP='$work' $* '$zdt' ZDT.TOC; echo \$? >'$tmp/$name.exit'"
  tmx set -t "$name" status off >/dev/null
}
# The colour and attribute sequences of row N as tmux shows them.
painted_row() { screen -e | sed -n "$1p"; }

# --- 80 x 24, LANG=C ---------------------------------------------------------
reader plain 80 24 LANG=C LC_ALL=C
shows "Table of contents" || fail "no contents at 80 x 24"
shown=$(screen)
[[ $(sed -n 24p <<<"$shown") == "Hint: place cursor on a hypertext link and press enter"* ]] ||
  fail "the hint line is not on row 24: $(sed -n 24p <<<"$shown")"
[[ $(sed -n 2p <<<"$shown") == "+----"*" The ZDK Kit User Guide "*"---+" ]] ||
  fail "frame in ASCII: $(sed -n 2p <<<"$shown")"
grep -qE '^\|< Welcome +>' <<<"$shown" || fail "link marks in ASCII"
LC_ALL=C grep -q $'[\x80-\xff]' <<<"$shown" && fail "bytes outside ASCII with LANG=C"
painted_row 5 | grep -q $'\e\\[4m' || fail "the link is not underlined"
keys M-f
shows "Open" || fail "the File menu does not open at 80 x 24"
keys Escape
keys M-f x
[[ $(written "$tmp/plain.exit") == 0 ]] || fail "exit status at 80 x 24: $(cat "$tmp/plain.exit" 2>/dev/null)"

# --- NO_COLOR: attributes, no colour ------------------------------------------
reader nocolour 80 24 NO_COLOR=1
shows "Table of contents" || fail "no contents with NO_COLOR"
painted=$(screen -e)
# (tmux itself follows each reset by the default colours, 39 and 49.)
grep -qE $'\e\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m' <<<"$painted" &&
  fail "a colour escape with NO_COLOR: $(grep -oE $'\e\\[[0-9;]*m' <<<"$painted" | sort -u | tr '\n' ' ' | cat -v)"
grep -q $'\e\\[7m' <<<"$(painted_row 1)" || fail "the menu bar is not in reverse with NO_COLOR"
keys M-f x

# --- TERM=vt100: the selection shows --------------------------------------------
reader vt100 80 24 TERM=vt100
shows "Table of contents" || fail "no contents with TERM=vt100"
keys S-Down S-Down
sleep 0.5
row=$(painted_row 4)
grep -q $'\e\\[7m' <<<"$row" || fail "the selection is not in reverse with TERM=vt100: $(cat -v <<<"$row")"
row=$(painted_row 12)
grep -q $'\e\\[7m' <<<"$row" && fail "text outside the selection is in reverse: $(cat -v <<<"$row")"
grep -q $'\e\\[7m' <<<"$(painted_row 1)" || fail "the menu bar is not in reverse with TERM=vt100"
keys Escape M-f x

# --- Too small: a request that fits, no blind keys, Ctrl+C ends -----------------
reader small 40 15
shows "Please enlarge the terminal to 80 x 24" || fail "no enlarge request at 40 x 15"
[[ $(screen | sed -n 2p) == "(now 40 x 15), or press q to quit"* ]] ||
  fail "the request is cut: $(screen | sed -n 2p)"
keys Down Down Enter M-f
sleep 0.3
tmx resize-window -t "$session" -x 80 -y 24
shows "Table of contents" || fail "no repaint at 80 x 24"
screen | grep -qF "Open" && fail "Alt+F typed blind opened the File menu"
[[ $(screen | sed -n 24p) == "Hint: place cursor on a hypertext link"* ]] ||
  fail "Enter typed blind followed a link: $(screen | sed -n 24p)"
tmx resize-window -t "$session" -x 40 -y 15
shows "Please enlarge" || fail "no request after the second resize"
keys C-c
[[ $(written "$tmp/small.exit") == 130 ]] || fail "Ctrl+C at 40 x 15: $(cat "$tmp/small.exit" 2>/dev/null)"
# Ctrl+C keeps the run's directory, so that the next start continues what it
# held (notes, history); that start removes it.
ls "$work" | grep -q '^{ZDT}RUN\.' || fail "the run's directory was not kept after Ctrl+C: $(ls "$work")"
rm -rf "$work"/'{ZDT}RUN.'*
reader smallq 60 20
shows "press q to quit" || fail "no enlarge request at 60 x 20"
keys q
[[ $(written "$tmp/smallq.exit") == 0 ]] || fail "q at 60 x 20: $(cat "$tmp/smallq.exit" 2>/dev/null)"
ls "$work" | grep -qv 'BKM' && fail "work files left after q: $(ls "$work")"
fresh_server

# --- Ctrl+Z stops the reader, fg brings its screen back --------------------------
new_session job 80 24 "env PS1='$ ' bash --norc --noprofile -i"
tmx set -t job status off >/dev/null
shows '$' || fail "no shell"
keys -l "cd '$sample' && TEMP='$work' sh -c 'echo \$\$ >\"$tmp/job.pid\"; exec \"$zdt\" ZDT.TOC'"
keys Enter
shows "Table of contents" || fail "the reader did not start in the shell"
pid=$(written "$tmp/job.pid")
keys C-z
shows "Stopped" || fail "Ctrl+Z did not stop the reader"
state=$(ps -o stat= -p "$pid" 2>/dev/null || true)
[[ "$state" == T* ]] || fail "the reader's state after Ctrl+Z: '$state'"
[[ $(display '#{alternate_on}') == 0 ]] || fail "the terminal is not restored while stopped"
keys fg Enter
shows "Table of contents" || fail "fg did not repaint the reader"
[[ $(screen | sed -n 24p) == "Hint: place cursor on a hypertext link"* ]] ||
  fail "the hint line after fg: $(screen | sed -n 24p)"
[[ $(display '#{alternate_on}') == 1 ]] || fail "no full-screen display after fg"
keys M-f x
shows '$' || fail "the reader did not end after fg"
fresh_server

# --- Ctrl+S in the picture viewer ---------------------------------------------
# A 320 x 200 256-colour picture in one colour (red).
{
  printf '\x0a\x05\x01\x08\x00\x00\x00\x00\x3f\x01\xc7\x00'
  head -c 53 /dev/zero
  printf '\x01\x40\x01'
  head -c 60 /dev/zero
  for ((row = 0; row < 200; row++)); do printf '\xff\x01\xff\x01\xff\x01\xff\x01\xff\x01\xc5\x01'; done
  printf '\x0c\x00\x00\x00\xff\x00\x00'
  head -c 762 /dev/zero
} >"$tmp/RED.PCX"
# flow NAME: the flow-control flags of the session's terminal, as stty
# reports them from outside.
flow() { stty -a -F "$(display '#{pane_tty}')" | tr ' ' '\n' | grep -xE -- '-?(ixon|ixoff)' | tr '\n' ' '; }
new_session pic 80 24 "stty ixon ixoff; cd '$tmp' && TERM=xterm-256color '$zdtp'; echo STATUS=\$?; sleep 60"
shows "Enter file name:" || fail "no prompt"
[[ $(flow) == "-ixon -ixoff " ]] || fail "flow control at the prompt: $(flow)"
keys RED Enter
for ((i = 0; i < 100; i++)); do
  screen -e | grep -qE '(38|48);(2;255;0;0|5;196|5;9)' && break
  sleep 0.05
done
screen -e | grep -qE '(38|48);(2;255;0;0|5;196|5;9)' || fail "no picture"
[[ $(flow) == "-ixon -ixoff " ]] || fail "flow control with the picture: $(flow)"
keys C-s
shows "STATUS=0" || fail "Ctrl+S froze the picture viewer"
[[ $(flow) == "ixon ixoff " ]] || fail "flow control not given back: $(flow)"

end_checks
echo "terminal habits test passed"
