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

. "$(dirname "$0")/../support/golden_runs.sh"
compare_golden_runs "$golden" "$work" "the Windows program" no -- "$native" -- "$wine" "$exe"
