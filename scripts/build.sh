#!/usr/bin/env bash
# Configures and builds the game into build/ (or build-sanitize/ with --sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."

# The builds are the presets of CMakePresets.json: default into build/, sanitize into
# build-sanitize/.
preset=default
if [ "${1:-}" = "--sanitize" ]; then
  preset=sanitize
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
