#!/usr/bin/env bash
# The game for Windows, cross-built here with mingw-w64: one static lapo.exe, a zip and an
# installer in dist/, then (without --build-only) its tests under Wine.
#   --build-only  build and pack, do not test
# SDL2, libpng, giflib and zlib come from Debian's own source packages, fetched once into
# build-windows/sources/ and built static into build-windows/prefix/. LAPO_WINDOWS_OUT names
# another folder than build-windows/, LAPO_NATIVE_BUILD another native build than build/ and
# LAPO_WINDOWS_DIST another folder than dist/ for the zip and the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

test_after=1
case ${1:-} in
  "") ;;
  --build-only) test_after=0 ;;
  *)
    echo "usage: scripts/windows.sh [--build-only]" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh
bash scripts/need-packages.sh g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev zip ninja-build \
  xvfb xdotool googletest unzip

out=${LAPO_WINDOWS_OUT:-$root/build-windows}
native=${LAPO_NATIVE_BUILD:-$root/build}
dist=${LAPO_WINDOWS_DIST:-$root/dist}
sources=$out/sources
prefix=$out/prefix
export LAPO_WINDOWS_PREFIX=$prefix
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
toolchain=$root/cmake/mingw-w64.cmake
# Wine keeps its Windows in build-windows/wine/ and says nothing of its own.
export WINEPREFIX=$out/wine WINEDEBUG=-all

# Debian's source packages of the libraries, fetched once (scripts/debian-source.sh).
fetch_sources() {
  # Sources fetched before giflib was one of them are fetched again.
  [ -f "$sources/fetched" ] && ls "$sources"/giflib_*.dsc >/dev/null 2>&1 && return 0
  bash scripts/debian-source.sh "$sources" libsdl2 libpng1.6 zlib giflib
  touch "$sources/fetched"
}

# Unpacks a source package (Debian's patches applied) into build-windows/src/.
unpack() {
  local dsc
  dsc=$(ls "$sources"/"$1"_*.dsc)
  rm -rf "$out/src/$1"
  mkdir -p "$out/src"
  dpkg-source --no-check -x "$dsc" "$out/src/$1" >/dev/null
}

# The libraries' objects name their sources without this build's folder (SDL's asserts keep
# their file names), so that two clones in two folders build the same lapo.exe. `built` holds
# the recipe the libraries were built by: another recipe builds them anew.
map_folder="-ffile-prefix-map=$out=."
recipe="file-prefix-map 1, giflib"
build_libraries() {
  [ "$(cat "$prefix/built" 2>/dev/null)" = "$recipe" ] && return 0
  rm -rf "$prefix" "$out/libpng" "$out/sdl2"
  unpack zlib
  (cd "$out/src/zlib" && CHOST=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
    CFLAGS="-O3 $map_folder" \
    ./configure --static --prefix="$prefix" >/dev/null && make -s -j"$jobs" libz.a &&
    make -s install-libs-only install-headers-only >/dev/null 2>&1 ||
    { install -D -m644 -t "$prefix/lib" libz.a &&
      install -D -m644 -t "$prefix/include" zlib.h zconf.h; })

  local cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$map_folder" -Wno-dev)
  unpack libpng1.6
  cmake -S "$out/src/libpng1.6" -B "$out/libpng" "${cmake_cross[@]}" -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" >/dev/null
  cmake --build "$out/libpng" -j"$jobs" >/dev/null
  cmake --install "$out/libpng" >/dev/null

  # giflib's own Makefile builds a shared library; its library's sources are compiled alone.
  unpack giflib
  local gif_parts=(dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray
    quantize)
  (cd "$out/src/giflib" && for part in "${gif_parts[@]}"; do
    x86_64-w64-mingw32-gcc-posix -O2 $map_folder -c "$part.c" -o "$part.o" || exit 1
  done && x86_64-w64-mingw32-ar rcs libgif.a "${gif_parts[@]/%/.o}")
  install -D -m644 -t "$prefix/lib" "$out/src/giflib/libgif.a"
  install -D -m644 -t "$prefix/include" "$out/src/giflib/gif_lib.h"

  unpack libsdl2
  cmake -S "$out/src/libsdl2" -B "$out/sdl2" "${cmake_cross[@]}" -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF >/dev/null
  cmake --build "$out/sdl2" -j"$jobs" >/dev/null
  cmake --install "$out/sdl2" >/dev/null
  echo "$recipe" >"$prefix/built"
}

fetch_sources
build_libraries
# Wine makes its Windows folder at the first start, and says so: once, here.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
fi
started=$(date +%s)

# The tables (the font, CP932) and the icon are made by the native build's tools; its program
# is the one the Windows program is compared with.
if [ "$native" = "$root/build" ]; then
  cmake --preset default >/dev/null
else
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAPO_WERROR=ON -DLAPO_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target lapo lapo_tables lapo_icon_gen -j"$jobs"

cmake -S . -B "$out/game" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DLAPO_WERROR=ON -DLAPO_GENERATED_DIR="$native/generated" >/dev/null
cmake --build "$out/game" -j"$jobs"
cmake --build "$out/game" --target lapo_tests -j"$jobs"

