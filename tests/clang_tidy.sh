#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over every .cc file of the
# kit (or of the folders and files named) side by side; any finding fails
# the run.
#   tests/clang_tidy.sh [DIR or FILE...]
# The compile commands come from configurations of its own in build-tidy/
# (nothing is built there): the ordinary one with the fuzz harnesses, and
# the sanitizer build for its canary, which no other configuration has.
# Takes some minutes, so CI runs it after the tests and ./test does not.
set -euo pipefail
here="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/build-tidy"
tidy="${CLANG_TIDY:-clang-tidy}"
command -v "$tidy" >/dev/null || { echo "clang_tidy.sh: $tidy not found (apt-get install clang-tidy)" >&2; exit 1; }

# The names as given where the script was started, as paths in the tree.
paths=()
for name in "$@"; do
  [[ "$name" = /* ]] || name="$here/$name"
  [[ -e "$name" ]] || { echo "clang_tidy.sh: no folder or file $name" >&2; exit 2; }
  paths+=("$(realpath --relative-to="$root" "$name")")
done
(($# > 0)) || paths=(.)

# Every source file of the tree, tracked or new, never what a build made.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${paths[@]}" | grep '\.cc$' | sort -u)
((${#files[@]} > 0)) || { echo "clang_tidy.sh: no .cc file in ${paths[*]}" >&2; exit 2; }

cmake -S . -B "$out/all" -G Ninja -DBUILD_TESTING=ON -DZDK_FUZZ=ON >/dev/null
cmake -S . -B "$out/sanitize" -G Ninja -DBUILD_TESTING=ON -DZDK_SANITIZE=ON >/dev/null
# One list of both, the first configuration's command where both have a file.
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
merged = {}
for part in ("all", "sanitize"):
    for entry in json.load(open(f"{out}/{part}/compile_commands.json")):
        merged.setdefault(entry["file"], entry)
with open(f"{out}/compile_commands.json", "w") as f:
    json.dump(list(merged.values()), f, indent=0)
PY
# A file the configuration does not compile would be checked with made-up
# flags: name it instead.
missing=()
for f in "${files[@]}"; do
  grep -qF "\"file\": \"$root/$f\"" "$out/compile_commands.json" || missing+=("$f")
done
if ((${#missing[@]} > 0)); then
  echo "clang_tidy.sh: not in any target, so not checked: ${missing[*]}" >&2
  exit 1
fi

# Each file's findings in a log of its own, so that no two runs mix their
# lines; then all of them in the order of the files.
log="$out/clang-tidy.log"
rm -rf "$out/logs"
mkdir -p "$out/logs"
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -I{} sh -c \
    'mkdir -p "$4/$(dirname "$3")" && exec "$1" -p "$2" --quiet --warnings-as-errors="*" "$3" >"$4/$3.log" 2>&1' \
    sh "$tidy" "$out" {} "$out/logs" || status=$?
for f in "${files[@]}"; do cat "$out/logs/$f.log"; done >"$log"
# A header's findings come once for each file that includes it: each once.
findings="$(grep -E '^[^ ].*: (warning|error): ' "$log" | sed 's/,-warnings-as-errors\]$/]/' | sort -u || true)"
if ((status != 0)) || [[ -n "$findings" ]]; then
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Error while processing ' "$log" |
    sed 's/,-warnings-as-errors\]$/]/' >&2 || true
  count="$(grep -c . <<<"$findings" || true)"
  echo "clang_tidy.sh: $count findings in ${#files[@]} files" >&2
  grep -oE '\[[a-z0-9.,-]+\]$' <<<"$findings" | sort | uniq -c | sort -rn >&2 || true
  exit 1
fi
echo "clang_tidy.sh: ${#files[@]} files clean"
