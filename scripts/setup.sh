#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, but only those missing.
# --web adds what the browser build and its tests need; --web-npm installs npm alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev xfonts-shinonome
  googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xdotool imagemagick x11-apps
  clang libclang-rt-dev clang-tidy clang-format cppcheck
  python3 time util-linux libfmt-dev
)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn nodejs chromium)
fi
# npm comes with some builds of nodejs; Debian's own nodejs has it as a package of its own.
if [ "${1:-}" = "--web-npm" ]; then
  packages=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
