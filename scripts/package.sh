#!/usr/bin/env bash
# Builds the Debian packages of the game and of its world board: a Release build in
# build-package/ with Debian's hardening flags, packed by CPack into dist/lapo_VERSION_ARCH.deb
# and dist/lapo-board_VERSION_ARCH.deb. Installs what it needs with apt-get, only what is
# missing. scripts/package-check.sh and scripts/board-package-check.sh check the results.
set -euo pipefail
cd "$(dirname "$0")/.."

# To build: the compiler, CMake and the libraries; the font the glyphs are read from; GoogleTest
# only because configuring the tree looks for it (no test is built here); dpkg-dev for the
# hardening flags, the changelog's date and dpkg-shlibdeps, which computes the dependencies;
# the board's server and store libraries.
bash scripts/need-packages.sh build-essential cmake pkg-config dpkg-dev \
  libsdl2-dev libpng-dev libgif-dev zlib1g-dev xfonts-shinonome xfonts-unifont libgtest-dev \
  libcpp-httplib-dev libpqxx-dev libsqlite3-dev libssl-dev

build_dir=build-package

# Debian's flags for a package, with every hardening feature (bindnow as well as relro).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ld_flags=$(dpkg-buildflags --get LDFLAGS)
# The time stamps in the package are those of the last changelog entry, not of the build.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH

rm -f "$build_dir/CPackBoardConfig.cmake"  # written again below when the build has the board
cmake --preset package -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$ld_flags" >/dev/null
[ -f "$build_dir/CPackBoardConfig.cmake" ] ||
  { echo "package.sh: the build found no board to package (cmake/board.cmake)" >&2; exit 1; }
cmake --build "$build_dir" -j"$(nproc)" --target lapo_installed_files lapo_board_installed_files

rm -f "$build_dir"/lapo_*.deb "$build_dir"/lapo-board_*.deb
(cd "$build_dir" && cpack -G DEB && cpack -G DEB --config CPackBoardConfig.cmake)
mkdir -p dist
rm -f dist/lapo_*.deb dist/lapo-board_*.deb
cp "$build_dir"/lapo_*.deb "$build_dir"/lapo-board_*.deb dist/
ls dist/lapo_*.deb dist/lapo-board_*.deb
