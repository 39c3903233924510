#!/usr/bin/env bash
# Debian's giflib source package, for the builds that compile giflib themselves (the page's):
# fetched once through a private apt state, so that the machine's own lists stay as they are,
# and unpacked with Debian's patches applied.
#   giflib-source.sh DIR   leaves the source in DIR/giflib (DIR/sources keeps the package)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/giflib-source.sh DIR" >&2; exit 2; }
out=$1
sources=$out/sources
[ -f "$out/giflib/gif_lib.h" ] && exit 0
if ! ls "$sources"/giflib_*.dsc >/dev/null 2>&1; then
  state=$sources/apt
  mkdir -p "$state/parts" "$state/lists/partial"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  archive=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null ||
    true)
  [ -n "$archive" ] ||
    archive=$(awk '$1 == "deb" && $2 !~ /^\[/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
  echo "deb-src ${archive:-http://deb.debian.org/debian} $suite main" >"$state/parts/deb-src.list"
  apt=(apt-get -qq -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$state/parts"
    -o "Dir::State::Lists=$state/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  "${apt[@]}" update
  (cd "$sources" && "${apt[@]}" source --download-only giflib)
fi
rm -rf "$out/giflib.part"
dpkg-source --no-check -x "$(ls "$sources"/giflib_*.dsc | head -n 1)" "$out/giflib.part" >/dev/null
mv "$out/giflib.part" "$out/giflib"
