#!/usr/bin/env bash
# Writes the committed golden dumps (tests/data/golden/expected/) anew from the current build.
# Run it only when a change of behaviour is meant, and review the diff like code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
LAPO_UPDATE_GOLDEN=1 ./build/tests/lapo_tests --gtest_filter='Scripts/GoldenDumps.*'
git status --short tests/data/golden/expected
