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

. "$(dirname "$0")/../support/golden_runs.sh"
compare_golden_runs "$golden" "$work" "the web build" yes -- "$native" -- node "$web"
