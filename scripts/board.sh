#!/usr/bin/env bash
# The game and its world board online on one origin: sets up what is missing, builds the
# browser build and lapo-board, and serves the board (its page at /, the game's at /play/) on
# http://127.0.0.1:8090/ with its records in lapo-board.db.
#   --listen ADDR:PORT  serve there instead
#   --db DB             sqlite:PATH or a postgresql:// URL (lapo-board --help)
# Every other option goes to `lapo-board serve`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --board
bash scripts/web.sh --build-only
cmake --preset default >/dev/null
cmake --build build --target lapo-board -j"$(nproc)"
exec ./build/lapo-board serve --page build-web/page "$@"
