#!/usr/bin/env bash
# The installed kit, as a user gets it: cmake --install into a temporary
# prefix, its bin/ first on PATH, and a book written, built, indexed and read
# with the installed programs only (the reader in tmux, its help on F1), and
# the installed guide opened.  Then the Debian package of the same layout,
# with its library dependencies.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdk-e2e-install
export LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80

prefix="$tmp/prefix"
cmake --install "$ZDK_BUILD_DIR" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

programs=(zdk zdkindex zdkobj zdt zdtp)
[[ -x "$ZDK_BIN_DIR/zdkbook" ]] && programs+=(zdkbook)
installed="$(cd "$prefix" && find . -type f | sort)"
# The guide: the sample book without the programs and help files that every
# book carries.
guide_files="$(cd "$ZDK_BUILD_DIR/samples/guide/book" && find . -type f ! -name zdt ! -name zdtp \
                 ! -name ZDT.HLP ! -name ZDTPOP.HLP | sed 's|^\./|./share/doc/zdk/guide/|')"
expected="$( (printf './bin/%s\n' "${programs[@]}"; printf './share/man/man1/%s.1.gz\n' "${programs[@]}"
              printf './share/zdk/%s\n' ZDT.HLP ZDTPOP.HLP
              printf './share/doc/zdk/%s\n' copyright changelog.gz
              echo "$guide_files") | sort)"
[[ "$installed" == "$expected" ]] || fail "the installed files: $(diff <(echo "$expected") <(echo "$installed"))"
for p in "${programs[@]}"; do
  man -M "$prefix/share/man" "$p" | grep -q "^NAME" || fail "man $p from the installed pages"
done

# Nothing of the build may stand in: a work folder of its own, no ZDT or ZDK.
export PATH="$prefix/bin:/usr/bin:/bin"
unset ZDT ZDK Temp
export TEMP="$tmp/temp"
mkdir -p "$TEMP" "$tmp/work/book"
cd "$tmp/work"
[[ "$(command -v zdk)" == "$prefix/bin/zdk" ]] || fail "zdk on PATH: $(command -v zdk)"
cat >book.txt <<'BOOK'
#TITLE Installed Book
= First chapter {#one}
The first chapter, see [[two|the second]].
= Second chapter {#two}
Back to [[one]].
BOOK
zdkobj book.txt BOOK.OBJ >/dev/null || fail "zdkobj"
printf 'BOOK.OBJ\nbook/\n\n1\n\n' >BOOK.CMD
zdk BOOK.CMD >zdk.log || { cat zdk.log; fail "zdk: status $?"; }
grep -q "Warning" zdk.log && fail "zdk warned: $(grep Warning zdk.log)"
# The reader's files from the installed kit: the programs beside zdk, the
# help files from share/zdk.
cmp book/zdt "$prefix/bin/zdt" && cmp book/zdtp "$prefix/bin/zdtp" || fail "the programs copied into the book"
cmp book/ZDT.HLP "$prefix/share/zdk/ZDT.HLP" && cmp book/ZDTPOP.HLP "$prefix/share/zdk/ZDTPOP.HLP" ||
  fail "the help files copied into the book"
zdkindex book/ZDT.MFL >zdkindex.log || { cat zdkindex.log; fail "zdkindex"; }
[[ -f book/ZDT.IDX ]] || fail "no word index"

# Read from another folder, so that the help can come only from share/zdk.
mkdir elsewhere
tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$tmp/work/elsewhere' && PATH='$PATH' TEMP='$TEMP' zdt ../book; echo \"EXIT=\$?\" >'$tmp/exit'; sleep 60"
wait_for "First chapter"
[[ "$(title)" == "Installed Book" ]] || fail "the book's title: '$(title)'"
keys F1
wait_for "ZDT READER HELP"
keys Escape
wait_for "First chapter"
keys M-f
wait_for "Open       Enter"
keys x
for _ in $(seq 100); do [[ -f "$tmp/exit" ]] && break; sleep 0.1; done
[[ "$(cat "$tmp/exit" 2>/dev/null)" == "EXIT=0" ]] || fail "zdt exit status: $(cat "$tmp/exit" 2>/dev/null)"

# The installed guide is a book the installed reader opens.
fresh_server
new_session guide 80 25 "cd '$tmp/work/elsewhere' && PATH='$PATH' TEMP='$TEMP' zdt '$prefix/share/doc/zdk/guide'"
wait_for "Table of contents"

# The Debian package: the same layout under /usr, the libraries declared.
command -v dpkg-shlibdeps >/dev/null || fail "dpkg-shlibdeps (dpkg-dev) is not installed"
cpack -G DEB --config "$ZDK_BUILD_DIR/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
deb="$(ls "$tmp"/package/*.deb)"
contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)"
[[ "$contents" == "$(sed 's|^\./|./usr/|' <<<"$expected" | sort)" ]] ||
  fail "the package's files: $(diff <(sed 's|^\./|./usr/|' <<<"$expected" | sort) <(echo "$contents"))"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libncursesw6 libchafa0 libpng16-16; do
  grep -q "\b$lib\b" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
echo "PASS"
