#!/usr/bin/env bash
# What the Windows release carries, and the game's words under Wine: no build folder's path in
# the program or the zip (two clones in two folders build the same bytes), a manifest that lets
# paths pass 260 characters and a records folder that deep, SDL's licence with the notice of its
# mathematical functions, README.txt's full-disk message word for word the game's, and a path
# character the screen cannot show as "?" on the screen.
#   release_test.sh ZIP LAPO_EXE SDL_SOURCE BUILD_FOLDER...
set -euo pipefail
. "$(dirname "$0")/wine_lib.sh"
zip_file=$(realpath "$1")
exe=$(realpath "$2")
sdl=$(realpath "$3")
shift 3
[ "$#" -gt 0 ] || fail "no build folder to look for"

mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$zip_file")
release=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -f "$release/lapo.exe" ] || fail "the zip holds no lapo.exe"
cmp -s "$release/lapo.exe" "$exe" || fail "the zip's lapo.exe is not the program tested"

# No folder of the build in the program or any file of the zip.
for folder in "$@"; do
  found=$(grep -rlaF "$folder" "$release" || true)
  [ -z "$found" ] || fail "the path $folder is in $(echo ${found//$release\//})"
done
echo "reproducible: no build folder's path in the program or the zip"

# The manifest lets the program's paths pass MAX_PATH, and a records folder of 300 characters
# (three folders of 99 and their separators) gets its lapo.dat.
grep -qaF '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  "$exe" || fail "the manifest does not make the program long-path aware"
long=$(printf 'a%.0s' $(seq 99))/$(printf 'b%.0s' $(seq 99))/$(printf 'c%.0s' $(seq 99))
[ "${#long}" -eq 299 ] || fail "the long folder is ${#long} characters"
printf 'key:0\nkey:2\nline:Aya\nkey:q\n' >"$work/register.script"
# play DIR ARGS...: the registration in DIR, its output there; sets $status.
play() {
  local dir=$1
  shift
  mkdir -p "$dir"
  status=0
  (cd "$dir" && "$wine" "$exe" --headless --script "$work/register.script" --dump-dir . "$@" \
    </dev/null >stdout.txt 2>stderr.txt) || status=$?
}
play "$work/long" --records-dir "$long/"
[ "$status" -eq 0 ] || fail "long: exit status $status: $(cat "$work/long/stderr.txt")"
[ "$(dd if="$work/long/$long/lapo.dat" bs=1 skip=128 count=3 2>/dev/null)" = "Aya" ] ||
  fail "long: no lapo.dat with the new player in the 300-character folder"
echo "long paths: in the manifest; the records in a folder of 300 characters"

# Every notice in SDL's src/libm, line for line, in the licence shipped with SDL's.
shipped=$(tr -d '\r' <"$release/licences/SDL2.txt")
grep -qF "$(head -n 3 "$sdl/LICENSE.txt" | tr -d '\r')" <<<"$shipped" || fail "SDL2.txt lacks SDL's licence"
notices=0
for source in "$sdl"/src/libm/*; do
  grep -q "Sun Microsystems" "$source" || continue
  notices=$((notices + 1))
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    grep -qxF "$line" <<<"$shipped" || fail "SDL2.txt lacks \"$line\" of ${source#"$sdl"/}"
  done < <(sed -nE '/^ \* =+$/,/^ \* =+$/ { s/^ \*( |$)//; p }' "$source")
done
[ "$notices" -gt 0 ] || fail "no notice of Sun Microsystems in $sdl/src/libm"
echo "licences: SDL's with the notice of its $notices mathematical sources"

# README.txt's full-disk message (its indented lines, joined) is what the game prints after the
# records file's path; the records file is Linux's /dev/full, seen through Wine.
readme_words=$(tr -d '\r' <"$release/README.txt" | awk '
  /On a full disk/ { found = 1 }
  found && /^    / { sub(/^ +/, ""); words = words (words == "" ? "" : " ") $0; next }
  found && words != "" { exit }
  END { print words }')
[ -n "$readme_words" ] || fail "README.txt tells no full-disk message"
mkdir "$work/full"
ln -s /dev/full "$work/full/lapo.dat"
play "$work/full"
[ "$status" -eq 1 ] || fail "full: exit status $status, not 1"
printed=$(sed -n 's/^lapo: .*lapo\.dat\(: .*\)$/\1/p' "$work/full/stderr.txt")
[ "$printed" = "$readme_words" ] ||
  fail "README.txt says \"$readme_words\", the game \"$printed\""
echo "README.txt: the full-disk message as the game prints it"

# A folder named lapo.dat in a folder whose name has a letter outside the screen's character set:
# the screen shows the letter as "?", stderr as it is.
mkdir -p "$work/accent/café/lapo.dat"
play "$work/accent" --records-dir café
[ "$status" -eq 1 ] || fail "accent: exit status $status, not 1"
grep -qF 'café\lapo.dat: cannot open the records file' "$work/accent/stderr.txt" ||
  fail "accent: stderr does not name café: $(cat "$work/accent/stderr.txt")"
tr -d ' \n' <"$work/accent/end.txt" | grep -qF 'caf?\lapo.dat:cannotopentherecordsfile' ||
  fail "accent: the screen does not show the é as ?: $(cat "$work/accent/end.txt")"
echo "screen: a letter it cannot show is a ?"
echo "PASS"
