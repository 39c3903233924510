#!/usr/bin/env bash
# The host's own keys in a real window under Xvfb: F1 shows the help over the player-select
# screen until any key, which the game never sees; Pause stops the game (a key pressed then
# reaches nothing) until Pause again; the left arrow reaches the game as the old keyboard's
# code, "any other key", and leads to registration. The recording holds only the game's keys
# and replays headless to the same screen and the same end.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import compare

start_xvfb
mkdir "$e2e_work/reference" "$e2e_work/play" "$e2e_work/replay"
printf '%s\n' dump:select 'key:{left}' dump:register key:q >"$e2e_work/reference/input.script"
(cd "$e2e_work/reference" && "$lapo" --headless --script input.script --dump-dir .) ||
  fail "the headless reference run failed"

(cd "$e2e_work/play" &&
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy exec "$lapo" --scale 1 \
    --record "$e2e_work/session.script" 2>"$e2e_work/window.err") &
game=$!
e2e_pids+=("$game")

wait_until 20 find_window || fail "no window titled LAPO appeared: $(cat "$e2e_work/window.err")"
covered() { shot "$e2e_work/shot.png" && ! same_picture "$e2e_work/shot.png" "$1"; }
wait_for_notice() {
  wait_until 15 covered "$e2e_work/reference/select.png" || fail "$1: nothing was drawn over the screen"
}

wait_for_screen select 60 "start"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
press() { timeout 10 xdotool key --delay 150 "$@"; }

press F1
wait_for_notice "F1"
# Neither the key that closes the help nor a key pressed during the pause may reach the game (it
# would take either to registration): the recording, checked below, holds only the game's keys.
press space # closes the help
wait_for_screen select 15 "after the help"

press Pause
wait_for_notice "Pause"
# 0 is nobody's while paused. Were it to end the pause, the Pause after it would start another
# and the screen would stay covered.
press 0 Pause
wait_for_screen select 15 "after the pause"

press Left
wait_for_screen register 15 "the left arrow"
cp "$e2e_work/shot.png" "$e2e_work/before_quit.png"
press q
await_exit "$game" 15
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$e2e_work/window.err")"

keys=$(grep '^key:' "$e2e_work/session.script" | tr '\n' ' ')
[ "$keys" = "key:{left} key:q " ] || fail "the recording holds the keys $keys"
replay_before_quit "$lapo" "$e2e_work/session.script" "$e2e_work/replay"
same_picture "$e2e_work/before_quit.png" "$e2e_work/replay/before_quit.png" ||
  fail "the replay's screen before the quit differs from the window's"
end_line=$(grep '^# end of the session: ' "$e2e_work/session.script") || fail "no end line"
polls=$(grep -o '"polls":[0-9]*' "$e2e_work/replay/end.json" | cut -d: -f2)
[[ "$end_line" == "# end of the session: polls $polls,"* ]] ||
  fail "the replay ended at polls $polls; the window at: $end_line"
echo "PASS"
