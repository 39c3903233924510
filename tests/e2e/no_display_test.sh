#!/usr/bin/env bash
# With no display the window cannot open: a clear message that points at --headless, exit
# status 1, and no crash.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"

cd "$e2e_work"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 20 "$lapo" --scale 1 2>stderr.txt >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1; stderr: $(cat stderr.txt)"
grep -q -- "--headless" stderr.txt || fail "no hint of --headless in: $(cat stderr.txt)"
[ ! -e lapo.dat ] || fail "the game started without a window"
echo "PASS"
