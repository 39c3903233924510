#!/usr/bin/env bash
# The installer under Wine: a silent install (/S) puts the game, its Start-menu entry and its
# entry in "Apps" in place, its README.txt telling of the Start menu and %APPDATA%\LAPO rather
# than of double-clicking (the zip's); the installed program plays a golden script to the native program's
# records; the silent uninstall removes all of it and leaves the records in %APPDATA%\LAPO.
# Over a running game, the silent installer and uninstaller give up with exit status 2 and leave
# it in place; the Start-menu entry has a description; the finish page's "Run LAPO" starts the
# game. The windows need an X display (DISPLAY; scripts/windows.sh gives its own Xvfb).
#   installer_test.sh SETUP_EXE NATIVE_LAPO GOLDEN_DIR
set -euo pipefail
. "$(dirname "$0")/wine_lib.sh"
for tool in xdotool python3; do
  command -v "$tool" >/dev/null || fail "no $tool"
done
[ -n "${DISPLAY:-}" ] || fail "no X display (DISPLAY) for the game's and the installer's windows"
game=""
trap '[ -z "$game" ] || kill -KILL "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
# await SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; false after SECONDS.
await() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# The id of the visible window whose title is PATTERN (an extended regular expression), when
# there is one. NSIS ends its windows' titles with a blank.
window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
game_window() { [ -n "$(window_titled LAPO)" ]; }
setup_window() { [ -n "$(window_titled 'LAPO Setup ?')" ]; }
# Wine takes no key sent to a window without the focus.
press_return_in_setup() { xdotool windowfocus "$(window_titled 'LAPO Setup ?')" key Return; }
stopped() { ! kill -0 "$1" 2>/dev/null; }
# The Windows path of a Unix one, on Wine's drive Z: (the root of this machine).
winepath_of() {
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}
# Ends the game started in the background ($game) and forgets it.
end_game() {
  kill -TERM "$game" 2>/dev/null || true
  await 20 stopped "$game" || kill -KILL "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  /usr/lib/wine/wineserver -w
}
setup=$(realpath "$1")
native=$(realpath "$2")
golden=$(realpath "$3")
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LAPO'

"$wine" "$setup" /S </dev/null || fail "the installer failed"
/usr/lib/wine/wineserver -w
program_files=$WINEPREFIX/drive_c/Program\ Files/LAPO
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
for file in lapo.exe README.txt uninstall.exe licences/LAPO.txt licences/SDL2.txt; do
  [ -f "$program_files/$file" ] || fail "the installer put no $file in Program Files\\LAPO"
done
grep -q "^Start LAPO from the Start menu" "$program_files/README.txt" ||
  fail "the installed README.txt does not say to start LAPO from the Start menu"
grep -q 'APPDATA%\\LAPO' "$program_files/README.txt" ||
  fail "the installed README.txt does not say where the records are"
! grep -qi "double-click" "$program_files/README.txt" ||
  fail "the installed README.txt says to double-click, as the zip's does"
[ -f "$start_menu/LAPO.lnk" ] || fail "no Start-menu entry"
# The shortcut's description, which Explorer shows as its tip, is kept in UTF-16.
python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
  "$start_menu/LAPO.lnk" "LAPO, a top-down racing game" || fail "the Start-menu entry has no description"
"$wine" reg query "$key" /v DisplayIcon </dev/null | grep -q 'lapo.exe' ||
  fail "no entry with the icon in Apps"

# The installed program, with the records in %APPDATA%\LAPO as the Start menu starts it.
appdata=$(appdata_folder)
mkdir -p "$appdata/LAPO" "$work/installed" "$work/native"
rm -f "$appdata/LAPO/lapo.dat"
(cd "$work/installed" && "$wine" "$program_files/lapo.exe" --user-records --headless \
  --script "$golden/course1.script" </dev/null >/dev/null 2>&1) ||
  fail "the installed program did not play course 1 to its end"
