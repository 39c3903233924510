#!/usr/bin/env bash
# The browser build is the same game: every golden script run headless by the web build under
# Node gives the native runner's exit status, messages, dump files and records file, byte for
# byte. The web build has no libpng, so its dump sets have no PNG; every other file must match.
#   node_golden_test.sh NATIVE_LAPO WEB_LAPO_JS GOLDEN_DIR
# Exits 77 (skipped) when there is no web build.
set -euo pipefail
if [ ! -f "$2" ]; then
  echo "no web build at $2 (scripts/web.sh --build-only makes one); skipped"
  exit 77
fi
native=$(realpath "$1")
web=$(realpath "$2")
golden=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
  run "$work/web/$name" "$script" node "$web"
  native_files=$(cd "$work/native/$name" && find . -type f ! -name '*.png' | sort)
  web_files=$(cd "$work/web/$name" && find . -type f | sort)
  if [ "$native_files" != "$web_files" ]; then
    echo "$name: the web build wrote other files:" >&2
    diff <(echo "$native_files") <(echo "$web_files") >&2 || true
    failures=$((failures + 1))
    continue
  fi
  count=0
  while read -r file; do
    count=$((count + 1))
    if ! cmp -s "$work/native/$name/$file" "$work/web/$name/$file"; then
      echo "$name: $file differs between the native and the web build" >&2
      failures=$((failures + 1))
    fi
  done <<<"$native_files"
  # A run that wrote nothing would compare equal: each golden script dumps at least one set.
  if ! ls "$work/native/$name"/*.json >/dev/null 2>&1; then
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
