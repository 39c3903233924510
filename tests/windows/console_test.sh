#!/usr/bin/env bash
# The Windows program's console under Wine: on a console (Wine's, on a terminal of the test's
# own) --help, --version and a Japanese driver's name from --check-ghost appear as the native
# program prints them (but for the data folder's name); sent to a pipe they stay the native
# program's UTF-8 bytes; a wrong option with no console and no stderr (a shortcut's) is shown in
# a message box, then exit status 2. Needs DISPLAY (the message box, and Wine's console).
#   console_test.sh LAPO_EXE NATIVE_LAPO GHOST
set -euo pipefail
exe=$(realpath "$1")
native=$(realpath "$2")
ghost=$(realpath "$3")
. "$(dirname "$0")/wine_lib.sh"
command -v script >/dev/null && command -v xdotool >/dev/null || fail "needs script and xdotool"
# Wine's console writes to the terminal in the terminal's own encoding.
export LC_ALL=C.UTF-8

# A ghost driven by ｷｬﾛﾙ 花子: the given format-1 ghost as format 2, with that name.
python3 - "$ghost" "$work/g.ghost" <<'PY'
import struct, sys
first = open(sys.argv[1], 'rb').read()
name = 'ｷｬﾛﾙ 花子'.encode('shift_jis').ljust(20, b' ')
body = (first[:8] + bytes([2]) + first[9:20] + name + struct.pack('<fff', 17.92, 16.36, 17.15) +
        bytes([5]) + b'0.1.0' + first[20:-4])
check = 0x811c9dc5
for byte in body:
    check = ((check ^ byte) * 0x01000193) & 0xffffffff
open(sys.argv[2], 'wb').write(body + struct.pack('<I', check))
PY

# on_console ARGS...: what the program shows on Wine's console, on a terminal wide enough for the
# help's lines, its cursor moves made spaces and the rest of the terminal's controls taken out.
on_console() {
  (cd "$work" && timeout 60 script -qec "stty cols 200 rows 60; $(printf '%q ' "$wine" "$exe" "$@")" \
    /dev/null </dev/null || true) |
    perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g'
}

cases=("--version" "--help" "--check-ghost g.ghost")
for args in "${cases[@]}"; do
  # shellcheck disable=SC2086
  (cd "$work" && "$native" $args 2>&1 | as_windows >"$work/native.txt") || true
  # shellcheck disable=SC2086
  on_console $args >"$work/console.txt"
  while IFS= read -r line; do
    [ -z "${line// /}" ] && continue
    grep -qF -- "$line" "$work/console.txt" ||
      fail "$args: the console does not show \"$line\": $(head -c 600 "$work/console.txt")"
  done <"$work/native.txt"
  # shellcheck disable=SC2086
  (cd "$work" && "$wine" "$exe" $args </dev/null >"$work/piped.txt" 2>&1) || true
  cmp -s "$work/piped.txt" "$work/native.txt" || fail "$args: through a pipe, not the native bytes"
done
grep -qF "ｷｬﾛﾙ 花子" "$work/console.txt" || fail "the driver's name is not on the console"
echo "console: --help, --version and ｷｬﾛﾙ 花子 on the console; the native bytes through a pipe"

# A wrong option from a shortcut: no console, no stderr (start /unix gives neither).
rm -f "$work/box.status"
(
  status=0
  "$wine" start /wait /unix "$exe" --no-such-option </dev/null >&- 2>&- || status=$?
  echo "$status" >"$work/box.status"
) &
box=""
for _ in $(seq 120); do
  box=$(xdotool search --name '^LAPO$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
  [ -f "$work/box.status" ] && break
  sleep 0.5
done
[ -n "$box" ] || fail "no message box for a wrong option without a console"
import -window "$box" "$work/box.png" 2>/dev/null || true
# Its OK button, as a player presses it: Return on the focused box, again until the game ends.
for _ in $(seq 60); do
  timeout 5 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  timeout 5 xdotool key --window "$box" Return >/dev/null 2>&1 || true
  [ -s "$work/box.status" ] && break
  sleep 0.5
done
[ "$(cat "$work/box.status" 2>/dev/null)" = 2 ] ||
  fail "exit status $(cat "$work/box.status" 2>/dev/null) after the message box, not 2"
echo "message box: a wrong option without a console is shown, then exit status 2"
echo "PASS"