(cd "$work/native" && "$native" --headless --script "$golden/course1.script" >/dev/null 2>&1)
cmp -s "$appdata/LAPO/lapo.dat" "$work/native/lapo.dat" ||
  fail "the installed program's records differ from the native program's"
echo "installed: the program, its Start-menu entry and its entry in Apps; course 1 raced"

# The installed game running, in its window: neither the installer nor the uninstaller touch it.
# The uninstaller runs in place (_?=), so that its exit status is its own; the folder after _?=
# is read as it stands, without quotes, hence the command line from a batch file.
mkdir "$work/running"
(cd "$work/running" && SDL_AUDIODRIVER=dummy exec "$wine" "$program_files/lapo.exe" --user-records \
  --scale 1 </dev/null >/dev/null 2>"$work/running.err") &
game=$!
await 60 game_window || fail "the installed game showed no window: $(cat "$work/running.err")"
before=$(sha256sum "$program_files/lapo.exe")
status=0
"$wine" "$setup" /S </dev/null || status=$?
[ "$status" -eq 2 ] || fail "the installer over the running game ended with status $status, not 2"
status=0
printf '@echo off\r\n"C:\\Program Files\\LAPO\\uninstall.exe" /S _?=C:\\Program Files\\LAPO\r\nexit /b %%ERRORLEVEL%%\r\n' >"$work/uninstall.bat"
"$wine" cmd /c "$(winepath_of "$work/uninstall.bat")" </dev/null || status=$?
[ "$status" -eq 2 ] || fail "the uninstaller of the running game ended with status $status, not 2"
[ "$(sha256sum "$program_files/lapo.exe")" = "$before" ] || fail "the running game's lapo.exe changed"
[ -f "$start_menu/LAPO.lnk" ] || fail "the uninstaller of the running game removed its Start-menu entry"
if stopped "$game"; then fail "the game ended while the installer ran: $(cat "$work/running.err")"; fi
end_game
echo "running: the installer and the uninstaller gave up with status 2, the game in place"

"$wine" "$program_files/uninstall.exe" /S </dev/null || fail "the uninstaller failed"
/usr/lib/wine/wineserver -w
[ ! -e "$program_files" ] || fail "the uninstaller left $(cd "$program_files" && find . -type f)"
[ ! -e "$start_menu/LAPO.lnk" ] || fail "the uninstaller left the Start-menu entry"
if "$wine" reg query "$key" </dev/null >/dev/null 2>&1; then fail "the uninstaller left the entry in Apps"; fi
cmp -s "$appdata/LAPO/lapo.dat" "$work/native/lapo.dat" || fail "the uninstaller touched the records"
rm -rf "$appdata/LAPO"
echo "uninstalled: all of it but the records"

# The installer as a player sees it: Return on the folder page installs, Return on the finish
# page, its "Run LAPO" ticked, finishes and starts the game.
"$wine" "$setup" </dev/null >/dev/null 2>&1 &
installer=$!
await 60 setup_window || fail "the installer showed no window"
press_return_in_setup
await 60 test -f "$program_files/uninstall.exe" || fail "the installer's window installed nothing"
finished() {
  stopped "$installer" && return 0
  press_return_in_setup 2>/dev/null || true
  sleep 1
  stopped "$installer"
}
await 60 finished || fail "the installer's finish page did not finish"
wait "$installer" || fail "the installer's window ended with a failure"
await 60 game_window || fail "\"Run LAPO\" on the finish page started no game"
game=$(pgrep -n -f 'Program Files.LAPO.lapo\.exe' || true)
[ -n "$game" ] || fail "no process of the installed lapo.exe"
end_game
"$wine" "$program_files/uninstall.exe" /S </dev/null || fail "the uninstaller failed"
/usr/lib/wine/wineserver -w
rm -rf "$appdata/LAPO"
echo "finish page: \"Run LAPO\" started the installed game"
echo "PASS"
