#!/usr/bin/env python3
"""Times whole processes side by side, with one monotonic clock in one process.

Every round runs each command once, the commands taking turns at going first
(round r starts with command r mod K), so that a busy moment of the machine
weighs on all of them alike; warm-up rounds come first and are not counted.
Each run is timed from just before its first process starts until its last
one has ended (time.perf_counter_ns); its processor time (user + system)
comes from wait4's resource usage of the children, in microseconds, not in
clock ticks.  (Their peak memory does not: a child counts its parent's pages
until it execs, and this parent is Python; bench/lib.sh's bench_peak_kb
takes it from /usr/bin/time.)  Output goes to /dev/null unless a step
redirects it.

  bench_pair.py [--runs N] [--warmup N] [--cpus LIST]
                [--setup LABEL=SHELL]... [--stat NAME=EXPR]...
                LABEL=COMMAND...

COMMAND is one or more steps joined by "&&", each a program and its
arguments (split as the shell splits words, but no shell runs them: a step
costs its own process only).  A step may end with "> FILE" or "< FILE"; a
word with * or ? is expanded once, before timing, in sorted order; a step
"@FILE" stands for the lines of FILE, one argument each (a list
longer than a command line may be); a step whose first word is "-" may fail (grep -l that finds nothing), any other
failure stops the benchmark.  --setup runs SHELL (through bash, untimed)
before each run of LABEL.  --stat evaluates EXPR over the labels (their wall
milliseconds) for every round, e.g. "ratio=zdk/cp" or
"work=(zdt-zdt0)/(grep-grep0)".  --cpus pins this process and so every
command to the processors listed (e.g. "0" or "0,1"; default: the ones the
process may use now).

Prints shell assignments, for bench/lib.sh to read:
  LABEL LABEL_lo LABEL_hi      median and quartiles of the wall time (ms)
  LABEL_cpu                    median processor time (ms)
  NAME NAME_lo NAME_hi         median and quartiles of each --stat
and BENCH_RUNS, the number of rounds counted.
"""
import argparse
import glob
import os
import shlex
import subprocess
import sys
import time


def parse_command(text):
    steps, words = [], []
    for word in shlex.split(text) + ["&&"]:
        if word == "&&":
            if words:
                steps.append(make_step(words))
            words = []
        else:
            words.append(word)
    if not steps:
        sys.exit("bench_pair: an empty command")
    return steps


def make_step(words):
    step = {"may_fail": False, "stdin": None, "stdout": os.devnull}
    if words[0] == "-":
        step["may_fail"] = True
        words = words[1:]
    while len(words) >= 2 and words[-2] in (">", "<"):
        step["stdout" if words[-2] == ">" else "stdin"] = words[-1]
        words = words[:-2]
    argv = []
    for w in words:
        if w.startswith("@") and len(w) > 1:
            with open(w[1:]) as f:
                argv.extend(line for line in f.read().split("\n") if line)
        elif any(c in w for c in "*?"):
            found = sorted(glob.glob(w))
            argv.extend(found if found else [w])
        else:
            argv.append(w)
    step["argv"] = argv
    return step


def run_once(steps):
    """Wall ns and processor us of one run of the steps."""
    cpu_us = 0
    start = time.perf_counter_ns()
    for step in steps:
        stdin = open(step["stdin"], "rb") if step["stdin"] else subprocess.DEVNULL
        stdout = open(step["stdout"], "wb")
        try:
            pid = os.posix_spawnp(step["argv"][0], step["argv"], os.environ,
                                  file_actions=[(os.POSIX_SPAWN_DUP2, null_fd(os.O_RDONLY) if stdin is subprocess.DEVNULL else stdin.fileno(), 0),
                                                (os.POSIX_SPAWN_DUP2, stdout.fileno(), 1),
                                                (os.POSIX_SPAWN_DUP2, null_fd(os.O_WRONLY), 2)])
        finally:
            if stdin is not subprocess.DEVNULL:
                stdin.close()
            stdout.close()
        _, status, usage = os.wait4(pid, 0)
        cpu_us += int((usage.ru_utime + usage.ru_stime) * 1e6)
        code = os.waitstatus_to_exitcode(status)
        if code != 0 and not step["may_fail"]:
            sys.exit("bench_pair: %s ended with status %d" % (shlex.join(step["argv"][:4]), code))
    return time.perf_counter_ns() - start, cpu_us


_null_fds = {}


def null_fd(mode):
    """/dev/null, opened once for reading and once for writing."""
    if mode not in _null_fds:
        _null_fds[mode] = os.open(os.devnull, mode)
    return _null_fds[mode]


def quartiles(values):
    v = sorted(values)
    if not v:
        return 0.0, 0.0, 0.0

    def at(q):
        pos = q * (len(v) - 1)
        i = int(pos)
        return v[i] if i + 1 >= len(v) else v[i] + (v[i + 1] - v[i]) * (pos - i)

    return at(0.5), at(0.25), at(0.75)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--runs", type=int, default=11)
    p.add_argument("--warmup", type=int, default=1)
    p.add_argument("--cpus")
    p.add_argument("--setup", action="append", default=[])
    p.add_argument("--stat", action="append", default=[])
    p.add_argument("commands", nargs="+")
    a = p.parse_args()
    if a.cpus:
        os.sched_setaffinity(0, {int(c) for c in a.cpus.split(",")})
    labels, commands = [], {}
    for c in a.commands:
        label, _, text = c.partition("=")
        if not label.isidentifier() or not text:
            sys.exit("bench_pair: not LABEL=COMMAND: %s" % c)
        labels.append(label)
        commands[label] = parse_command(text)
    setups = {}
    for s in a.setup:
        label, _, text = s.partition("=")
        if label not in commands:
            sys.exit("bench_pair: --setup for an unknown label: %s" % label)
        setups[label] = text
    stats = [s.partition("=")[::2] for s in a.stat]

    samples = {label: [] for label in labels}  # (wall ms, cpu us) per round
    rounds = max(1, a.runs)
    for r in range(-a.warmup, rounds):
        order = labels[r % len(labels):] + labels[:r % len(labels)]
        for label in order:
            if label in setups:
                subprocess.run(["bash", "-c", setups[label]], stdout=subprocess.DEVNULL, check=True)
            wall_ns, cpu_us = run_once(commands[label])
            if r >= 0:
                samples[label].append((wall_ns / 1e6, cpu_us))

    out = ["BENCH_RUNS=%d" % rounds]
    for label in labels:
        med, lo, hi = quartiles([s[0] for s in samples[label]])
        cpu, _, _ = quartiles([s[1] for s in samples[label]])
        out.append("%s=%.2f %s_lo=%.2f %s_hi=%.2f %s_cpu=%.2f" % (
            label, med, label, lo, label, hi, label, cpu / 1000))
    for name, expr in stats:
        values = []
        for r in range(rounds):
            env = {label: samples[label][r][0] for label in labels}
            try:
                values.append(float(eval(expr, {"__builtins__": {}}, env)))
            except ZeroDivisionError:
                pass
        med, lo, hi = quartiles(values)
        out.append("%s=%.3f %s_lo=%.3f %s_hi=%.3f" % (name, med, name, lo, name, hi))
    print("\n".join(out))


if __name__ == "__main__":
    main()
