#!/usr/bin/env bash
# Decoding speed of zdtp: a 640 x 480 16-colour and a 320 x 200 256-colour
# picture to PNG, N runs each (default 200), against netpbm's
# "pcxtoppm | pnmtopng" in the same run when netpbm is installed.
#   bench/zdtp_bench.sh [BUILD_DIR] [N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
runs="${2:-200}"
cmake --build "$build" --target zdtp zdtp_bench_pictures >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/zdtp_bench_pictures" "$work"

seconds() {  # command... ; runs it $runs times, prints the seconds taken
  local start end
  start=$(date +%s.%N)
  for ((i = 0; i < runs; i++)); do "$@"; done
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
zdtp_png() { "$build/bin/zdtp" --png "$work/out.png" "$1"; }
netpbm_png() { pcxtoppm "$1" 2>/dev/null | pnmtopng >"$work/netpbm.png" 2>/dev/null; }

printf '%-14s %8s %12s %12s %8s\n' picture runs "zdtp ms/run" "netpbm ms/run" ratio
for picture in VGA16.PCX MCGA256.PCX; do
  ours=$(seconds zdtp_png "$work/$picture")
  if command -v pcxtoppm >/dev/null && command -v pnmtopng >/dev/null; then
    theirs=$(seconds netpbm_png "$work/$picture")
    printf '%-14s %8d %12.3f %12.3f %8.2f\n' "$picture" "$runs" \
      "$(echo "$ours * 1000 / $runs" | bc -l)" "$(echo "$theirs * 1000 / $runs" | bc -l)" \
      "$(echo "$theirs / $ours" | bc -l)"
  else
    printf '%-14s %8d %12.3f %12s %8s\n' "$picture" "$runs" "$(echo "$ours * 1000 / $runs" | bc -l)" - -
  fi
done
echo "ratio = netpbm time / zdtp time (above 1: zdtp is faster)"
