# Helpers shared by the benchmark scripts (sourced, not run).
#
# Figures are medians of paired runs: each pair runs the program and its
# peer (the floor it is held against) back to back, the two taking turns at
# going first, so that a busy moment of the machine weighs on both; the
# ratio is the median of the pairs' ratios.

# bench_time_us CMD...: wall microseconds of one run of CMD, output dropped.
bench_time_us() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}

# bench_median N...: the median of the numbers (mean of the middle two).
bench_median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_timed FN [ARGS...]: FN_setup ARGS first, untimed, when there is
# such a function; then the wall time of FN ARGS.
bench_timed() {
  if declare -F "$1_setup" >/dev/null; then "$1_setup" "${@:2}" >/dev/null 2>&1 || true; fi
  bench_time_us "$@"
}

# bench_paired N FIGURE PEER [ARGS...]: N pairs of FIGURE ARGS and PEER ARGS
# (commands or functions whose wall time is taken, see bench_timed).  Sets
# PAIRED_FIGURE_US, PAIRED_PEER_US (medians) and PAIRED_RATIO (median of
# figure / peer).
bench_paired() {
  local n="$1" figure="$2" peer="$3" i a b
  shift 3
  local as=() bs=() rs=()
  for ((i = 0; i < n; i++)); do
    if ((i % 2 == 0)); then
      a=$(bench_timed "$figure" "$@"); b=$(bench_timed "$peer" "$@")
    else
      b=$(bench_timed "$peer" "$@"); a=$(bench_timed "$figure" "$@")
    fi
    as+=("$a"); bs+=("$b")
    rs+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }')")
  done
  PAIRED_FIGURE_US=$(bench_median "${as[@]}")
  PAIRED_PEER_US=$(bench_median "${bs[@]}")
  PAIRED_RATIO=$(printf '%.2f' "$(bench_median "${rs[@]}")")
}

# bench_ms US: microseconds as milliseconds with one decimal.
bench_ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }

# bench_summary WHAT FIGURE PEER RATIO GOAL: one line of bench/run_all.sh's
# closing table (nothing when the script runs alone).
bench_summary() {
  [[ -n "${BENCH_SUMMARY:-}" ]] && printf '%s\t%s\t%s\t%s\t%s\n' "$@" >>"$BENCH_SUMMARY"
  return 0
}

# bench_meets RATIO GOAL: "yes" or "NO" (GOAL "-": no goal, "-").
bench_meets() {
  [[ "$2" == "-" ]] && { echo -; return; }
  awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "yes" : "NO") }'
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
