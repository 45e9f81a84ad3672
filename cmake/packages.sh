# Shared by ./run and ./test: the Debian packages the kit needs.  ./run
# installs those that building and installing the kit needs; ./test also
# those that its tests, fuzz harnesses and package checks need.  One package
# a line.
ZDK_BUILD_PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  libncurses-dev
  libpng-dev
  libchafa-dev
  libglib2.0-dev
  libcmark-gfm-dev
  libcmark-gfm-extensions-dev
  libxml2-dev
  libimagequant-dev
  libjpeg-dev
)
ZDK_TEST_PACKAGES=(
  libgtest-dev
  tmux
  ghostscript
  clang
  python3
  man-db
  dpkg-dev
  file
  lintian
)
# The peers bench/run_all.sh holds the kit against (optional: a missing one
# leaves its row empty; run_all.sh installs them when it runs as root).
ZDK_BENCH_PACKAGES=(
  cmark-gfm
  pandoc
  texinfo
  netpbm
)

# ensure_packages PACKAGE...: installs those that are missing (as root), or
# names them and stops.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null ||
      { apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null; }
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them (as root: apt-get install ${missing[*]}) and run again." >&2
    exit 1
  fi
}
