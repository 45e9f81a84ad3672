#!/usr/bin/env bash
# Run by ./test after the tests: fails when a process the tests started is
# still alive (a tmux server, a reader in it, a printer command), lists it
# and ends it.  The tests' processes are known by the run's mark in their
# environment: ./test exports ZDK_TEST_RUN=MARK to ctest, every test and
# whatever they start inherit it (tmux servers and their panes too), and this
# script runs without it.
#   tests/leftover_processes.sh MARK
set -uo pipefail
mark="ZDK_TEST_RUN=${1:?usage: leftover_processes.sh MARK}"

marked() {
  local dir pid
  for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    [[ "$pid" == "$$" ]] && continue
    # A process that ended meanwhile, or another user's, reads as nothing.
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF -- "$mark" && echo "$pid"
  done
  return 0
}

# A test's own clean-up may still be ending what it started: a few seconds.
left=()
for _ in $(seq 50); do
  mapfile -t left < <(marked)
  ((${#left[@]} == 0)) && exit 0
  sleep 0.1
done

echo "FAIL: the tests left ${#left[@]} process(es) behind:" >&2
ps -o pid=,ppid=,args= -p "$(IFS=,; echo "${left[*]}")" >&2 || true
kill -TERM "${left[@]}" 2>/dev/null || true
sleep 1
kill -KILL "${left[@]}" 2>/dev/null || true
exit 1
