#!/usr/bin/env bash
# Decoding speed of zdtp: a 640 x 480 16-colour and a 320 x 200 256-colour
# picture to PNG, N runs each (default 200), against netpbm's
# "pcxtoppm | pnmtopng" in the same run.  Without netpbm the script installs
# it when it runs as root, and otherwise shows zdtp's figures alone.
#   bench/zdtp_bench.sh [BUILD_DIR] [N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/bench/lib.sh"
build="${1:-$here/build}"
runs="${2:-200}"
cmake --build "$build" --target zdtp zdtp_bench_pictures >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/zdtp_bench_pictures" "$work"

have_netpbm() { command -v pcxtoppm >/dev/null && command -v pnmtopng >/dev/null; }
if ! have_netpbm; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "Installing netpbm for the comparison"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q netpbm >/dev/null 2>&1 ||
      { apt-get update -q >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -q netpbm >/dev/null 2>&1; } || true
  fi
  have_netpbm || echo "netpbm is not installed (as root: apt-get install netpbm): zdtp's figures alone"
fi

seconds() {  # command... ; runs it $runs times, prints the seconds taken
  local start end
  start=$(date +%s.%N)
  for ((i = 0; i < runs; i++)); do "$@"; done
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
zdtp_png() { "$build/bin/zdtp" --png "$work/out.png" "$1"; }
netpbm_png() { pcxtoppm "$1" 2>/dev/null | pnmtopng >"$work/netpbm.png" 2>/dev/null; }

printf '%-14s %8s %12s %14s %8s\n' picture runs "zdtp ms/run" "netpbm ms/run" ratio
for picture in VGA16.PCX MCGA256.PCX; do
  ours=$(seconds zdtp_png "$work/$picture")
  ours_ms=$(printf '%.3f' "$(echo "$ours * 1000 / $runs" | bc -l)")
  if have_netpbm; then
    theirs=$(seconds netpbm_png "$work/$picture")
    theirs_ms=$(printf '%.3f' "$(echo "$theirs * 1000 / $runs" | bc -l)")
    ratio=$(printf '%.2f' "$(echo "$ours / $theirs" | bc -l)")
    printf '%-14s %8d %12s %14s %8s\n' "$picture" "$runs" "$ours_ms" "$theirs_ms" "$ratio"
    bench_summary "zdtp --png, $picture" "$ours_ms ms" "$theirs_ms ms netpbm" "$ratio" -
  else
    printf '%-14s %8d %12s %14s %8s\n' "$picture" "$runs" "$ours_ms" - -
    bench_summary "zdtp --png, $picture" "$ours_ms ms" "(no netpbm)" - -
  fi
done
echo "ratio = zdtp time / netpbm time (below 1: zdtp is faster)"
