#!/usr/bin/env bash
# With no display the window cannot open: a clear message that points at --headless, exit
# status 1, and no crash. The message and the hint are all there is to read: what the display
# and sound libraries print while SDL probes them shows only with --verbose.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"

cd "$e2e_work"
# No XDG_RUNTIME_DIR either, about which the display libraries like to complain.
no_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR \
    timeout 20 "$lapo" "$@"
}
status=0
no_display --scale 1 2>stderr.txt >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1; stderr: $(cat stderr.txt)"
grep -q -- "--headless" stderr.txt || fail "no hint of --headless in: $(cat stderr.txt)"
[ "$(wc -l <stderr.txt)" -eq 2 ] || fail "more than the message and the hint: $(cat stderr.txt)"
head -n 1 stderr.txt | grep -q "^lapo: cannot open a window" ||
  fail "the first line is not the game's message: $(cat stderr.txt)"
[ ! -e lapo.dat ] || fail "the game started without a window"

# --verbose changes none of that but what the libraries may add before it.
status=0
no_display --scale 1 --verbose 2>verbose.txt >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "--verbose: exit status $status, not 1"
tail -n 2 verbose.txt | cmp -s - stderr.txt || fail "--verbose: the message changed: $(cat verbose.txt)"
echo "PASS"
