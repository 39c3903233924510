#!/usr/bin/env bash
# Other keys in a real window under Xvfb: a keys file (--keys) binds j to the steering left
# (the first player's digit, as 1 is) and x to the quit; the recording holds the game's own keys
# and replays headless without the file to the same screen; the window keeps the bindings. The
# next run finds them, binds k on the Keys screen (F3), over which the game stands, and plays on
# it; a settings file whose binding clashes gives one warning and the game's own keys.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import compare

start_xvfb
settings="$XDG_CONFIG_HOME/lapo/window"
mkdir -p "$e2e_work/reference" "$e2e_work/replay"
printf '%s\n' dump:select key:1 dump:course key:q >"$e2e_work/reference/input.script"
(cd "$e2e_work/reference" && "$lapo" --headless --script input.script --dump-dir .) ||
  fail "the headless reference run failed"
printf '%s\n' '# mine' key.steer-left=j key.quit=x >"$e2e_work/keys"

press() { timeout 10 xdotool key --delay 150 "$@"; }
covered() { shot "$e2e_work/shot.png" && ! same_picture "$e2e_work/shot.png" "$1"; }
start_playing() {
  wait_for_screen select 60 "$name: start"
  timeout 10 xdotool windowfocus --sync "$window" || fail "$name: the window did not take the focus"
}
# quit_with KEY: the key quits the game from the course select, which ends well.
quit_with() {
  press "$1"
  await_exit "$game" 15
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$e2e_work/$name/stderr.txt")"
}

open_window filed --scale 1 --keys "$e2e_work/keys" --record "$e2e_work/session.script"
start_playing
press q # the quit's own key gives nothing now: neither the quit nor the registration
press j
wait_for_screen course 15 "filed: j"
cp "$e2e_work/shot.png" "$e2e_work/before_quit.png"
quit_with x
keys=$(grep '^key:' "$e2e_work/session.script" | tr '\n' ' ')
[ "$keys" = "key:1 key:q " ] || fail "the recording holds the keys $keys, not the game's own"
replay_before_quit "$lapo" "$e2e_work/session.script" "$e2e_work/replay"
same_picture "$e2e_work/before_quit.png" "$e2e_work/replay/before_quit.png" ||
  fail "the replay's screen before the quit differs from the window's"
grep -qx 'key.steer-left=j' "$settings" && grep -qx 'key.quit=x' "$settings" ||
  fail "the window did not keep the bindings: $(cat "$settings")"

open_window remembered --scale 1
start_playing
press F3
wait_until 15 covered "$e2e_work/reference/select.png" || fail "F3 drew no Keys screen"
# Steering left is the first control: Enter waits for its key, k is taken; a key pressed on the
# Keys screen reaches nothing (the 5 would choose the fifth player).
press Return k 5 Escape
wait_for_screen select 15 "after the Keys screen"
press k
wait_for_screen course 15 "remembered: k"
quit_with x
grep -qx 'key.steer-left=k' "$settings" || fail "the Keys screen's binding was not kept"
[ ! -s "$e2e_work/remembered/stderr.txt" ] ||
  fail "good bindings gave: $(cat "$e2e_work/remembered/stderr.txt")"

printf '%s\n' scale=1 key.steer-left=s >"$settings"
open_window clashing
start_playing
[ "$(grep -c 'key bindings' "$e2e_work/clashing/stderr.txt")" -eq 1 ] ||
  fail "a clashing binding did not give one warning: $(cat "$e2e_work/clashing/stderr.txt")"
press 1
wait_for_screen course 15 "clashing: 1"
quit_with q
echo "PASS"
