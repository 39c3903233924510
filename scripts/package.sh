#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build in build-package/ with Debian's
# hardening flags, packed by CPack into dist/lapo_VERSION_ARCH.deb. Installs what it needs with
# apt-get, only what is missing. scripts/package-check.sh checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."

# To build: the compiler, CMake and the libraries; the font the glyphs are read from; GoogleTest
# only because configuring the tree looks for it (no test is built here); dpkg-dev for the
# hardening flags, the changelog's date and dpkg-shlibdeps, which computes the dependencies.
bash scripts/need-packages.sh build-essential cmake pkg-config dpkg-dev \
  libsdl2-dev libpng-dev zlib1g-dev xfonts-shinonome xfonts-unifont libgtest-dev

build_dir=build-package

# Debian's flags for a package, with every hardening feature (bindnow as well as relro).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ld_flags=$(dpkg-buildflags --get LDFLAGS)
# The time stamps in the package are those of the last changelog entry, not of the build.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH

cmake --preset package -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$ld_flags" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target lapo_installed_files

rm -f "$build_dir"/lapo_*.deb
(cd "$build_dir" && cpack -G DEB)
mkdir -p dist
rm -f dist/lapo_*.deb
cp "$build_dir"/lapo_*.deb dist/
ls dist/lapo_*.deb
