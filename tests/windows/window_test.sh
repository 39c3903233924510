#!/usr/bin/env bash
# The Windows program's window under Wine, on an Xvfb display of the test's own: the
# player-select screen shows exactly what the headless runner draws, a name typed into the
# window lands in lapo.dat, and closing the window (Alt+F4, Windows' own close) ends the game
# with exit status 0.
#   window_test.sh LAPO_EXE
set -euo pipefail
exe=$(realpath "$1")
. "$(dirname "$0")/../e2e/e2e_lib.sh"
need_tools Xvfb xdotool import compare
. "$(dirname "$0")/wine_lib.sh"
settings=$(appdata_folder)/LAPO/window
rm -f "$settings"
# Wine's desktop keeps the display of the first program of its session: a session of its own.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w

start_xvfb
mkdir "$e2e_work/play"
aya_reference "$wine" "$exe"

(cd "$e2e_work/play" && SDL_AUDIODRIVER=dummy exec "$wine" "$exe" --scale 1 2>"$e2e_work/window.err") &
game=$!
e2e_pids+=("$game")
wait_until 60 find_window || fail "no window titled LAPO appeared: $(cat "$e2e_work/window.err")"

register_aya
timeout 10 xdotool key --delay 120 alt+F4

await_exit "$game" 30
[ "$status" -eq 0 ] || fail "exit status $status after the close; stderr: $(cat "$e2e_work/window.err")"
[ "$(dd if="$e2e_work/play/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "record 2 of lapo.dat does not hold the new player Aya"
cmp -s "$e2e_work/play/lapo.dat" "$e2e_work/reference/lapo.dat" ||
  fail "the window's records file differs from the headless run's"
grep -qx "scale=1" "$settings" 2>/dev/null || fail "the window's settings were not kept in $settings"
# Wine's own programs leave the display with the game.
/usr/lib/wine/wineserver -k 2>/dev/null || true
echo "PASS"
