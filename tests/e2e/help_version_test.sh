#!/usr/bin/env bash
# Every program of the kit answers --help and --version alone on its command
# line: on standard output, exit status 0, without a terminal, touching no
# file.  Any other use of the words is read as the program reads arguments.
set -uo pipefail
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
err="$(mktemp)"
trap 'rm -rf "$work" "$err"' EXIT
cd "$work"
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

programs=(zdkobj zdk zdkindex zdt zdtp)
[[ -x "$bin/zdkbook" ]] && programs+=(zdkbook)
version=""
for p in "${programs[@]}"; do
  out="$("$bin/$p" --version </dev/null 2>"$err")"; status=$?
  check '[[ $status -eq 0 && ! -s "$err" ]]' "$p --version: status $status, $(cat "$err")"
  check '[[ "$out" =~ ^$p\ [0-9]+\.[0-9]+\.[0-9]+$ ]]' "$p --version: '$out'"
  # One version for the whole kit.
  [[ -z "$version" ]] && version="${out#* }"
  check '[[ "${out#* }" == "$version" ]]' "$p --version differs: '$out'"

  out="$("$bin/$p" --help </dev/null 2>"$err")"; status=$?
  check '[[ $status -eq 0 && ! -s "$err" ]]' "$p --help: status $status, $(cat "$err")"
  check '[[ $(wc -l <<<"$out") -ge 5 ]]' "$p --help is a short usage, not: '$out'"
  # The converters' help is a page on the source format of their own.
  [[ "$p" == zdkobj || "$p" == zdkbook ]] && continue
  check 'head -1 <<<"$out" | grep -q "^Usage: $p "' "$p --help: first line '$(head -1 <<<"$out")'"
  check 'grep -q "^Environment:" <<<"$out" && grep -q "Exit status" <<<"$out"' "$p --help names its environment and exit status"
done
check '[[ -z "$(ls -A)" ]]' "files written: $(ls -A)"

# Not alone, or not exactly the word: an option the program does not have.
out="$("$bin/zdk" --HELP </dev/null 2>&1)"; status=$?
check '[[ $status -eq 2 ]] && grep -qx "zdk: unknown option --HELP" <<<"$out"' "zdk --HELP is an unknown option ($status): $out"
out="$("$bin/zdt" --help x </dev/null 2>&1)"; status=$?
check '[[ $status -eq 2 ]] && grep -qx "zdt: unknown option --help" <<<"$out"' "zdt --help x is a wrong command line ($status): $out"

# Help that cannot be written is not help given.
for p in "${programs[@]}"; do
  for option in --help --version; do
    "$bin/$p" $option </dev/null >/dev/full 2>"$err"; status=$?
    check '[[ $status -eq 1 ]] && grep -qx "$p: cannot write standard output: No space left on device" "$err"' \
      "$p $option to a full disk: status $status, $(cat "$err")"
  done
done

exit $fail
