#!/usr/bin/env bash
# The window's size under Xvfb on a 1024 x 768 desktop: an asked-for scale that does not fit is
# lowered to the largest that does, with one line on stderr saying so; the window cannot be made
# smaller than the picture at scale 1 (640 x 400, or 640 x 480 at 4:3), where text is readable;
# and what the sound library prints while SDL probes it stays off stderr.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xwininfo xprop

start_xvfb

check() {
  local name=$1 size=$2 minimum=$3 note=$4
  shift 4
  open_window "$name" "$@"
  [ "$(window_size)" = "$size" ] || fail "$name: the window is $(window_size), not $size"
  [ "$(minimum_size)" = "$minimum" ] || fail "$name: the smallest window is '$(minimum_size)', not $minimum"
  close_window
  local err="$e2e_work/$name/stderr.txt"
  if [ -n "$note" ]; then
    [ "$(grep -c "scale" "$err")" -eq 1 ] || fail "$name: not one line about the scale: $(cat "$err")"
    grep -qx "lapo: $note" "$err" || fail "$name: stderr says: $(cat "$err")"
  else
    ! grep -q "scale" "$err" || fail "$name: a line about the scale that fits: $(cat "$err")"
  fi
}

check fits 640x400 640x400 "" --scale 1
check lowered 640x400 640x400 \
  "--scale 3 does not fit the desktop (1024 x 768); the window opens at --scale 1" --scale 3
check huge 640x400 640x400 \
  "--scale 16 does not fit the desktop (1024 x 768); the window opens at --scale 1" --scale 16
check aspect 640x480 640x480 \
  "--scale 2 does not fit the desktop (1024 x 768); the window opens at --scale 1" --scale 2 --aspect

# A window with the sound found as a player's would be: whatever the sound library makes of a
# machine without a sound card stays off stderr, where only the game's own lines appear.
audio_driver="" check quiet 640x400 640x400 "" --scale 1 --no-aspect
! grep -v "^lapo: " "$e2e_work/quiet/stderr.txt" ||
  fail "library chatter on stderr: $(cat "$e2e_work/quiet/stderr.txt")"
echo "PASS"
