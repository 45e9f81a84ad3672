#!/usr/bin/env bash
# The kit builds and installs without GoogleTest: configured afresh with
# -DBUILD_TESTING=OFF, and GoogleTest made unfindable, the build defines no
# test and its install needs nothing of GoogleTest.  (Configuring and
# planning the build is enough to show that; the build itself is the
# ordinary one.)
set -uo pipefail
: "${ZDK_SOURCE_DIR:?}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

cmake -S "$ZDK_SOURCE_DIR" -B "$tmp/build" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$tmp/configure.log" 2>&1; status=$?
check '[[ $status -eq 0 ]]' "configure without GoogleTest ($status): $(tail -20 "$tmp/configure.log")"
if [[ $status -eq 0 ]]; then
  check '! grep -qi gtest "$tmp/build/build.ninja"' "the build names GoogleTest: $(grep -io '[^ ]*gtest[^ ]*' "$tmp/build/build.ninja" | sort -u | head -3)"
  tests="$(ctest --test-dir "$tmp/build" -N 2>/dev/null | grep -c 'Test *#')"
  check '[[ $tests -eq 0 ]]' "$tests tests defined with BUILD_TESTING=OFF"
  # Everything the install needs has a rule: ninja's plan of it succeeds.
  ninja -C "$tmp/build" -n install >"$tmp/plan.log" 2>&1; status=$?
  check '[[ $status -eq 0 ]]' "ninja -n install ($status): $(tail -5 "$tmp/plan.log")"
fi
exit $fail
