#!/usr/bin/env bash
# The Debian package as lintian sees it: no error and no warning.  It has
# the copyright file made from LICENSE, a changelog for its version, its
# manual pages compressed as Debian wants them, a maintainer with a mail
# address, and the guide without programs in /usr/share/doc.
# Skipped (77) where lintian is not installed.
set -uo pipefail
: "${ZDK_BUILD_DIR:?}" "${ZDK_SOURCE_DIR:?}"
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if ! eval "$1"; then echo "FAIL: $2"; fail=1; fi; }

cpack -G DEB --config "$ZDK_BUILD_DIR/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
deb="$(ls "$tmp"/package/*.deb)"

# Errors and warnings fail; what lintian says for information only does not.
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; status=$?
check '[[ $status -eq 0 ]]' "lintian ($status): $(grep -v 'running with root privileges' "$tmp/lintian.log")"

mkdir "$tmp/root"
dpkg-deb -x "$deb" "$tmp/root"
doc="$tmp/root/usr/share/doc/zdk"
check 'grep -qx "License: Expat" "$doc/copyright"' "the copyright file names no licence"
check 'diff <(sed -n "/^Permission/,\$p" "$ZDK_SOURCE_DIR/LICENSE") <(sed -n "/^ Permission/,\$p" "$doc/copyright" | sed "s/^ //; s/^\.\$//") >/dev/null' \
  "the copyright file does not carry LICENSE's text"
version="$(dpkg-deb -f "$deb" Version)"
check '[[ "$(zcat "$doc/changelog.gz" | head -1)" == "zdk ($version) "* ]]' \
  "the changelog's latest entry is not $version: $(zcat "$doc/changelog.gz" | head -1)"
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
check '[[ "$maintainer" =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\.[^@\ ]+\>$ && "$maintainer" != *localhost* ]]' \
  "the maintainer has no mail address: $maintainer"
for page in "$tmp"/root/usr/share/man/man1/*; do
  check '[[ "$page" == *.1.gz ]] && gzip -t "$page"' "a manual page not compressed: ${page#"$tmp/root"}"
done
check '[[ -f "$doc/guide/ZDT.TOC" ]]' "no guide in /usr/share/doc/zdk/guide"
check '[[ -z "$(find "$doc" -type f -perm /111)" ]]' "programs in /usr/share/doc: $(find "$doc" -type f -perm /111)"
exit $fail
