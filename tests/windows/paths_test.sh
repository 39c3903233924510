#!/usr/bin/env bash
# The Windows program under Wine takes every file and folder of its command line named in
# Japanese, with accents and blanks, as the native program does: a headless run with its script,
# dumps, records, keys and an absolute rival all so named; --check-ghost of an absolute path so
# named; the messages naming such paths as given; and a player whose Windows user name is
# Japanese keeps the window's settings in his own %APPDATA%\LAPO.
#   paths_test.sh LAPO_EXE GHOST_FILE
set -euo pipefail
exe=$(realpath "$1")
ghost=$(realpath "$2")
. "$(dirname "$0")/../e2e/e2e_lib.sh"
need_tools Xvfb xdotool
. "$(dirname "$0")/wine_lib.sh"

# The Windows name of a Unix path, on Wine's drive Z:.
windows_path() {
  local path=${1//\//\\}
  printf 'Z:%s' "$path"
}

# run DIR ARGS...: the program in DIR, its output in DIR/out.txt and DIR/err.txt; sets $status.
run() {
  local dir=$1
  shift
  status=0
  (cd "$dir" && "$wine" "$exe" "$@" </dev/null >out.txt 2>err.txt) || status=$?
}

# Every path option of a headless run at once.
play=$e2e_work/play
mkdir -p "$play/ダンプ café 1" "$e2e_work/ライバル é"
printf 'key:0\nkey:2\nline:Aya\nkey:q\n' >"$play/台本 é.script"
printf 'key.steer-left=j\n' >"$play/キー é.txt"
cp "$ghost" "$e2e_work/ライバル é/幽霊 1.ghost"
rival=$(windows_path "$e2e_work/ライバル é/幽霊 1.ghost")
run "$play" --headless --script "台本 é.script" --dump-dir "ダンプ café 1" \
  --records-dir "記録 à/深い フォルダ" --keys "キー é.txt" --rival "$rival"
[ "$status" -eq 0 ] || fail "the headless run: exit status $status: $(cat "$play/err.txt")"
[ ! -s "$play/err.txt" ] || fail "the headless run said: $(cat "$play/err.txt")"
[ -f "$play/ダンプ café 1/end.txt" ] || fail "no end dump in \"ダンプ café 1\": $(ls "$play")"
[ "$(dd if="$play/記録 à/深い フォルダ/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "the records are not in \"記録 à/深い フォルダ\": $(find "$play")"
echo "headless run: the script, dumps, records, keys and rival named in Japanese were found"

# --check-ghost of an absolute path in Japanese, in a line and in JSON.
run "$play" --check-ghost "$rival"
[ "$status" -eq 0 ] || fail "--check-ghost: exit status $status: $(cat "$play/err.txt")"
expected="$rival: course 1, player 3, laps 17.92 16.36 17.15, total 51.43 sec, checked"
[ "$(cat "$play/out.txt")" = "$expected" ] ||
  fail "--check-ghost said \"$(cat "$play/out.txt")\", not \"$expected\""
run "$play" --check-ghost "$rival" --json
grep -qF "\"file\":\"${rival//\\/\\\\}\"" "$play/out.txt" ||
  fail "--check-ghost --json does not name the file: $(cat "$play/out.txt")"
echo "--check-ghost: the absolute Japanese path was checked and named"

# The messages name a path as it was given.
run "$play" --headless --script "台本 é.script" --dump-dir "ダンプ 無い"
[ "$status" -eq 2 ] || fail "a missing dump folder: exit status $status"
told='lapo: the dump directory "ダンプ 無い" does not exist'
[ "$(cat "$play/err.txt")" = "$told" ] ||
  fail "a missing dump folder was told as \"$(cat "$play/err.txt")\", not \"$told\""
printf 'key.steer=j\n' >"$play/キー 壊れ.txt"
run "$play" --headless --script "台本 é.script" --keys "キー 壊れ.txt"
grep -qF 'lapo: the keys file "キー 壊れ.txt" is refused: ' "$play/err.txt" ||
  fail "a refused keys file was told as \"$(cat "$play/err.txt")\""
echo "messages: the paths are named as given"

# A Windows user named in Japanese: %APPDATA% in his own folder, the window's settings there.
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
before=$("$wine" reg query "$user_key" /v AppData </dev/null 2>/dev/null | tr -d '\r' |
  sed -n 's/.*REG_EXPAND_SZ *//p')
restore() {
  if [ -n "$before" ]; then
    "$wine" reg add "$user_key" /v AppData /t REG_EXPAND_SZ /d "$before" /f </dev/null >/dev/null 2>&1
  else
    "$wine" reg delete "$user_key" /v AppData /f </dev/null >/dev/null 2>&1
  fi || true
  # Wine gives its processes %APPDATA% from the folder it read when its server started: the
  # next session must read the player's own again.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
}
trap 'restore; e2e_cleanup' EXIT
japanese_home="C:\\users\\花子 é"
"$wine" reg add "$user_key" /v AppData /t REG_EXPAND_SZ /d "$japanese_home\\AppData\\Roaming" /f \
  </dev/null >/dev/null
settings=$WINEPREFIX/drive_c/users/"花子 é"/AppData/Roaming/LAPO/window
rm -f "$settings"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
start_xvfb
mkdir "$e2e_work/window"
(cd "$e2e_work/window" && SDL_AUDIODRIVER=dummy exec "$wine" "$exe" --scale 1 \
  2>"$e2e_work/window.err") &
game=$!
e2e_pids+=("$game")
wait_until 60 find_window || fail "no window titled LAPO appeared: $(cat "$e2e_work/window.err")"
timeout 10 xdotool key --delay 120 alt+F4
await_exit "$game" 30
[ "$status" -eq 0 ] || fail "the window's exit status $status: $(cat "$e2e_work/window.err")"
grep -qx "scale=1" "$settings" 2>/dev/null ||
  fail "the window's settings were not kept in $settings: $(cat "$e2e_work/window.err")"
[ ! -e "$settings.new" ] || fail "the settings' new copy was left beside them"
/usr/lib/wine/wineserver -k 2>/dev/null || true
echo "a Japanese user name: the window's settings were kept in his %APPDATA%\\LAPO"
echo "PASS"
