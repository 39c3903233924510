#!/usr/bin/env bash
# Sets up what building and playing need (no test tools), builds the game and starts it.
# Options go to the game (--help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --play
bash scripts/build.sh
exec ./build/lapo "$@"
