#!/usr/bin/env bash
# Decoding speed of zdtp: a 640 x 480 16-colour and a 320 x 200 256-colour
# picture to PNG, as whole processes in alternating rounds (bench/lib.sh; N
# rounds, default 51), against netpbm:
#   pcxtoppm          one process, like zdtp: the PCX file decoded and
#                     written as a picture file (PPM, which needs no
#                     compression: the peer does less than zdtp)
#   pcxtoppm | pnmtopng   the same output format as zdtp's, in two processes;
#                     shown for information
# Without netpbm the script installs it when it runs as root, and otherwise
# shows zdtp's figures alone.
#   bench/zdtp_bench.sh [BUILD_DIR] [N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/bench/lib.sh"
build="${1:-$here/build}"
runs="${2:-51}"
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

printf '%-12s %20s %20s %20s %20s\n' picture "zdtp ms" "pcxtoppm ms" "zdtp/pcxtoppm" "pcxtoppm|pnmtopng ms"
for picture in VGA16.PCX MCGA256.PCX; do
  if have_netpbm; then
    bench_pair --runs "$runs" --warmup 3 --stat "ratio=zdtp/ppm" \
      "zdtp=$build/bin/zdtp --png $work/out.png $work/$picture" "ppm=pcxtoppm $work/$picture > $work/out.ppm"
    bench_pair --runs "$runs" --warmup 3 "pipe=bash -c 'pcxtoppm $work/$picture | pnmtopng > $work/netpbm.png'"
    printf '%-12s %20s %20s %20s %20s\n' "$picture" "$(bench_spread zdtp)" "$(bench_spread ppm)" "$(bench_spread ratio)" \
      "$(bench_spread pipe)"
    bench_summary "zdtp --png, $picture" "$zdtp ms" "$ppm ms pcxtoppm" "$ratio" - "$ratio_lo-$ratio_hi"
  else
    bench_pair --runs "$runs" --warmup 3 "zdtp=$build/bin/zdtp --png $work/out.png $work/$picture"
    printf '%-12s %20s %20s %20s %20s\n' "$picture" "$(bench_spread zdtp)" - - -
    bench_summary "zdtp --png, $picture" "$zdtp ms" "(no netpbm)" - -
  fi
done
echo "(median, quartiles of $BENCH_RUNS rounds; the pipeline runs under bash, which adds its start-up)"
