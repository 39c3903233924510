#!/usr/bin/env bash
# The window's scale and size across runs under Xvfb on a 1600 x 1200 desktop, where scale 2
# fits and 3 does not: a scale lowered to fit is the one kept, so the next start says nothing;
# the 4:3 look taken or left with a remembered window keeps the picture's scale; and a window
# started in full screen, given or remembered, keeps its smallest size of 640 x 400 once F11
# has taken it out of full screen.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xwininfo xprop

e2e_screen=1600x1200x24
start_xvfb
settings="$XDG_CONFIG_HOME/lapo/window"

setting() { sed -n "s/^$1=//p" "$settings"; }
kept() { echo "$(setting scale) $(setting width)x$(setting height) $(setting aspect)"; }

# check NAME SIZE KEPT ARGS...: the window opens at SIZE and is kept as KEPT ("scale WxH aspect").
check() {
  local size=$2 expected=$3
  open_window "$1" "${@:4}" --record session.script
  [ "$(window_size)" = "$size" ] || fail "$name: the window is $(window_size), not $size"
  close_window
  [ "$(kept)" = "$expected" ] || fail "$name: kept as '$(kept)', not '$expected': $(cat "$settings")"
}
quiet() {
  [ ! -s "$e2e_work/$1/stderr.txt" ] || fail "$1: stderr says: $(cat "$e2e_work/$1/stderr.txt")"
}

check huge 1280x800 "2 1280x800 no" --scale 16
grep -qx "lapo: --scale 16 does not fit the desktop (1600 x 1200); the window opens at --scale 2" \
  "$e2e_work/huge/stderr.txt" || fail "huge: stderr says: $(cat "$e2e_work/huge/stderr.txt")"
check again 1280x800 "2 1280x800 no"
quiet again
check aspect 1280x960 "2 1280x960 yes" --aspect
quiet aspect
check back 1280x800 "2 1280x800 no" --no-aspect
quiet back

# leave_fullscreen: F11, then the digit that leaves the start-up show's player screen for the
# registration, pressed until the game has read it: the keys are taken in the order typed, so
# F11 has been handled by then.
digit_read() {
  timeout 10 xdotool key 0
  grep -qx "key:0" "$e2e_work/$name/session.script"
}
leave_fullscreen() {
  timeout 10 xdotool windowfocus --sync "$window" || fail "$name: the window did not take the focus"
  timeout 10 xdotool key F11
  wait_until 60 digit_read || fail "$name: the game never read a key"
}
# fullscreen NAME ARGS...: out of full screen, the window has its smallest size, and is kept so.
fullscreen() {
  open_window "$@" --record session.script
  leave_fullscreen
  [ "$(minimum_size)" = "640x400" ] ||
    fail "$name: out of full screen the smallest window is '$(minimum_size)', not 640x400"
  close_window
  [ "$(setting fullscreen)" = "no" ] || fail "$name: F11 did not leave full screen: $(cat "$settings")"
}
fullscreen given --fullscreen
sed -i 's/^fullscreen=no$/fullscreen=yes/' "$settings"
fullscreen remembered
quiet remembered
echo "PASS"
