#!/usr/bin/env bash
# The report's quick run measures each screen waiting for a key as long as a full run does, with
# its spread: the pacing measurement given the quick run's lengths (bench/report/pacing_phases.sh)
# runs the race phases for their short time and each waiting screen for the whole waiting time.
# Runs on SDL's dummy drivers: it measures nothing here, it only times the phases.
# usage: quick_phases_test.sh LAPO_PACING PACING_PHASES
set -euo pipefail
pacing=$(realpath "$1")
# shellcheck source=bench/report/pacing_phases.sh
. "$2"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && timeout 280 "$pacing" "$quick_race_seconds" "$wait_seconds") >"$work/report.txt" 2>&1 ||
  { cat "$work/report.txt" >&2; echo "FAIL: the pacing measurement did not run to its end" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# phase_field NAME FIELD: the field of the phase's row, counted after its two-word name.
phase_field() { awk -v name="$1" -v field="$2" 'index($0, name) == 1 { print $(field + 2) }' "$work/report.txt"; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

for waiting in "menu waiting" "results waiting"; do
  wall=$(phase_field "$waiting" 1)
  spread=$(phase_field "$waiting" 7)
  [ -n "$wall" ] || fail "no $waiting in the report"
  at_least "${wall:-0}" "$wait_seconds" || fail "$waiting was measured over $wall s, not $wait_seconds"
  [[ ${spread:-} =~ ^[0-9]+\.[0-9]+$ ]] || fail "$waiting gives no spread of its CPU share: '$spread'"
done
for gear in "Low (s)" "2 (d)" "3 (f)" "Top (g)"; do
  wall=$(awk -v name="race in $gear" 'index($0, name) == 1 { print $(NF - 5) }' "$work/report.txt")
  if ! at_least "${wall:-0}" "$quick_race_seconds" || at_least "$wall" "$wait_seconds"; then
    fail "race in $gear was measured over '$wall' s, not $quick_race_seconds"
  fi
done

if [ $failures -gt 0 ]; then
  cat "$work/report.txt" >&2
  exit 1
fi
echo "the quick run: race phases of $quick_race_seconds s, each waiting screen $wait_seconds s with its spread"
