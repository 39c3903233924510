#!/usr/bin/env bash
# The Windows program is the same game: every golden script run headless by lapo.exe under Wine
# gives the native runner's exit status, output, messages, dump files (the PNGs too) and records
# file, byte for byte. (The native runner's own dumps are checked against the committed ones by
# the test suite, which also runs under Wine.)
#   golden_test.sh LAPO_EXE NATIVE_LAPO GOLDEN_DIR
set -euo pipefail
. "$(dirname "$0")/wine_lib.sh"
exe=$(realpath "$1")
native=$(realpath "$2")
golden=$(realpath "$3")

run() {  # OUT_DIR SCRIPT COMMAND...
  local out=$1 script=$2
  shift 2
  mkdir -p "$out"
  local status=0
  (cd "$out" && "$@" --headless --script "$script" --dump-dir . </dev/null >stdout.txt 2>stderr.txt) ||
    status=$?
  echo "$status" >"$out/status.txt"
}

failures=0
scripts=("$golden"/*.script)
for script in "${scripts[@]}"; do
  name=$(basename "$script" .script)
  run "$work/native/$name" "$script" "$native"
  run "$work/windows/$name" "$script" "$wine" "$exe"
  native_files=$(cd "$work/native/$name" && find . -type f | sort)
  windows_files=$(cd "$work/windows/$name" && find . -type f | sort)
  if [ "$native_files" != "$windows_files" ]; then
    echo "$name: the Windows program wrote other files:" >&2
    diff <(echo "$native_files") <(echo "$windows_files") >&2 || true
    failures=$((failures + 1))
    continue
  fi
  count=0
  while read -r file; do
    count=$((count + 1))
    if ! cmp -s "$work/native/$name/$file" "$work/windows/$name/$file"; then
      echo "$name: $file differs between the native and the Windows program" >&2
      failures=$((failures + 1))
    fi
  done <<<"$native_files"
  if ! ls "$work/native/$name"/*.png >/dev/null 2>&1; then
    echo "$name: the native run wrote no dump" >&2
    failures=$((failures + 1))
  fi
  echo "$name: $count files alike"
done
if [ "${#scripts[@]}" -lt 6 ]; then
  echo "only ${#scripts[@]} golden scripts found in $golden" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