# The zip and the installer, from one staging folder; their files carry the time of the last
# commit, so that two builds of one tree give the same bytes.
version=$(sed -n 's/^project(lapo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
stage=$out/stage/lapo-$version
rm -rf "$out/stage"
mkdir -p "$stage/licences" "$dist"
cp "$out/game/lapo.exe" "$stage/"
# README.txt for the zip or the installer (KIND): its lines marked "@zip " or "@installed " go
# only into that one's.
readme() {
  local other=installed
  [ "$1" = zip ] || other=zip
  # UTF-8 with its byte-order mark, which tells Notepad the Japanese in it.
  { printf '\xEF\xBB\xBF' && sed -E "/^@$other( |\$)/d; s/^@$1 ?//; s/\$/\r/" packaging/windows/README.txt; } \
    >"$stage/README.txt"
}
readme zip
licence() { sed 's/\r$//; s/$/\r/' "$1" >"$stage/licences/$2.txt"; }
licence LICENSE LAPO
# SDL's licence, then the notice of the mathematical functions SDL carries from Sun's
# (src/libm), which asks to be kept with them: each different notice once.
sdl_notices() {
  awk 'FNR == 1 { inside = 0; done = 0; block = "" }
    done { next }
    /^ \* =+$/ {
      if (inside) {
        block = block $0 "\n"; done = 1
        if (!(block in seen)) { seen[block] = 1; order[++n] = block }
        next
      }
      inside = 1
    }
    inside { block = block $0 "\n" }
    END { for (i = 1; i <= n; i++) printf "%s%s", (i > 1 ? "\n" : ""), order[i] }' \
    "$out"/src/libsdl2/src/libm/* | sed -E 's/^ \*( |$)//'
}
notices=$(sdl_notices)
[ -n "$notices" ] || { echo "no notice found in SDL's src/libm" >&2; exit 1; }
printf '%s\n\nSDL'"'"'s mathematical functions (its src/libm) are under this notice:\n\n%s\n' \
  "$(cat "$out/src/libsdl2/LICENSE.txt")" "$notices" >"$out/SDL2-licence.txt"
licence "$out/SDL2-licence.txt" SDL2
licence "$out/src/libpng1.6/LICENSE" libpng
licence "$out/src/giflib/COPYING" giflib
licence "$out/src/zlib/LICENSE" zlib
licence /usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime
licence /usr/share/doc/mingw-w64-common/copyright mingw-w64
licence packaging/font-notice.txt fonts
find "$out/stage" -exec touch -h -d "@$stamp" {} +
zip_file=$dist/lapo-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$out/stage" && find "lapo-$version" | LC_ALL=C sort | zip -q -X -D "$zip_file" -@)

cp "$out/game/resources/lapo.ico" "$stage/lapo.ico"
readme installed
touch -h -d "@$stamp" "$stage/README.txt"
size_kb=$(du -sk --exclude=lapo.ico "$stage" | cut -f1)
setup_file=$dist/lapo-$version-setup-x64.exe
SOURCE_DATE_EPOCH=$stamp makensis -V2 -DVERSION="$version" -DSTAGE="$stage" \
  -DOUTFILE="$setup_file" -DSIZE_KB="$size_kb" packaging/windows/lapo.nsi
rm "$stage/lapo.ico"
echo "built in $(($(date +%s) - started)) s:"
ls -l "$out/game/lapo.exe" "$zip_file" "$setup_file" | awk '{ print "  " $5 " bytes  " $9 }'

[ "$test_after" -eq 1 ] || exit 0
# The tests, all under Wine, on an Xvfb display of their own: without a display, the first
# programs of a Wine session wait for its desktop as long as the session lasts. Now and then a
# program started under a loaded Wine never gets going (Wine's fault, not the game's): a test
# that times out runs once more.
tests=$root/tests/windows
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.2; done
[ -s "$out/display" ] || { echo "Xvfb did not start: $(cat "$out/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$out/display")"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
suite=0
# Under Wine, eight at once, a test's process now and then ends before it has printed a line (Wine
# starting it, not the test): a test is run again once, and one that fails twice fails.
(cd "$out/game" && ctest -j"$jobs" --output-on-failure \
  --repeat until-pass:2 >"$out/ctest.log") || suite=$?
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
if [ "$suite" -ne 0 ]; then
  tail -n 40 "$out/ctest.log" >&2
  exit 1
fi
tail -n 3 "$out/ctest.log" | head -n 1
bash "$tests/golden_test.sh" "$out/game/lapo.exe" "$native/lapo" tests/data/golden
bash "$tests/records_test.sh" "$out/game/lapo.exe" "$native/lapo"
bash "$tests/console_test.sh" "$out/game/lapo.exe" "$native/lapo" tests/data/ghosts/format1_course1.ghost
bash "$tests/paths_test.sh" "$out/game/lapo.exe" tests/data/ghosts/format1_course1.ghost
bash "$tests/window_test.sh" "$out/game/lapo.exe"
bash "$tests/installer_test.sh" "$setup_file" "$native/lapo" tests/data/golden
bash "$tests/release_test.sh" "$zip_file" "$out/game/lapo.exe" "$out/src/libsdl2" "$root" "$out"
echo "the Windows program's tests passed in $(($(date +%s) - started)) s"
