#!/usr/bin/env bash
# The real zdk on input nobody should give it: random and truncated object
# files, odd line ends, a destination that is a file, names with blanks,
# answers that run out.  Nothing may crash or hang; every stop says why.
set -uo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work"
unset Temp
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }
# zdk ARGS...: the builder with a time limit; a crash or a hang shows as a
# status above 2.
zdk() { timeout 20 "$bin/zdk" "$@" 2>&1; }

le16() { local v=$(( $1 & 0xFFFF )); printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $((v >> 8)))"; }
rec() {
  printf '%-98.98s' "$1"; le16 "${2:-0}"; le16 "${3:-0}"
  for _ in 1 2 3 4 5 6 7 8; do le16 0; done
  printf '\0\0\0\0\0\0'
}
{ rec 'Heading' 1 1; rec 'text'; } > book.obj

# Random object files: any bytes, any length.
mkdir rnd
for i in $(seq 1 25); do
  head -c $(( (RANDOM * 7 + i * 131) % 20000 )) /dev/urandom > rnd/r.obj
  printf 'rnd/r.obj\r\nrnd\r\n\r\n%d\r\n\r\n' $(( i % 9 )) > R.CMD
  out="$(zdk R.CMD)"; status=$?
  if [[ $status -ne 0 ]]; then
    check false "random object file $i ends with $status: $(tail -3 <<<"$out")"
  fi
done

# A truncated last record counts when half of it or more is there (the count
# is rounded, halves to even: 1.5 records are 2) and reads as zero bytes
# beyond the end.
for cut in 50 62 70; do
  rm -rf t && mkdir t
  { rec 'First' 1 1; rec 'Second line of text' 0 0 | head -c $cut; } > t.obj
  printf 't.obj\r\nt\r\n\r\n1\r\n\r\n' > T.CMD
  out="$(zdk T.CMD)"; status=$?
  lines=$(tr -cd '\n' < t/ZDT00001.ZDX | wc -c)
  want=1; (( cut >= 62 )) && want=2
  check '[[ $status -eq 0 && $lines -eq $want ]]' "record cut after $cut bytes: status $status, $lines lines (want $want)"
done

# A command file with CR-only line ends.
mkdir cr
printf 'book.obj\rcr\rcr.toc\r1\rCR\r' > CR.CMD
out="$(zdk CR.CMD)"; status=$?
check '[[ $status -eq 0 && -f cr/CR.TOC && -f cr/CR00001.ZDX ]]' "CR-only command file ($status): $out"

# A destination that is a file is refused before anything is written; the
# file is left alone.
printf 'not a directory\n' > plain
printf 'book.obj\r\nplain\r\n\r\n1\r\n\r\n' > F.CMD
out="$(zdk F.CMD 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -qx "zdk: Error: Destination directory (plain/) is not a directory" <<<"$out"' "destination is a file ($status): $out"
check '[[ "$(cat plain)" == "not a directory" ]]' "a file given as destination is unchanged"

# An object file that is a directory is no object file.
printf 'rnd\r\nrnd\r\n\r\n1\r\n\r\n' > D.CMD
out="$(zdk D.CMD 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -qx "zdk: Error: rnd not found!" <<<"$out"' "directory as object file ($status): $out"

# Blanks in every name: the command file, the object file, the destination
# and the main output.
mkdir "my dir" "my out"
cp book.obj "my dir/my book.obj"
printf 'my dir/my book.obj\r\nmy out\r\nmy guide.toc\r\n1\r\n\r\n' > "my book.cmd"
out="$(zdk "my book.cmd")"; status=$?
check '[[ $status -eq 0 && -f "my out/MY GUIDE.TOC" && -f "my out/ZDT00001.ZDX" ]]' "names with blanks ($status): $out"
check '[[ "$(cat "my out/MY GUIDE.BAT")" == $'"'"'ZDT MY GUIDE.TOC\r'"'"' ]]' "batch file of a name with a blank"

# Prompt mode, empty destination: the working directory (the host has no
# drive whose root an empty answer could mean).
mkdir here && cp book.obj here/
out="$(cd here && printf 'book.obj\n\n\n1\n' | timeout 20 "$bin/zdk" 2>&1)"; status=$?
check '[[ $status -eq 0 && -f here/ZDT.TOC && -f here/ZDT00001.ZDX ]] && [[ "$(head -1 here/PACKING.LST)" == $'"'"'>./\r'"'"' ]]' "empty destination builds into ./ ($status): $out"
check '[[ ! -e /ZDT.TOC ]]' "nothing written to the root"

# Answers that run out: input past end, nothing written.
mkdir short
out="$(cd short && cp ../book.obj . && printf 'book.obj\n.\n' | timeout 20 "$bin/zdk" 2>&1)"; status=$?
check '[[ $status -eq 2 ]] && grep -qx "zdk: Error:  9062 - 0 " <<<"$out" && [[ ! -e short/ZDT.CFG ]]' "answers run out ($status): $out"

exit $fail
