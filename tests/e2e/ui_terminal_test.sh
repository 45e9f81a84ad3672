#!/usr/bin/env bash
# The screen toolkit on a real terminal: the demo program in tmux.  Glyphs
# and colours as the terminal shows them, keys as tmux sends them, mouse
# reports, the enlarge request and the repaint after a resize, and the
# terminal given back after the normal end, SIGTERM, a crash and the
# critical-error screen.
set -euo pipefail

: "${ZDK_BIN_DIR:?}" "${ZDK_SOURCE_DIR:?}" "${ZDK_BUILD_DIR:?}"
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d)
socket="zdt_ui_$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The demo program is built with the tree (reader/ui/demo).
demo="$ZDK_BIN_DIR/ui_demo"
[[ -x "$demo" ]] || { echo "ui_demo is not built" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# start NAME WIDTH HEIGHT COMMAND...: the command in a new session; its exit
# status goes to $work/NAME.status, its process id to $work/NAME.pid.
start() {
  local name=$1 width=$2 height=$3
  shift 3
  cat >"$work/$name.sh" <<SCRIPT
echo \$\$ > '$work/$name.pid'
exec $* 2>'$work/$name.err'
SCRIPT
  tmx new-session -d -s "$name" -x "$width" -y "$height" \
    "sh '$work/$name.sh'; echo \$? > '$work/$name.status'; sleep 60"
  tmx set -t "$name" status off >/dev/null
  wait_for "$name" "" 1
}

screen() { tmx capture-pane -t "$1" -p; }
colours() { tmx capture-pane -t "$1" -p -e; }

# wait_for NAME TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local name=$1 text=$2 limit=${3:-5} i
  for ((i = 0; i < limit * 20; i++)); do
    if screen "$name" | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  return 1
}

wait_status() {
  local name=$1 i
  for ((i = 0; i < 100; i++)); do
    [[ -s "$work/$name.status" ]] && { cat "$work/$name.status"; return 0; }
    sleep 0.05
  done
  echo "none"
}

# --- A box and a dialog: glyphs, colours, keys --------------------------------
start dialog 80 25 "'$demo' dialog"
wait_for dialog "Demo dialog" || fail "the dialog is not shown"
shown=$(screen dialog)
grep -qF "║Glyphs: ◄link► ↑↓ ♦ ⌂ █░▒▓ ¢£ß" <<<"$shown" || fail "code page 437 glyphs: $(sed -n 3p <<<"$shown")"
grep -qF "┌─────────────────── Demo dialog ────────────────────┐" <<<"$shown" || fail "box top line"
grep -qF "«   OK   »          < CANCEL >          <  HELP  >" <<<"$shown" || fail "button row"
row25=$(sed -n 25p <<<"$shown")
[[ "$row25" == "Hint: Tab moves between the controls"* ]] || fail "hint line: $row25"
painted=$(colours dialog)
# Text window white on blue (DOS 1 is the terminal's 4), the box black on
# white, the shadow black on black, the highlighted line bright white.
grep -q $'\e\\[37m\e\\[44m' <<<"$painted" || grep -q $'\e\\[37;44m' <<<"$painted" || fail "text window colours"
grep -q $'\e\\[30m\e\\[47m' <<<"$painted" || grep -q $'\e\\[30;47m' <<<"$painted" || fail "box colours"
grep -q $'\e\\[40m  ' <<<"$painted" || fail "shadow colours"
grep -q $'\e\\[97mA highlighted line' <<<"$painted" || grep -q $'\e\\[1mA highlighted line' <<<"$painted" ||
  grep -q $'\e\\[1;37mA highlighted line' <<<"$painted" || fail "bright foreground"
[[ $(tmx display -p -t dialog '#{mouse_any_flag}') == 1 ]] || fail "mouse reports are not on"
tmx send-keys -t dialog X Tab Space Tab Tab Down
wait_for dialog "(♦) Two" || fail "radio group did not follow Down"
tmx send-keys -t dialog Enter
[[ $(wait_status dialog) == 0 ]] || fail "dialog exit status"
wait_for dialog "button=1 field=[Xhello] case=[X] word=[X] radio=2" ||
  fail "dialog results: $(screen dialog | grep button=)"
