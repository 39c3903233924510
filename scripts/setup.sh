#!/usr/bin/env bash
# Installs the Debian packages the game needs, but only those missing.
#   setup.sh            what building, playing and every test, check and benchmark need
#   setup.sh --play     only what building and playing need
#   setup.sh --web      also what the browser build and its tests need
#   setup.sh --board    only what building the world board (lapo-board) needs, with the game
#   setup.sh --web-npm  npm alone (Debian's nodejs has it as a package of its own)
#   --list              print the packages instead of installing them
set -euo pipefail

play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libgif-dev zlib1g-dev xfonts-shinonome xfonts-unifont libfmt-dev
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xdotool imagemagick x11-apps x11-utils x11-xserver-utils libglib2.0-bin desktop-file-utils
  clang libclang-rt-dev llvm clang-tidy clang-format cppcheck
  python3 time util-linux stress-ng gifsicle
  appstream man-db
  postgresql haproxy wrk
)
board_packages=(libcpp-httplib-dev libpqxx-dev libsqlite3-dev libssl-dev)
web_packages=(emscripten node-acorn nodejs chromium)

packages=("${play_packages[@]}" "${board_packages[@]}" "${test_packages[@]}")
list_only=0
for arg in "$@"; do
  case "$arg" in
    --play) packages=("${play_packages[@]}") ;;
    --board) packages=("${play_packages[@]}" "${board_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
    --web-npm) packages=(npm) ;;
    --list) list_only=1 ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
if [ "$list_only" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

exec bash "$(dirname "$0")/need-packages.sh" "${packages[@]}"
