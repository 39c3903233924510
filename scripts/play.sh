#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. Options go to the game (--help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/lapo "$@"
