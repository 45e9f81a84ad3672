# Helpers shared by the benchmark scripts (sourced, not run).
#
# Figures held against a peer are medians of paired runs: bench/bench_pair.py
# runs the program and its peer (the floor or the standard tool it is held
# against) round after round, the two taking turns at going first, so that a
# busy moment of the machine weighs on both, and times each whole process
# with one monotonic clock in one process (no date forked around a run).  The
# ratio is the median of the rounds' ratios; its spread, the quartiles.
BENCH_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# bench_pair [--runs N] [--warmup N] [--setup L=SH] [--stat N=EXPR] L=CMD...:
# bench/bench_pair.py's figures as shell variables (L, L_lo, L_hi in ms,
# L_cpu, N, N_lo, N_hi, BENCH_RUNS).  BENCH_CPUS (e.g. "0" or "2,3") pins
# every timed process to those processors.
bench_pair() {
  local out
  out="$(python3 "$BENCH_HERE/bench_pair.py" ${BENCH_CPUS:+--cpus "$BENCH_CPUS"} "$@")" ||
    { echo "bench_pair failed" >&2; exit 1; }
  eval "$out"
}

# bench_spread NAME: "median (lower-upper quartile)" of a bench_pair figure.
bench_spread() {
  local lo="${1}_lo" hi="${1}_hi"
  printf '%s (%s-%s)' "${!1}" "${!lo}" "${!hi}"
}

# bench_peak_kb CMD...: the maximum resident set size of one run of CMD
# (GNU time, which is small enough that its own pages do not count).
bench_peak_kb() {
  local log
  log="$(mktemp)"
  /usr/bin/time -f %M -o "$log" "$@" >/dev/null 2>&1 || true
  tail -1 "$log"
  rm -f "$log"
}

# bench_time_us CMD...: wall microseconds of one run of CMD, output dropped,
# by bash's own clock (nothing is forked around the run).  For figures of
# their own (a scaling table, a ceiling); a figure held against a peer
# comes from bench_pair.
bench_time_us() {
  local t0=$EPOCHREALTIME t1
  "$@" >/dev/null 2>&1 || true
  t1=$EPOCHREALTIME
  echo $((10#${t1//[.,]/} - 10#${t0//[.,]/}))
}

# bench_timed FN [ARGS...]: FN_setup ARGS first, untimed, when there is such
# a function; then bench_time_us FN ARGS.
bench_timed() {
  if declare -F "$1_setup" >/dev/null; then "$1_setup" "${@:2}" >/dev/null 2>&1 || true; fi
  bench_time_us "$@"
}

# bench_ms US: microseconds as milliseconds with one decimal.
bench_ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }

# bench_median N...: the median of the numbers (mean of the middle two).
bench_median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_quartiles N...: "median (lower-upper quartile)" of the numbers.
bench_quartiles() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    function at(q,   p, i) { p = q * (NR - 1); i = int(p) + 1; return i >= NR ? v[NR] : v[i] + (v[i + 1] - v[i]) * (p - int(p)) }
    END { if (NR == 0) print "-"; else printf "%.2f (%.2f-%.2f)", at(0.5), at(0.25), at(0.75) }'
}

# bench_cpu_ns PID: the processor time the threads of a running process have
# had so far, in nanoseconds (the scheduler's own count, /proc/PID/task/*/
# schedstat, not the 10 ms clock ticks of /proc/PID/stat).
bench_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }

# bench_calc EXPR: awk arithmetic, two decimals.
bench_calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }

# bench_summary WHAT FIGURE PEER RATIO GOAL [SPREAD]: one line of
# bench/run_all.sh's closing table (nothing when the script runs alone).
# GOAL is the most RATIO may be, ">=N" the least, "-" none.
bench_summary() {
  [[ -n "${BENCH_SUMMARY:-}" ]] && printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" "${6:--}" >>"$BENCH_SUMMARY"
  return 0
}

# bench_meets RATIO GOAL: "yes" or "NO" ("-" when there is no goal or no figure).
bench_meets() {
  [[ "$2" == "-" || "$1" == "-" ]] && { echo -; return; }
  if [[ "$2" == ">="* ]]; then
    awk -v r="$1" -v g="${2#>=}" 'BEGIN { print (r >= g ? "yes" : "NO") }'
  else
    awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "yes" : "NO") }'
  fi
}

# bench_search_books ROOT BUILD: the largest generated book, built and indexed
# in ROOT/book once and kept for later runs, and a copy without its index in
# ROOT/noindex (the full scan), made afresh.
bench_search_books() {
  local root="$1" build="$2" here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  mkdir -p "$root"
  if [[ ! -f "$root/book/ZDT.IDX" ]]; then
    python3 "$here/gen_object.py" "$root/BOOK.OBJ" --command-file "$root/BOOK.CMD" --dest book
    (cd "$root" && rm -rf book && mkdir book && TEMP="$root" "$build/bin/zdk" BOOK.CMD >zdk.log 2>&1) ||
      { echo "zdk failed, see $root/zdk.log" >&2; exit 1; }
    (cd "$root" && TEMP="$root" "$build/bin/zdkindex" book/ZDT </dev/null >zdkindex.log 2>&1) ||
      { echo "zdkindex failed, see $root/zdkindex.log" >&2; exit 1; }
  fi
  rm -rf "$root/noindex" && cp -r "$root/book" "$root/noindex" && rm -f "$root/noindex/ZDT.IDX"
}
