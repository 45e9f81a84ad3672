#!/bin/sh
# $1: a program that casts a too-large double to long long.  It must end,
# non-zero, with the sanitizer's report of it.
out=$("$1" 2>&1) && { echo "the cast did not stop the run: $out"; exit 1; }
case $out in
  *"outside the range of representable values"*) exit 0 ;;
esac
echo "the run failed without the sanitizer's report: $out"
exit 1
