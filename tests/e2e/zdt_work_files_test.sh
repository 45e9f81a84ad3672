#!/usr/bin/env bash
# Where the real reader keeps its work files, on a terminal (tmux), on copies
# of the sample book:
#   - a link planted as the bookmark file in TEMP is refused ("Error writing
#     to " and the name) and what it points to is untouched;
#   - with TEMP unset nothing is written into the current directory (the
#     book's), a link planted there as {ZDT}HST.TMP is not followed, and the
#     bookmarks go to ~/.local/state/zdk/ (mode 0700);
#   - two readers sharing one TEMP each keep their own history, also after
#     the other has ended;
#   - a TEMP others can write to, and one that is a link to another user's
#     directory, are not used: a message says so and the private default
#     serves;
#   - SIGTERM leaves the run's directory, and so does kill -9; the next
#     start continues what it holds and removes it.
set -euo pipefail
export LC_ALL=C.UTF-8
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-work

sample="$ZDK_BUILD_DIR/samples/guide/book"
[[ -f "$sample/ZDT.TOC" ]] || fail "the sample book is not built ($sample)"
book="$tmp/book"
cp -r "$sample" "$book"

# Two sessions at once: every target names its session exactly ("s" alone
# would also match a window called "sleep" in the other one).
screen() { tmux -L "$sock" capture-pane -p -t =s:; }
keys() { tmux -L "$sock" send-keys -t =s: "$@"; }
screen_t() { tmux -L "$sock" capture-pane -p -t =t:; }
keys_t() { tmux -L "$sock" send-keys -t =t: "$@"; }
wait_for_t() {
  for _ in $(seq 100); do
    if screen_t | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "--- screen t:"; screen_t; fail "session t waited for: $1"
}
# Starts the reader in session $1 with the environment $2 (words for env),
# in the book's directory; its pid goes to $tmp/pid.$1, its status to
# $tmp/exit.$1.
start_reader() {
  rm -f "$tmp/exit.$1" "$tmp/pid.$1"
  tmux -L "$sock" new-session -d -s "$1" -x 80 -y 25 \
    "cd '$book' && echo \$\$ >'$tmp/pid.$1' && env $2 '$ZDK_BIN_DIR/zdt' ZDT.TOC; echo \"EXIT=\$?\" >'$tmp/exit.$1'; sleep 60"
}
wait_exit() {
  for _ in $(seq 100); do [[ -f "$tmp/exit.$1" ]] && break; sleep 0.1; done
  [[ "$(cat "$tmp/exit.$1" 2>/dev/null)" == "EXIT=${2:-0}" ]] ||
    fail "reader $1 exit status: $(cat "$tmp/exit.$1" 2>/dev/null)"
}
# Alt+F, x in session $1 (and Discard, when the notes are asked about).
exit_reader() {
  tmux -L "$sock" send-keys -t "=$1:" M-f
  sleep 0.3
  tmux -L "$sock" send-keys -t "=$1:" x
  sleep 0.3
  if tmux -L "$sock" capture-pane -p -t "=$1:" | grep -q "The notepad holds notes"; then
    tmux -L "$sock" send-keys -t "=$1:" Right Enter
  fi
  wait_exit "$1"
}
# The reader's process in session $1 (the shell execs nothing, so its child).
reader_pid() { pgrep -P "$(cat "$tmp/pid.$1")" -x zdt; }

# --- A link planted as the bookmark file ----------------------------------
work="$tmp/work"
mkdir -p "$work"
printf 'precious\n' >"$tmp/victim"
ln -s "$tmp/victim" "$work/{ZDT}BKM.TMP"
start_reader s "TEMP='$work'"
wait_for "Table of contents"
keys M-e
wait_for "Create BookMark"
keys b
wait_for "Error writing to $work/{ZDT}BKM.TMP"
keys Enter
wait_gone "Error writing to"
# The list is not read through the link either.
keys M-v
wait_for "BookMarks"
keys b
wait_for "You have no bookmarks."
keys Enter
wait_gone "You have no bookmarks."
exit_reader s
[[ "$(cat "$tmp/victim")" == "precious" ]] || fail "the bookmark link was followed"
[[ -L "$work/{ZDT}BKM.TMP" ]] || fail "the planted link was replaced"
[[ "$(ls -A "$work")" == "{ZDT}BKM.TMP" ]] || fail "left in TEMP: $(ls -A "$work")"
tmux -L "$sock" kill-session -t =s

