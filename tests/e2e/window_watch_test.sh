#!/usr/bin/env bash
# `lapo --watch GHOST` in a real window under Xvfb: the ghost's race is played at the game's
# pace to exactly the last picture of its clip (`lapo --clip` of the same ghost), which stays,
# with the host's line that any key ends the game on the bottom row, until a key; the program
# then ends with status 0; "q" ends it at once; a ghost that does not check is refused with the
# check's reason, before any window.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare gifsicle

data="$(cd "$(dirname "$0")/../data" && pwd)"
ghost=$data/ghosts/format1_course1.ghost

# The race's last picture, as the clip of the same ghost ends on it.
"$lapo" --clip "$e2e_work/race.gif" --from-ghost "$ghost" || fail "the clip was not made"
gifsicle --unoptimize "$e2e_work/race.gif" '#-1' >"$e2e_work/last.gif"
# Above the bottom text row, where the window tells that any key ends the game.
convert "$e2e_work/last.gif" -crop 640x384+0+0 +repage "$e2e_work/last.png"
ends_on_last() {
  shot "$e2e_work/whole.png" &&
    convert "$e2e_work/whole.png" -crop 640x384+0+0 +repage "$e2e_work/shot.png" &&
    same_picture "$e2e_work/shot.png" "$e2e_work/last.png"
}

# A ghost cut short: refused, with no window to open.
head -c 200 "$ghost" >"$e2e_work/short.ghost"
status=0
DISPLAY= "$lapo" --watch "$e2e_work/short.ghost" 2>"$e2e_work/short.err" || status=$?
[ "$status" -eq 1 ] || fail "a ghost that does not check gave status $status"
grep -q "not checked" "$e2e_work/short.err" || fail "the refusal said: $(cat "$e2e_work/short.err")"

start_xvfb
open_window watch --scale 1 --watch "$ghost"
wait_until 120 ends_on_last ||
  fail "the window never showed the clip's last picture ($(pixels_differing "$e2e_work/shot.png" \
    "$e2e_work/last.png") pixels differ): $(cat "$e2e_work/watch/stderr.txt")"
sleep 1  # the picture stands: the race is over and waits for a key
running "$game" || fail "the watch ended before a key: $(cat "$e2e_work/watch/stderr.txt")"
ends_on_last || fail "the last picture did not stay"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
timeout 10 xdotool key x
await_exit "$game" 10
[ "$status" -eq 0 ] || fail "the watch ended with status $status after a key"

open_window quit --scale 1 --watch "$ghost"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
timeout 10 xdotool key q
await_exit "$game" 10
[ "$status" -eq 0 ] || fail "q ended the watch with status $status"
echo "PASS"
