#!/usr/bin/env bash
# A records-file failure in the window: the message is told on stderr and stays on the screen
# until the player has read it (here the window's end through SIGTERM, as a key or the close
# button would end it), and the game then ends with exit status 1. On SDL's dummy drivers.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$e2e_work"
mkdir lapo.dat  # a directory where the records file should be: it cannot be opened
"$lapo" --scale 1 2>stderr.txt &
game=$!
e2e_pids+=("$game")
told() { grep -q "cannot open the records file" stderr.txt; }
wait_until 60 told || fail "no message of the failure: $(cat stderr.txt)"
sleep 2
running "$game" || fail "the window closed before the message could be read"
kill -TERM "$game"
await_exit "$game" 10
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
echo "PASS"
