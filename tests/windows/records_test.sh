#!/usr/bin/env bash
# The Windows program's files under Wine: the records file's faults (a folder where the file
# should be, a file that cannot be written, a full disk) give the message and exit status 1 with
# the file as it was; started from a folder it cannot write (Program Files) it keeps the records in
# %APPDATA%\LAPO, from one it can (the unzipped folder) in that folder; --user-records keeps the
# records in %APPDATA%\LAPO; a records folder named in Japanese gets its name; the help and the
# version reach a pipe with Unix line ends, byte for byte the native program's.
#   records_test.sh LAPO_EXE NATIVE_LAPO
set -euo pipefail
. "$(dirname "$0")/wine_lib.sh"
exe=$(realpath "$1")
native=$(realpath "$2")
locked=()
trap 'for file in "${locked[@]}"; do chattr -i "$file" 2>/dev/null || true; done; rm -rf "$work"' EXIT

printf 'key:0\nkey:2\nline:Aya\nkey:q\n' >"$work/register.script"
# play DIR ARGS...: the registration in DIR; sets $status.
play() {
  local dir=$1
  shift
  status=0
  (cd "$dir" && "$wine" "$exe" --headless --script "$work/register.script" --dump-dir . "$@" \
    </dev/null >stdout.txt 2>stderr.txt) || status=$?
}

# expect_fault NAME MESSAGE: the run in $work/NAME ended with status 1, MESSAGE on the screen
# and on stderr, and lapo.dat as it was before (in $work/NAME.before).
expect_fault() {
  local dir=$work/$1
  [ "$status" -eq 1 ] || fail "$1: exit status $status, not 1"
  # The screen breaks a long path's message over its lines: compared without the blanks.
  tr -d ' \n' <"$dir/end.txt" | grep -qF "${2// /}" ||
    fail "$1: the screen does not say \"$2\": $(cat "$dir/end.txt")"
  grep -qF "$2" "$dir/stderr.txt" || fail "$1: stderr does not say \"$2\": $(cat "$dir/stderr.txt")"
  if [ -e "$work/$1.before" ]; then
    cmp -s "$dir/lapo.dat" "$work/$1.before" || fail "$1: lapo.dat changed"
  fi
  echo "$1: status 1, \"$2\", the file unchanged"
}

# A folder named lapo.dat.
mkdir -p "$work/folder/lapo.dat"
play "$work/folder"
expect_fault folder "lapo.dat: cannot open the records file: Permission denied"
[ -d "$work/folder/lapo.dat" ] || fail "folder: the folder lapo.dat is gone"

# A records file that cannot be written: Wine run as root writes any file whose permissions
# forbid it, so for root the file is made immutable.
mkdir "$work/locked"
head -c 400 /dev/urandom >"$work/locked/lapo.dat"
cp "$work/locked/lapo.dat" "$work/locked.before"
if [ "$(id -u)" -ne 0 ]; then
  chmod 444 "$work/locked/lapo.dat"
elif chattr +i "$work/locked/lapo.dat" 2>/dev/null; then
  locked+=("$work/locked/lapo.dat")
else
  echo "SKIP locked: running as root on a file system without chattr +i"
  rm -rf "$work/locked"
fi
if [ -d "$work/locked" ]; then
  play "$work/locked"
  expect_fault locked "lapo.dat: cannot open the records file: Permission denied"
fi

# A full disk: the records file is Linux's /dev/full, seen through Wine.
mkdir "$work/full"
ln -s /dev/full "$work/full/lapo.dat"
play "$work/full"
expect_fault full "lapo.dat: cannot write the records file: the disk is full"
grep -qF "ディスクに書き込むスペースがありません(ERR=61)" "$work/full/stderr.txt" ||
  fail "full: the old machine's words are missing: $(cat "$work/full/stderr.txt")"

