#!/usr/bin/env bash
# The installer under Wine: a silent install (/S) puts the game, its Start-menu entry and its
# entry in "Apps" in place, its README.txt telling of the Start menu and %APPDATA%\LAPO rather
# than of double-clicking (the zip's); the installed program plays a golden script to the native program's
# records; the silent uninstall removes all of it and leaves the records in %APPDATA%\LAPO.
#   installer_test.sh SETUP_EXE NATIVE_LAPO GOLDEN_DIR
set -euo pipefail
. "$(dirname "$0")/wine_lib.sh"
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

"$wine" "$program_files/uninstall.exe" /S </dev/null || fail "the uninstaller failed"
/usr/lib/wine/wineserver -w
[ ! -e "$program_files" ] || fail "the uninstaller left $(cd "$program_files" && find . -type f)"
[ ! -e "$start_menu/LAPO.lnk" ] || fail "the uninstaller left the Start-menu entry"
if "$wine" reg query "$key" </dev/null >/dev/null 2>&1; then fail "the uninstaller left the entry in Apps"; fi
cmp -s "$appdata/LAPO/lapo.dat" "$work/native/lapo.dat" || fail "the uninstaller touched the records"
rm -rf "$appdata/LAPO"
echo "uninstalled: all of it but the records"
echo "PASS"
