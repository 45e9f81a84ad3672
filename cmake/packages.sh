# Shared by ./test and ./run: the Debian packages the kit builds and tests with.
ZDK_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libpng-dev libchafa-dev
              libglib2.0-dev libgtest-dev tmux
              libcmark-gfm-dev libcmark-gfm-extensions-dev libimagequant-dev libjpeg-dev
              ghostscript clang python3
              man-db dpkg-dev file
              libxml2-dev zlib1g-dev mandoc pandoc)

ensure_packages() {
  local missing=() p
  for p in "${ZDK_PACKAGES[@]}"; do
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
