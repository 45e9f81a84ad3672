#!/usr/bin/env bash
# The screen toolkit on a real terminal: the demo program in tmux.  Glyphs
# and colours as the terminal shows them, keys as tmux sends them, mouse
# reports, the enlarge request and the repaint after a resize, and the
# terminal given back after the normal end, SIGTERM, a crash and the
# critical-error screen.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-ui
# Every check runs, and the test reports all that failed.
keep_going=1
wait_seconds=5

# The demo program is built with the tree (reader/toolkit/demo).
demo="$ZDK_BIN_DIR/ui_demo"
[[ -x "$demo" ]] || { echo "ui_demo is not built" >&2; exit 1; }

# start NAME WIDTH HEIGHT COMMAND...: the command in a new session, now the
# current one; its exit status goes to $tmp/NAME.status, its process id to
# $tmp/NAME.pid, its standard error to $tmp/NAME.err.
start() {
  local name=$1 width=$2 height=$3
  shift 3
  cat >"$tmp/$name.sh" <<SCRIPT
echo \$\$ > '$tmp/$name.pid'
exec $* 2>'$tmp/$name.err'
SCRIPT
  new_session "$name" "$width" "$height" "sh '$tmp/$name.sh'; echo \$? > '$tmp/$name.status'"
  tmx set -t "$name" status off >/dev/null
  shows "" 1
}

# The exit status of the current session's command, once it has ended.
wait_status() {
  local status
  status=$(written "$tmp/$session.status" 5)
  echo "${status:-none}"
}

# --- A box and a dialog: glyphs, colours, keys --------------------------------
start dialog 80 25 "'$demo' dialog"
shows "Demo dialog" || fail "the dialog is not shown"
shown=$(screen)
grep -qF "║Glyphs: ◄link► ↑↓ ♦ ⌂ █░▒▓ ¢£ß" <<<"$shown" || fail "code page 437 glyphs: $(sed -n 3p <<<"$shown")"
grep -qF "┌─────────────────── Demo dialog ────────────────────┐" <<<"$shown" || fail "box top line"
grep -qF "«   OK   »          < CANCEL >          <  HELP  >" <<<"$shown" || fail "button row"
row25=$(sed -n 25p <<<"$shown")
[[ "$row25" == "Hint: Tab moves between the controls"* ]] || fail "hint line: $row25"
painted=$(screen -e)
# tmux has 256 colours: the DOS colours as the 256-colour table's.  Text
# window grey (246) on blue (19), the box black (16) on grey, the shadow
# black on black, the highlighted line bright white (231), the link
# underlined.
grep -q $'\e\\[38;5;246m\e\\[48;5;19m' <<<"$painted" || fail "text window colours"
grep -q $'\e\\[38;5;16m\e\\[48;5;246m' <<<"$painted" || fail "box colours"
grep -q $'\e\\[48;5;16m  ' <<<"$painted" || fail "shadow colours"
grep -q $'\e\\[38;5;231mA highlighted line' <<<"$painted" || fail "bright foreground"
grep -q $'\e\\[4mlink' <<<"$painted" || fail "link not underlined"
[[ $(display '#{mouse_any_flag}') == 1 ]] || fail "mouse reports are not on"
keys X Tab Space Tab Tab Down
shows "(♦) Two" || fail "radio group did not follow Down"
keys Enter
[[ $(wait_status) == 0 ]] || fail "dialog exit status"
# The field's text was selected: the X typed replaced it.
shows "button=1 field=[X] case=[X] word=[X] radio=2" ||
  fail "dialog results: $(screen | grep button=)"
[[ $(display '#{alternate_on}') == 0 ]] || fail "alternate screen left on"
[[ $(display '#{mouse_any_flag}') == 0 ]] || fail "mouse reports left on"

# --- A terminal of eight colours: bright foregrounds in bold ---------------------
# The hot letter "F" is bright white on the grey bar; it must not vanish, nor
# be white on the terminal's light grey: black, underlined.
start colours8 80 25 "env TERM=screen '$demo' dialog"
shows "Demo dialog" || fail "the dialog is not shown with TERM=screen"
[[ $(screen | sed -n 1p) == " File  Edit  View"* ]] ||
  fail "menu bar with eight colours: $(screen | sed -n 1p)"
