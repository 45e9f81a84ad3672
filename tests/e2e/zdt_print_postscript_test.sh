#!/usr/bin/env bash
# PostScript printing in the real reader on a terminal (tmux), read back with
# Ghostscript: a book built from source with accented letters and a frame
# (its module chooses PostScript with a P control line) prints as the screen
# shows it; "Referenced modules" prints the module and not the picture it
# links to.
set -euo pipefail
. "$(dirname "$0")/lib/reader_tmux.sh" zdt-print-ps
command -v gs >/dev/null || fail "Ghostscript (gs) is not installed"
bin="$ZDK_BIN_DIR"
module="Café crème"

cd "$tmp"
cat >menu.txt <<'EOF'
#TITLE Café menu
= Café crème {#cafe}
←P5
  ╔══════════╤═══════╗
  ║ Größe    │ Preis ║
  ╟──────────┼───────╢
  ║ klein    │ £ 2½  ║
  ╚══════════╧═══════╝
Señor Müller's crème brûlée: see [[pic|the picture]].
#INCLUDE KIT.PCX {#pic}
EOF
"$bin/zdkpcx" KIT.PCX >/dev/null
"$bin/zdkobj" menu.txt MENU.OBJ >/dev/null
mkdir book work
printf 'MENU.OBJ\nbook/\n\n1\n\n' >MENU.CMD
Temp="$tmp" "$bin/zdk" MENU.CMD >zdk.log || { cat zdk.log; fail "zdk failed"; }

tmux -L "$sock" new-session -d -s s -x 80 -y 25 \
  "cd '$tmp/book' && TEMP='$tmp/work' ZDT_PRINTER='$tmp/printer.ps' '$bin/zdt' ZDT.TOC; sleep 60"
wait_for "Table of contents"
keys F6
wait_for "Señor Müller"
[[ "$(title)" == "$module" ]] || fail "F6 did not reach the module: $(title)"

# Text of each page of a job: txtwrite's lines without the blanks around
# them, a line "--- page" before each page.
pages() {
  rm -f "$tmp"/page-*.txt
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile="$tmp/page-%03d.txt" "$1" \
    >"$tmp/gs.log" 2>&1 || fail "Ghostscript could not render $1: $(cat "$tmp/gs.log")"
  for page in "$tmp"/page-*.txt; do
    echo "--- page"
    tr -d '\r' <"$page" | sed 's/^ *//;s/ *$//;/^$/d'
  done
}
expected_module() {
  cat <<'EOF'
--- page
Café crème
╔══════════╤═══════╗
║ Größe    │ Preis ║
╟──────────┼───────╢
║ klein    │ £ 2½  ║
╚══════════╧═══════╝
Señor Müller's crème brûlée: see the picture.
EOF
}
print() {
  keys S-F7
  wait_for "Postscript laser"
  wait_for "Current module"
  keys "$@" Enter
  wait_for "Printing complete"
  keys Enter
  wait_gone "Printing complete"
}

# Current module: a job of one page, and no empty sheet after it.
print
expected_module >expected.txt
pages "$tmp/printer.ps" >printed.txt
diff expected.txt printed.txt || fail "the current module printed differently"
head -c 16 printer.ps | cmp -s - <(printf '%%!PS-Adobe-3.0\r\n') || fail "no PostScript header"
mv printer.ps current.ps

# Referenced modules: the module, then the list of what it refers to, which
# holds only the picture: nothing follows, not even an empty page.
print Up
pages "$tmp/printer.ps" >printed.txt
diff expected.txt printed.txt || fail "referenced modules printed the picture: $(head -c 300 printed.txt)"
echo "PASS"
