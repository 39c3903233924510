#!/usr/bin/env bash
# The full soak: one process plays LAPO_SOAK_GAMES (1,000 by default) games in a row under
# AddressSanitizer and UndefinedBehaviorSanitizer: a registration, three laps of course 1, the
# results and the restart each. It fails on any sanitizer error or leak, on a record that is not
# whole at the end, and on resident memory after the last game more than 1 MB above what it
# was after game 10. Then 100,000 keys are pressed during races on the window host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build_dir=build-sanitize
cmake --preset sanitize >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target lapo_tests

# A small quarantine of freed blocks: the default one (256 MB) would show as resident memory
# and hide what the game itself holds. 1 MB still catches a use after a recent free: a game
# frees only some 5 kB, so it holds the frees of the last two hundred games. (The memory is
# measured with the quarantine emptied; a larger one still fills for hundreds of games, and
# its filling would show as growth.)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LAPO_SOAK_GAMES=${LAPO_SOAK_GAMES:-1000}

"$build_dir/tests/lapo_tests" --gtest_filter='Soak.*:KeyFlood.*'
