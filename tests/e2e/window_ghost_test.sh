#!/usr/bin/env bash
# The ghost in a real window under Xvfb: after a best race on course 1, the next race with
# --ghost and that race as a --rival too shows the see-through ghost car and the rival, with its
# name in its tint, over the picture; F2 hides them all and F2 shows them again.
# The ghost is told apart by its colours: it is drawn half over what lies beneath, which gives
# levels that no palette colour (a multiple of 17) and no text colour (0 or 255) can have.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert od awk

data="$(cd "$(dirname "$0")/../data" && pwd)"
start_xvfb
mkdir "$e2e_work/play"

# The best race: ALICE in slot 3, three laps of course 1.
(cd "$e2e_work/play" && "$lapo" --headless --script "$data/golden/course1.script" --dump-dir .) ||
  fail "the headless best race failed"
[ -s "$e2e_work/play/lapo.ghosts/slot3-course1.ghost" ] || fail "the best race kept no ghost"
cp "$e2e_work/play/lapo.ghosts/slot3-course1.ghost" "$e2e_work/rival.ghost"

# ALICE on course 1 again, in Top from the first frame; the car then drives on by itself.
printf 'key:3\nkey:1\nkey:s\nkey:g\n' >"$e2e_work/race.script"
(cd "$e2e_work/play" &&
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy exec "$lapo" --scale 1 \
    --ghost --rival "$e2e_work/rival.ghost" --replay "$e2e_work/race.script" 2>"$e2e_work/window.err") &
game=$!
e2e_pids+=("$game")

wait_until 20 find_window || fail "no window titled LAPO appeared: $(cat "$e2e_work/window.err")"

# ghost_pixels: how many pixels of a fresh screenshot only the ghost can have drawn.
ghost_pixels() {
  timeout 10 import -window "$window" "$e2e_work/shot.png" 2>/dev/null || return 1
  convert "$e2e_work/shot.png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 % 17 || $2 % 17 || $3 % 17 { n++ } END { print n + 0 }'
}
# rival_pixels: how many pixels of the last screenshot are the first rival's name, in its red.
rival_pixels() {
  convert "$e2e_work/shot.png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 == 255 && $2 == 64 && $3 == 64 { n++ } END { print n + 0 }'
}
ghost_shown() { [ "$(ghost_pixels)" -gt 0 ] && [ "$(rival_pixels)" -gt 0 ]; }
# Hidden in three screenshots in a row, while the race goes on.
ghost_hidden() {
  local shot
  for shot in 1 2 3; do
    [ "$(ghost_pixels)" -eq 0 ] || return 1
  done
}

wait_until 90 ghost_shown ||
  fail "the race never showed the ghost and the rival: $(cat "$e2e_work/window.err")"
cp "$e2e_work/shot.png" "$e2e_work/with_ghost.png"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
timeout 10 xdotool key F2
wait_until 20 ghost_hidden || fail "F2 did not hide the ghost and the rival"
timeout 10 xdotool key F2
wait_until 20 ghost_shown || fail "F2 did not show the ghost and the rival again"
running "$game" || fail "the game ended by itself: $(cat "$e2e_work/window.err")"

kill -TERM "$game"
await_exit "$game" 15
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$e2e_work/window.err")"
if grep -v "replay has ended" "$e2e_work/window.err" | grep -q .; then
  fail "the game warned: $(cat "$e2e_work/window.err")"
fi
echo "PASS"