screen -e | sed -n 1p | grep -q $'\e\\[30m\e\\[47m \e\\[4mF' ||
  fail "hot letter with eight colours: $(screen -e | sed -n 1p | cat -v)"
keys Escape
[[ $(wait_status) == 0 ]] || fail "eight-colour dialog exit status"

# --- Keys and mouse reports -----------------------------------------------------
start keys 80 25 "'$demo' keys"
shows "ready" || fail "keys demo not ready"
n=0
check_key() {  # tmux key name, expected code
  n=$((n + 1))
  keys "$1"
  shows "key $n: $2" 2 || fail "key $1: expected $2, row 25: $(screen | sed -n 25p)"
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
keys Escape
shows "key $n: 27" 1 || fail "lone Esc"
# Typed Unicode: é is 130 in code page 437.
n=$((n + 1))
keys -l "é"
shows "key $n: 130" 2 || fail "typed é"
# Mouse reports as the terminal sends them (SGR), a click: one 2001.
n=$((n + 1))
keys -l $'\e[<0;10;5M\e[<0;10;5m'
shows "key $n: 2001 at 5,10" 2 || fail "mouse click: $(screen | sed -n 25p)"
# The wheel: a code of its own a step, down and up.
n=$((n + 1))
keys -l $'\e[<65;10;5M'
shows "key $n: 2004" 2 || fail "wheel down"
n=$((n + 1))
keys -l $'\e[<64;10;5M'
shows "key $n: 2003" 2 || fail "wheel up"
n=$((n + 1))
keys -l $'\e[<0;70;20M'
shows "key $n: 2001 at 20,70" 2 || fail "mouse press"
sleep 0.2
screen | grep -qF "key $((n + 1)):" && fail "a held left button repeated"
keys -l $'\e[<0;70;20m'
keys q
[[ $(wait_status) == 0 ]] || fail "keys exit status"
shows "keys read: $n" || fail "keys demo end"

# --- A larger terminal: the screen in its middle, the mouse moved onto it -----
start big 120 40 "'$demo' keys"
shows "ready" || fail "big demo not ready"
[[ "$(screen | sed -n 8p)" == "$(printf '%20s' '') File  Edit  View"* ]] ||
  fail "not centred: $(screen | sed -n 8p)"
[[ -z "$(screen | sed -n 1,7p | tr -d ' ')" ]] || fail "rows above the screen not blank"
keys -l $'\e[<0;30;12M\e[<0;30;12m'
shows "key 1: 2001 at 5,10" 2 || fail "click not moved onto the screen: $(screen | sed -n 32p)"
# A click in the blank around it points at nothing.
keys -l $'\e[<0;3;2M\e[<0;3;2m'
tmx resize-window -t "$session" -x 100 -y 30
shows "$(printf '%10s' '') File  Edit  View" 2 || fail "not centred again after a resize"
keys -l $'\e[<0;11;3M\e[<0;11;3m'
shows "key 2: 2001 at 1,1" 2 || fail "after the resize: $(screen | sed -n 27p)"
keys q
[[ $(wait_status) == 0 ]] || fail "big exit status"
shows "keys read: 2" || fail "the click in the blank was read"

# --- A long job looks for Cancel cheaply and still sees Enter at once ----------
start cancel 80 25 "'$demo' cancel"
shows "working" || fail "cancel demo not working"
sleep 0.3
keys Enter
[[ $(wait_status) == 0 ]] || fail "cancel exit status"
shows "cancelled after" 2 || fail "Enter did not cancel: $(screen | head -3)"
read -r _ _ steps _ looks _ < <(screen | grep "cancelled after")
# The terminal is asked about once a millisecond, not after every step.
((looks * 100 < steps)) || fail "asked the terminal $looks times in $steps steps"

# --- No busy waiting: an idle program uses no processor time --------------------
start idle 80 25 "'$demo' keys"
shows "ready" || fail "idle demo not ready"
pid=$(cat "$tmp/idle.pid")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
sleep 1
after=$(ticks "$pid")
((after - before <= 2)) || fail "idle program used $((after - before)) ticks in a second"

# --- SIGTERM from outside: the termination action, the terminal given back -----
kill -TERM "$pid"
status=$(wait_status)
[[ "$status" == 143 ]] || fail "SIGTERM exit status: $status"
[[ $(display '#{alternate_on}') == 0 ]] || fail "alternate screen left on after SIGTERM"
[[ $(display '#{mouse_any_flag}') == 0 ]] || fail "mouse left on after SIGTERM"

start marked 80 25 "env ZDT_DEMO_MARK='$tmp/mark' '$demo' keys"
shows "ready" || fail "marked demo not ready"
kill -HUP "$(cat "$tmp/marked.pid")"
status=$(wait_status)
[[ "$status" == 129 ]] || fail "SIGHUP exit status: $status"
grep -q terminated "$tmp/mark" 2>/dev/null || fail "the termination action did not run"

# --- A crash: the terminal restored and a report -------------------------------
start crash 80 25 "'$demo' keys"
shows "ready" || fail "crash demo not ready"
kill -SEGV "$(cat "$tmp/crash.pid")"
status=$(wait_status)
[[ "$status" == 139 ]] || fail "crash exit status: $status"
grep -q "internal error (signal 11)" "$tmp/crash.err" || fail "no crash report"
[[ $(display '#{alternate_on}') == 0 ]] || fail "alternate screen left on after a crash"

# --- The critical-error screen --------------------------------------------------
start error 80 25 "'$demo' error 53"
shows "ZDT.EXE Critical Error in function - 13" || fail "critical-error screen"
shown=$(screen)
grep -qxF "Error Number is  9053" <<<"$(sed 's/ *$//' <<<"$shown")" || fail "error number line"
grep -qF "Position  13" <<<"$shown" || fail "position line"
grep -qF "Press any key to exit" <<<"$shown" || fail "press any key"
sleep 0.2
[[ -s "$tmp/error.status" ]] && fail "did not wait for a key"
keys x
[[ $(wait_status) == 2 ]] || fail "critical error exit status"
grep -qF "Error Number is  9053" "$tmp/error.err" || fail "report not repeated on standard error"

# --- A small terminal asks to be enlarged; a resize repaints --------------------
start small 60 20 "'$demo' dialog"
shows "Please enlarge the terminal to 80 x 24 (now 60 x 20), or" ||
  fail "enlarge request: $(screen | head -1)"
tmx resize-window -t "$session" -x 80 -y 25
shows "Demo dialog" || fail "no repaint after the resize"
keys Escape
[[ $(wait_status) == 0 ]] || fail "small exit status"
shows "button=2" || fail "Esc in the dialog: CANCEL"

# --- A child program gets the terminal and gives it back -----------------------
start child 80 25 "'$demo' child 'printf \"child output\\n\"; read line'"
shows "child output" || fail "the child's output is not on the terminal"
[[ $(display '#{alternate_on}') == 0 ]] || fail "the child got the full-screen display"
[[ $(display '#{mouse_any_flag}') == 0 ]] || fail "the child got mouse reports"
keys "typed line" Enter
shows "after the child, status 0" || fail "no repaint after the child: $(screen | sed -n 25p)"
screen | grep -qF "║Glyphs:" || fail "window not repainted after the child"
keys S-Right
[[ $(wait_status) == 0 ]] || fail "child demo exit status"
shows "child key: 1077" || fail "keys after the child"

# --- ZDT_MOUSE=0 turns the mouse off --------------------------------------------
start nomouse 80 25 "env ZDT_MOUSE=0 '$demo' keys"
shows "ready" || fail "nomouse demo not ready"
[[ $(display '#{mouse_any_flag}') == 0 ]] || fail "mouse on despite ZDT_MOUSE=0"
keys q

end_checks
echo "ui terminal checks passed"
