#!/usr/bin/env bash
# The beep heard as data: the car driven into a wall in the window, with SDL's disk audio
# driver writing what it plays to a file; the first tone there must be 0.1 s of 2 kHz.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools od awk

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$e2e_work/sound.raw"
# Player 1 on the practice course in Top: the car runs right into the wall of the far side.
printf 'key:1\nkey:4\nkey:s\nkey:g\nidle:300\n' >"$e2e_work/crash.script"
(cd "$e2e_work" && exec "$lapo" --scale 1 --replay crash.script 2>stderr.txt) &
game=$!
e2e_pids+=("$game")

replay_ended() { grep -q "replay has ended" "$e2e_work/stderr.txt" 2>/dev/null; }
wait_until 60 replay_ended || fail "the replay did not end: $(cat "$e2e_work/stderr.txt")"
wait_until 10 tone_written "$e2e_work/sound.raw" || fail "no whole tone was written"
kill -TERM "$game"
await_exit "$game" 10
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$e2e_work/stderr.txt")"

read -r samples changes _ < <(first_tone "$e2e_work/sound.raw")
[ "$samples" -gt 0 ] || fail "no tone was written"
# 48000 samples a second: 0.1 s is 4800 samples; 2 kHz changes sign 4000 times a second.
awk -v n="$samples" -v c="$changes" 'BEGIN {
  seconds = n / 48000; pitch = c / 2 / seconds
  printf "tone: %.4f s, %.0f Hz\n", seconds, pitch
  exit !(seconds > 0.098 && seconds < 0.102 && pitch > 1960 && pitch < 2040) }' ||
  fail "the tone is not 0.1 s of 2 kHz"
echo "PASS"