# --user-records: %APPDATA%\LAPO\lapo.dat, made with its folder.
appdata_unix=$(appdata_folder)
rm -rf "$appdata_unix/LAPO"
mkdir "$work/user"
play "$work/user" --user-records
[ "$status" -eq 0 ] || fail "user: exit status $status: $(cat "$work/user/stderr.txt")"
[ ! -e "$work/user/lapo.dat" ] || fail "user: lapo.dat was written in the current folder"
[ "$(dd if="$appdata_unix/LAPO/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "user: %APPDATA%\\LAPO\\lapo.dat does not hold the new player"
rm -rf "$appdata_unix/LAPO"
echo "user: the records in %APPDATA%\\LAPO\\lapo.dat"

# Started from a folder that cannot be written, as the installed game is from Program Files: the
# records in %APPDATA%\LAPO. Root writes in any folder, so for root the folder is made immutable.
rm -rf "$appdata_unix/LAPO"
mkdir "$work/program-files" "$work/program-files-dumps"
if [ "$(id -u)" -ne 0 ]; then
  chmod 555 "$work/program-files"
elif chattr +i "$work/program-files" 2>/dev/null; then
  locked+=("$work/program-files")
else
  fail "installed: cannot make a folder that Wine cannot write (no chattr +i)"
fi
status=0
(cd "$work/program-files" && "$wine" "$exe" --headless --script "$work/register.script" \
  --dump-dir "$work/program-files-dumps" </dev/null >"$work/program-files.out" \
  2>"$work/program-files.err") || status=$?
[ "$status" -eq 0 ] || fail "installed: exit status $status: $(cat "$work/program-files.err")"
[ -z "$(ls -A "$work/program-files")" ] || fail "installed: files in the folder: $(ls -A "$work/program-files")"
[ "$(dd if="$appdata_unix/LAPO/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "installed: %APPDATA%\\LAPO\\lapo.dat does not hold the new player"
rm -rf "$appdata_unix/LAPO"
echo "installed: started from a folder it cannot write, the records in %APPDATA%\\LAPO\\lapo.dat"

# Started from a folder it can write, as the unzipped game is: the records in that folder.
mkdir "$work/portable"
play "$work/portable"
[ "$status" -eq 0 ] || fail "portable: exit status $status: $(cat "$work/portable/stderr.txt")"
[ "$(dd if="$work/portable/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "portable: no lapo.dat with the new player in the folder"
[ ! -e "$appdata_unix/LAPO/lapo.dat" ] || fail "portable: the records went to %APPDATA%\\LAPO"
[ ! -e "$work/portable/.lapo-write-probe" ] || fail "portable: the probe file was left behind"
echo "portable: started from a folder it can write, the records in that folder"

# A records folder named in Japanese, made with that very name.
mkdir "$work/japanese"
play "$work/japanese" --records-dir "記録/ラポ"
[ "$status" -eq 0 ] || fail "japanese: exit status $status: $(cat "$work/japanese/stderr.txt")"
[ -f "$work/japanese/記録/ラポ/lapo.dat" ] ||
  fail "japanese: no 記録/ラポ/lapo.dat: $(cd "$work/japanese" && find . | head)"
echo "japanese: the records in 記録/ラポ/lapo.dat"

# The help and the version, through a pipe: as the native program's, but for the data folder's
# name as Windows gives it.
for option in --help --version; do
  "$wine" "$exe" "$option" </dev/null >"$work/windows.txt" 2>&1 || fail "$option failed"
  "$native" "$option" 2>&1 | as_windows >"$work/native.txt"
  cmp -s "$work/windows.txt" "$work/native.txt" ||
    fail "$option differs from the native program's: $(diff "$work/native.txt" "$work/windows.txt")"
  [ "$option" != --help ] || grep -qF 'keep the records in %APPDATA%\LAPO' "$work/windows.txt" ||
    fail "--help does not name %APPDATA%\\LAPO"
done
echo "console: --help and --version as the native program's, with the data folder of Windows"
echo "PASS"
