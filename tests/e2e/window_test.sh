#!/usr/bin/env bash
# The game in a real window under Xvfb: the player-select screen shows exactly what the
# headless runner draws; keys typed into the window register a player and quit with exit
# status 0; the session's recording replays headless to the same screen and the same end.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import compare

start_xvfb
mkdir "$e2e_work/play" "$e2e_work/replay"
aya_reference "$lapo"

# The X11 and D-Bus libraries that SDL loads keep a few allocations that nothing can release;
# a sanitizer build is checked for leaks in the tests on SDL's dummy drivers instead.
(cd "$e2e_work/play" &&
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy exec "$lapo" --scale 1 --record "$e2e_work/session.script" \
    2>"$e2e_work/window.err") &
game=$!
e2e_pids+=("$game")

wait_until 20 find_window || fail "no window titled LAPO appeared: $(cat "$e2e_work/window.err")"

register_aya
cp "$e2e_work/shot.png" "$e2e_work/before_quit.png"
timeout 10 xdotool key --delay 120 q

await_exit "$game" 15
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$e2e_work/window.err")"
[ "$(dd if="$e2e_work/play/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "record 2 of lapo.dat does not hold the new player Aya"

# The recording, with a dump just before the key that quit, replayed headless.
replay_before_quit "$lapo" "$e2e_work/session.script" "$e2e_work/replay"
same_picture "$e2e_work/before_quit.png" "$e2e_work/replay/before_quit.png" ||
  fail "the replay's screen before the quit differs from the window's"
cmp -s "$e2e_work/play/lapo.dat" "$e2e_work/replay/lapo.dat" ||
  fail "the replay's records file differs from the window's"
end_line=$(grep '^# end of the session: ' "$e2e_work/session.script") ||
  fail "the recording has no end line"
polls=$(grep -o '"polls":[0-9]*' "$e2e_work/replay/end.json" | cut -d: -f2)
micros=$(grep -o '"modelMicros":[0-9.e+]*' "$e2e_work/replay/end.json" | cut -d: -f2)
[ "$end_line" = "# end of the session: polls $polls, modelMicros $micros" ] ||
  fail "the replay ended at polls $polls, modelMicros $micros; the window at: $end_line"
echo "PASS"