[[ $(tmx display -p -t dialog '#{alternate_on}') == 0 ]] || fail "alternate screen left on"
[[ $(tmx display -p -t dialog '#{mouse_any_flag}') == 0 ]] || fail "mouse reports left on"

# --- A terminal of eight colours: bright foregrounds in bold ---------------------
# The hot letter "F" is bright white on the grey bar; it must not vanish.
start colours8 80 25 "env TERM=screen '$demo' dialog"
wait_for colours8 "Demo dialog" || fail "the dialog is not shown with TERM=screen"
[[ $(screen colours8 | sed -n 1p) == " File  Edit  View"* ]] ||
  fail "menu bar with eight colours: $(screen colours8 | sed -n 1p)"
colours colours8 | sed -n 1p | grep -q $'\e\\[1m\e\\[37mF\|\e\\[1;37mF' ||
  fail "hot letter with eight colours: $(colours colours8 | sed -n 1p | cat -v)"
tmx send-keys -t colours8 Escape
[[ $(wait_status colours8) == 0 ]] || fail "eight-colour dialog exit status"

# --- Keys and mouse reports -----------------------------------------------------
start keys 80 25 "'$demo' keys"
wait_for keys "ready" || fail "keys demo not ready"
n=0
check_key() {  # tmux key name, expected code
  n=$((n + 1))
  tmx send-keys -t keys "$1"
  wait_for keys "key $n: $2" 2 || fail "key $1: expected $2, row 25: $(screen keys | sed -n 25p)"
}
check_key S-Right 1077
check_key Right 577
check_key BTab 1015
check_key S-F10 1093
check_key S-F7 1090
check_key F1 559
check_key F10 568
check_key C-Home 619
check_key S-Up 1072
check_key IC 582
check_key DC 583
check_key PPage 573
check_key NPage 581
check_key M-f 533
check_key M-c 546
check_key C-c 3
check_key C-s 19
check_key C-t 20
check_key C-y 25
check_key C-f 6
check_key C-g 7
check_key Tab 9
check_key Enter 13
# A lone Esc arrives at once, not held back for a sequence.
n=$((n + 1))
tmx send-keys -t keys Escape
wait_for keys "key $n: 27" 1 || fail "lone Esc"
# Typed Unicode: é is 130 in code page 437.
n=$((n + 1))
tmx send-keys -t keys -l "é"
wait_for keys "key $n: 130" 2 || fail "typed é"
# Mouse reports as the terminal sends them (SGR), a click: one 2001.
n=$((n + 1))
tmx send-keys -t keys -l $'\e[<0;10;5M\e[<0;10;5m'
wait_for keys "key $n: 2001 at 5,10" 2 || fail "mouse click: $(screen keys | sed -n 25p)"
n=$((n + 1))
tmx send-keys -t keys -l $'\e[<0;70;20M'
wait_for keys "key $n: 2001 at 20,70" 2 || fail "mouse press"
sleep 0.2
screen keys | grep -qF "key $((n + 1)):" && fail "a held left button repeated"
tmx send-keys -t keys -l $'\e[<0;70;20m'
tmx send-keys -t keys q
[[ $(wait_status keys) == 0 ]] || fail "keys exit status"
wait_for keys "keys read: $n" || fail "keys demo end"

# --- No busy waiting: an idle program uses no processor time --------------------
start idle 80 25 "'$demo' keys"
wait_for idle "ready" || fail "idle demo not ready"
pid=$(cat "$work/idle.pid")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
sleep 1
after=$(ticks "$pid")
((after - before <= 2)) || fail "idle program used $((after - before)) ticks in a second"

