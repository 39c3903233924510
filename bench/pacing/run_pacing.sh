#!/usr/bin/env bash
# Runs the pacing measurement in a window under Xvfb (or on $DISPLAY with --here), and the
# CPU that Xvfb itself spent drawing, in one run.
# usage: bench/pacing/run_pacing.sh BUILD_DIR [SECONDS] [--here]
set -euo pipefail
build=${1:?usage: run_pacing.sh BUILD_DIR [SECONDS] [--here]}
seconds=${2:-8}
program="$build/bench/pacing/lapo_pacing"
[ -x "$program" ] || { echo "no $program: build with -DLAPO_BENCH=ON" >&2; exit 2; }

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ "${3:-}" = "--here" ]; then
  exec "$program" "$seconds"
fi

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

ticks() { awk '{ print $14 + $15 }' "/proc/$xvfb/stat"; }
before=$(ticks)
start=$(date +%s.%N)
"$program" "$seconds"
status=$?
end=$(date +%s.%N)
after=$(ticks)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" \
  'BEGIN { printf "Xvfb drawing the window: %.2f %% of one core over the whole run\n", 100 * t / hz / (e - s) }'
exit $status
