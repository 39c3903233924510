#!/usr/bin/env bash
# A records-file failure in the window, and a records folder that cannot be made: the message,
# naming the whole path, is told on stderr and stays on the screen until the player has read it (here the window's end through SIGTERM, as a key or the close
# button would end it), and the game then ends with exit status 1. On SDL's dummy drivers.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$e2e_work"

# Runs the window until its message is on stderr, holds it there, and ends it as a key would.
# $1: what stderr must hold; the rest: the game's options.
hold_and_end() {
  local message=$1
  shift
  "$lapo" --scale 1 "$@" 2>stderr.txt &
  game=$!
  e2e_pids+=("$game")
  told() { grep -qF -- "$message" stderr.txt; }
  wait_until 60 told || fail "no message of the failure: $(cat stderr.txt)"
  sleep 2
  running "$game" || fail "the window closed before the message could be read"
  kill -TERM "$game"
  await_exit "$game" 10
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
}

# The records file cannot be opened: the message names it by its whole path.
mkdir lapo.dat  # a directory where the records file should be
hold_and_end "lapo: $PWD/lapo.dat: cannot open the records file"

# A records folder that cannot be made is told in the window too, not only on stderr.
touch afile
hold_and_end "afile" --records-dir afile/records
echo "PASS"