# --- SIGTERM from outside: the termination action, the terminal given back -----
kill -TERM "$pid"
status=$(wait_status idle)
[[ "$status" == 143 ]] || fail "SIGTERM exit status: $status"
[[ $(tmx display -p -t idle '#{alternate_on}') == 0 ]] || fail "alternate screen left on after SIGTERM"
[[ $(tmx display -p -t idle '#{mouse_any_flag}') == 0 ]] || fail "mouse left on after SIGTERM"

start marked 80 25 "env ZDT_DEMO_MARK='$work/mark' '$demo' keys"
wait_for marked "ready" || fail "marked demo not ready"
kill -HUP "$(cat "$work/marked.pid")"
status=$(wait_status marked)
[[ "$status" == 129 ]] || fail "SIGHUP exit status: $status"
grep -q terminated "$work/mark" 2>/dev/null || fail "the termination action did not run"

# --- A crash: the terminal restored and a report -------------------------------
start crash 80 25 "'$demo' keys"
wait_for crash "ready" || fail "crash demo not ready"
kill -SEGV "$(cat "$work/crash.pid")"
status=$(wait_status crash)
[[ "$status" == 139 ]] || fail "crash exit status: $status"
grep -q "internal error (signal 11)" "$work/crash.err" || fail "no crash report"
[[ $(tmx display -p -t crash '#{alternate_on}') == 0 ]] || fail "alternate screen left on after a crash"

# --- The critical-error screen --------------------------------------------------
start error 80 25 "'$demo' error 53"
wait_for error "ZDT.EXE Critical Error in function - 13" || fail "critical-error screen"
shown=$(screen error)
grep -qxF "Error Number is  9053" <<<"$(sed 's/ *$//' <<<"$shown")" || fail "error number line"
grep -qF "Position  13" <<<"$shown" || fail "position line"
grep -qF "Press any key to exit" <<<"$shown" || fail "press any key"
sleep 0.2
[[ -s "$work/error.status" ]] && fail "did not wait for a key"
tmx send-keys -t error x
[[ $(wait_status error) == 2 ]] || fail "critical error exit status"
grep -qF "Error Number is  9053" "$work/error.err" || fail "report not repeated on standard error"

# --- A small terminal asks to be enlarged; a resize repaints --------------------
start small 60 20 "'$demo' dialog"
wait_for small "Please enlarge the terminal to 80 x 25 (now 60 x 20)" ||
  fail "enlarge request: $(screen small | head -1)"
tmx resize-window -t small -x 80 -y 25
wait_for small "Demo dialog" || fail "no repaint after the resize"
tmx send-keys -t small Escape
[[ $(wait_status small) == 0 ]] || fail "small exit status"
wait_for small "button=2" || fail "Esc in the dialog: CANCEL"

# --- A child program gets the terminal and gives it back -----------------------
start child 80 25 "'$demo' child 'printf \"child output\\n\"; read line'"
wait_for child "child output" || fail "the child's output is not on the terminal"
[[ $(tmx display -p -t child '#{alternate_on}') == 0 ]] || fail "the child got the full-screen display"
[[ $(tmx display -p -t child '#{mouse_any_flag}') == 0 ]] || fail "the child got mouse reports"
tmx send-keys -t child "typed line" Enter
wait_for child "after the child, status 0" || fail "no repaint after the child: $(screen child | sed -n 25p)"
screen child | grep -qF "║Glyphs:" || fail "window not repainted after the child"
tmx send-keys -t child S-Right
[[ $(wait_status child) == 0 ]] || fail "child demo exit status"
wait_for child "child key: 1077" || fail "keys after the child"

# --- ZDT_MOUSE=0 turns the mouse off --------------------------------------------
start nomouse 80 25 "env ZDT_MOUSE=0 '$demo' keys"
wait_for nomouse "ready" || fail "nomouse demo not ready"
[[ $(tmx display -p -t nomouse '#{mouse_any_flag}') == 0 ]] || fail "mouse on despite ZDT_MOUSE=0"
tmx send-keys -t nomouse q

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "ui terminal checks passed"