# --- TEMP unset ----------------------------------------------------------
home="$tmp/home"
mkdir -p "$home"
printf 'export PATH\n' >"$home/.bashrc"
ln -s ../home/.bashrc "$book/{ZDT}HST.TMP"
before="$(ls -A "$book")"
start_reader s "-u TEMP -u XDG_STATE_HOME HOME='$home'"
wait_for "Table of contents"
keys Tab
sleep 0.3
keys Enter
wait_for "HINT: Press Escape to go back"
keys M-e
wait_for "Create BookMark"
keys b
wait_for "A bookmark has been created for this module"
keys M-v
wait_for "NotePad"
keys n
for _ in $(seq 50); do title | grep -q "Notepad" && break; sleep 0.1; done
keys -l "a note"
wait_for "a note"
keys Escape
wait_gone "a note"
state="$home/.local/state/zdk"
[[ -d "$state" ]] || fail "no state directory $state"
[[ "$(stat -c %a "$state")" == 700 ]] || fail "the state directory is $(stat -c %a "$state")"
run="$(run_file "$state" '{ZDT}NOT.TMP')"
[[ -f "$run" ]] || fail "no notepad in a run directory in $state: $(ls -AR "$state")"
[[ "$(stat -c %a "$(dirname "$run")")" == 700 ]] || fail "the run directory is not private"
exit_reader s
[[ "$(ls -A "$book")" == "$before" ]] || fail "files appeared in the current directory: $(ls -A "$book")"
[[ "$(cat "$home/.bashrc")" == "export PATH" ]] || fail "the planted history link was followed"
[[ "$(ls -A "$state")" == "{ZDT}BKM.TMP" ]] || fail "left in the state directory: $(ls -A "$state")"
[[ "$(stat -c %a "$state/{ZDT}BKM.TMP")" == 600 ]] || fail "the bookmark file is not private"
rm "$book/{ZDT}HST.TMP"
tmux -L "$sock" kill-session -t =s

# --- Two readers, one TEMP -----------------------------------------------
shared="$tmp/shared"
mkdir -p "$shared"
start_reader s "TEMP='$shared'"
wait_for "Table of contents"
start_reader t "TEMP='$shared'"
wait_for_t "Table of contents"
# The first reader opens the first module, the second one the second.
keys Tab
sleep 0.3
keys Enter
wait_for "HINT: Press Escape to go back"
first_title="$(title)"
keys_t Tab Tab
sleep 0.3
keys_t Enter
wait_for_t "HINT: Press Escape to go back"
second_title="$(screen_t | sed -n 2p | sed 's/[═╔╗]//g;s/^ *//;s/ *$//')"
[[ "$first_title" != "$second_title" ]] || fail "both readers opened $first_title"
[[ "$(compgen -G "$shared/{ZDT}RUN.*" | wc -l)" -eq 2 ]] || fail "not two run directories: $(ls -A "$shared")"
exit_reader t
# The first reader's history still holds its own reading, and only that.
keys M-v
wait_for "History"
keys h
wait_for "Hint: press Ctrl+Y to delete a line"
screen | grep -qF -- "$first_title" || fail "the history lost $first_title"
if screen | grep -qF -- "$second_title"; then fail "the other reader's $second_title is in the history"; fi
exit_reader s
[[ "$(ls -A "$shared")" == "" ]] || fail "left in TEMP: $(ls -A "$shared")"
tmux -L "$sock" kill-session -t =s
tmux -L "$sock" kill-session -t =t

# --- Work directories that are not the user's alone ---------------------
open="$tmp/open"
mkdir -p "$open"
chmod 1777 "$open"
targets=("$open")
if [[ $(id -u) -eq 0 ]]; then
  # Another user's directory, through a link.
  mkdir -p "$tmp/theirs"
  chown 65534:65534 "$tmp/theirs"
  ln -s "$tmp/theirs" "$tmp/to-theirs"
  targets+=("$tmp/to-theirs")
fi
for target in "${targets[@]}"; do
  rm -rf "$home/.local"
  start_reader s "-u XDG_STATE_HOME TEMP='$target' HOME='$home'"
  wait_for "Work directory ($target/) not used: "
  keys Enter
  wait_gone "not used: "
  keys M-e
  wait_for "Create BookMark"
  keys b
  wait_for "A bookmark has been created for this module"
  exit_reader s
  [[ -z "$(ls -A "$target")" ]] || fail "the reader wrote into $target: $(ls -A "$target")"
  [[ -f "$home/.local/state/zdk/{ZDT}BKM.TMP" ]] || fail "the bookmarks did not go to the private default"
  tmux -L "$sock" kill-session -t =s
done

# --- Signals and abandoned run directories -------------------------------
start_reader s "TEMP='$shared'"
wait_for "Table of contents"
kill -TERM "$(reader_pid s)"
wait_exit s 143
run_dir_left "$shared" || fail "SIGTERM removed the run directory, and the history with it"
tmux -L "$sock" kill-session -t =s
start_reader s "TEMP='$shared'"
wait_for "Hint: the history of a run that did not end is continued"
[[ "$(compgen -G "$shared/{ZDT}RUN.*" | wc -l)" -eq 1 ]] || fail "the ended run's directory stayed: $(ls -A "$shared")"
kill -KILL "$(reader_pid s)"
for _ in $(seq 50); do [[ -f "$tmp/exit.s" ]] && break; sleep 0.1; done
run_dir_left "$shared" || fail "a killed reader had no run directory to leave"
tmux -L "$sock" kill-session -t =s
start_reader s "TEMP='$shared'"
wait_for "Table of contents"
[[ "$(compgen -G "$shared/{ZDT}RUN.*" | wc -l)" -eq 1 ]] || fail "the abandoned run directory stayed: $(ls -A "$shared")"
exit_reader s
echo "PASS"
