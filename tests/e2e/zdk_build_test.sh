#!/usr/bin/env bash
# The real zdk on a command file and in prompt mode: files, messages, exit status.
set -uo pipefail
export LC_ALL=C
bin="${ZDK_BIN_DIR:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export TEMP="$work"
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

# The builder with some of the reader's files beside it (zdtp is missing).
mkdir kit
cp "$bin/zdk" kit/
printf '#!/bin/sh\necho reader\n' > kit/zdt && chmod 755 kit/zdt
printf 'help book\r\n' > kit/ZDT.HLP
printf 'popup\r\n' > kit/ZDTPOP.HLP

le16() { local v=$(( $1 & 0xFFFF )); printf "\\x$(printf %02x $((v & 255)))\\x$(printf %02x $((v >> 8)))"; }
# rec TEXT [LEVEL] [TARGET-ID] [LINK-ID]: one 124-byte object record.
rec() {
  printf '%-98.98s' "$1"; le16 "${2:-0}"; le16 "${3:-0}"; le16 "${4:-0}"
  for _ in 1 2 3 4 5 6 7; do le16 0; done
  printf '\0\0\0\0\0\0'
}
{
  rec '#TITLE My Book'
  rec 'Chapter 1' 1 10
  rec $'Some text with \x11see intro\x10' 0 0 20
  rec 'Intro' 2 20
  rec $'\xf3keyword\xf2 here'
  rec '#KEYWORD Extra'
  rec '#INCLUDE missing.pcx'
} > book.obj
mkdir out
printf 'book.obj\r\n./out\r\n\r\n1\r\n\r\n' > BOOK.CMD

out="$(kit/zdk BOOK.CMD 2>&1)"; status=$?
check '[[ $status -eq 0 ]]' "command file build exits 0 (got $status): $out"
check '[[ -f out/ZDT.TOC && ! -e out/.TOC && ! -e .TOC ]]' "./out destination gives ./out/ZDT.TOC"
check '[[ "$(cat out/ZDT.CFG)" == $'"'"'ZDT.TOC\r'"'"' ]]' "ZDT.CFG names the contents"
check '[[ "$(cat out/ZDT.BAT)" == $'"'"'ZDT ZDT.TOC\r'"'"' ]]' "ZDT.BAT starts the reader"
check 'cmp -s out/ZDT00001.ZDX <(printf "\033TChapter 1\r\nSome text with \021ZDT00001.ZDX,2\026see intro\020\r\n\030Intro\r\nkeyword here\r\n")' "module file byte for byte"
check '[[ -x out/zdt && "$(cat out/ZDT.HLP)" == "$(cat kit/ZDT.HLP)" && -f out/ZDTPOP.HLP && ! -e out/zdtp ]]' "program files copied"
check 'grep -q "^Break modules at heading (1-8): 1 $" <<<"$out"' "echo of the break level"
check 'grep -q "^Generating keyword index$" <<<"$out"' "phase titles as lines"
check 'grep -qx "zdk: Warning: $work/kit/zdtp: reader file not found; the book will lack the picture viewer" <<<"$out"' "missing program file warned"
check 'grep -qx "zdk: Warning: #INCLUDE file not found: missing.pcx" <<<"$out"' "missing #INCLUDE file warned"
check '[[ "$(tr -d "\r" < out/PACKING.LST | tr "\n" " ")" == ">./out/ ZDT.TOC ZDT00000.ZDX ZDT00001.ZDX MISSING.PCX ZDT.KYW " ]]' "packing list"
check '[[ ! -e "{ZDK}.{X}" && ! -e "{ZDK}.{K}" ]]' "work lists deleted"

# The option after the command file's name.
rm -rf out && mkdir out
kit/zdk BOOK.CMD /B=2 >/dev/null 2>&1; status=$?
check '[[ $status -eq 0 && -f out/ZDT00002.ZDX ]]' "/B=2 breaks at level 2"

# Prompt mode, answers on standard input.
rm -rf out2 && mkdir out2
out="$(printf 'book.obj\nout2\nguide.txt\n2\n' | kit/zdk 2>&1)"; status=$?
check '[[ $status -eq 0 && -f out2/GUIDE.TOC && -f out2/GUIDE.KYW && -f out2/ZDT00002.ZDX ]]' "prompt mode build ($status): $out"
check 'grep -qF "Input (object) file ? " <<<"$out" && grep -qF "Break modules at heading (1-8):? " <<<"$out"' "prompts shown"

# Orderly refusals exit 1, the critical handler 2.
out="$(kit/zdk NOPE.CMD 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -qx "zdk: Error: Command file (NOPE.CMD) not found!" <<<"$out"' "missing command file"
printf 'book.obj\r\nout\r\n\r\n9\r\n\r\n' > BAD.CMD
out="$(kit/zdk BAD.CMD 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -qx "zdk: Error: invalid break value" <<<"$out"' "break level 9 refused"
printf 'book.obj\r\nout\r\n' > SHORT.CMD
out="$(kit/zdk SHORT.CMD 2>&1)"; status=$?
check '[[ $status -eq 2 ]] && grep -qx "zdk: ZDKMAKE: Critical Error Handler" <<<"$out" && grep -qx "zdk: Error:  9062 - 0 " <<<"$out" && grep -qx "zdk: the command file ended before its fifth line" <<<"$out"' "short command file ($status): $out"
out="$(printf '\n' | kit/zdk 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -qx "zdk: Error: No object file " <<<"$out"' "empty first answer"
printf 'book.obj\r\nnowhere\r\n\r\n1\r\n\r\n' > NOWHERE.CMD
out="$(kit/zdk NOWHERE.CMD 2>&1)"; status=$?
check '[[ $status -eq 1 ]] && grep -qx "zdk: Error: Destination directory (nowhere/) does not exist" <<<"$out" && ! grep -q "Unable to write" <<<"$out"' "missing destination ($status): $out"
check '[[ ! -e "{ZDK}.{X}" && ! -e nowhere ]]' "missing destination: nothing written"

exit $fail
