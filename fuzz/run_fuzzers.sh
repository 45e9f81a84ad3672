#!/usr/bin/env bash
# Builds every fuzz harness with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs them side by side for
# the given number of seconds each, starting from the seed corpus of each
# in fuzz/corpus/HARNESS/ (which is only read; what a run finds is kept in
# build-fuzz/corpus/HARNESS/ for the next run).  A crash, a report of
# undefined behaviour, a leak, a time-out or a memory limit reached fails the
# run; the input that did it is left in
# build-fuzz/crashes/ and can be replayed with
#   build-fuzz/fuzz/HARNESS build-fuzz/crashes/HARNESS-crash-...
# Called by ./test --fuzz [SECONDS].
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${1:-30}"
out="$root/build-fuzz"

harnesses=()
for source in fuzz/*_fuzzer.cc; do
  name="$(basename "$source" .cc)"
  [[ -d "fuzz/corpus/$name" ]] || { echo "fuzz/corpus/$name: no seed corpus for $name" >&2; exit 1; }
  harnesses+=("$name")
done

cmake -S . -B "$out" -G Ninja -DZDK_FUZZ=ON -DBUILD_TESTING=OFF -DZDK_WERROR="${ZDK_WERROR:-OFF}" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$out" -j"$(nproc)" --target ubsan_canary "${harnesses[@]}"

mkdir -p "$out/crashes" "$out/logs"
# A report of undefined behaviour ends the harness like a crash (the build
# already turns recovery off; this holds for a build made without it too).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The canary casts a too-large double on every input; when that does not end
# it, a harness's report would not end the run either.
: >"$out/logs/canary-input"
if "$out/fuzz/ubsan_canary" -artifact_prefix="$out/logs/canary-" "$out/logs/canary-input" >"$out/logs/ubsan_canary.log" 2>&1 ||
  ! grep -q 'outside the range of representable values' "$out/logs/ubsan_canary.log"; then
  echo "ubsan_canary: a report of undefined behaviour does not stop a harness; see $out/logs/ubsan_canary.log" >&2
  exit 1
fi
pids=()
for name in "${harnesses[@]}"; do
  mkdir -p "$out/corpus/$name"
  # Book sources get room for what only long inputs reach (blocks nested
  # thousands deep, tables of many rows); the others keep libFuzzer's sizes.
  extra=()
  [[ "$name" == book_source_fuzzer ]] && extra=(-max_len=65536)
  # The harnesses change their working directory: every path is absolute.
  "$out/fuzz/$name" "${extra[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$name-" "$out/corpus/$name" "$root/fuzz/corpus/$name" \
    >"$out/logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
  name="${harnesses[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$name.log" | grep -o '[0-9]*$' || echo '?')"
    printf '%-22s ok, %s runs\n' "$name" "$runs"
  else
    failed=1
    printf '%-22s FAILED, see %s\n' "$name" "$out/logs/$name.log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$out/logs/$name.log" | head -5 || true
  fi
done
exit "$failed"
