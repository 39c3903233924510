#!/usr/bin/env bash
# Sets up what is missing, builds the game and runs every test.
# --sanitize runs the whole suite on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Without it, the browser build and its tests (under Node and in Chromium) run too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

preset=default
if [ "${1:-}" = "--sanitize" ]; then
  preset=sanitize
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/board/lsan.supp"
fi
bash scripts/build.sh "$@"
ctest --preset "$preset" -j"$(nproc)"
if [ "${1:-}" != "--sanitize" ]; then
  bash scripts/web-test.sh
fi
