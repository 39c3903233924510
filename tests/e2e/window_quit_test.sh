#!/usr/bin/env bash
# Ctrl+C and SIGTERM end the windowed game as "q" does, from any screen, with exit status 0:
# during the start-up show, while a menu polls, and while the name entry waits for a key.
# Runs on SDL's dummy video driver, so it needs no display.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# start_game NAME [ARGS...]: starts the game in its own directory; sets $game.
start_game() {
  mkdir -p "$e2e_work/$1"
  local dir="$e2e_work/$1"
  shift
  (cd "$dir" && exec "$lapo" "$@" 2>stderr.txt) &
  game=$!
  e2e_pids+=("$game")
}

replay_ended() { grep -q "replay has ended" "$1/stderr.txt" 2>/dev/null; }

check_quits() {
  local name=$1 signal=$2
  kill "-$signal" "$game"
  await_exit "$game" 10
  [ "$status" -eq 0 ] || fail "$name: exit status $status after SIG$signal"
}

# The start-up show: the signal comes while the images are built or the intro plays, as soon as
# the session has begun.
start_game show --scale 1 --record "$e2e_work/show.script"
wait_until 30 session_started "$e2e_work/show.script" || fail "the game did not start"
running "$game" || fail "the game ended by itself: $(cat "$e2e_work/show/stderr.txt")"
check_quits show TERM

# The player-select screen, polling: the replay's last key has been taken.
printf 'idle:5\n' >"$e2e_work/menu.script"
start_game menu --scale 1 --replay "$e2e_work/menu.script"
# The replay ends at the poll that finds no more keys in it: the menu is polling.
wait_until 30 replay_ended "$e2e_work/menu" || fail "the menu replay did not end"
check_quits menu INT

# The name entry, waiting for a typed key that never comes.
printf 'key:0\nidle:5\nkey:3\n' >"$e2e_work/name.script"
start_game name --scale 1 --replay "$e2e_work/name.script"
# Here that is the name entry's first wait for a key.
wait_until 30 replay_ended "$e2e_work/name" || fail "the name replay did not end"
check_quits name INT
# The name was never finished: record 3 stays unwritten.
[ "$(wc -c <"$e2e_work/name/lapo.dat")" -lt 384 ] || fail "the unfinished name was written"
echo "PASS"
