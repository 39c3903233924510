#!/usr/bin/env bash
# Debian's giflib source package, for the builds that compile giflib themselves (the page's):
# fetched once (scripts/debian-source.sh) and unpacked with Debian's patches applied.
#   giflib-source.sh DIR   leaves the source in DIR/giflib (DIR/sources keeps the package)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/giflib-source.sh DIR" >&2; exit 2; }
out=$1
sources=$out/sources
[ -f "$out/giflib/gif_lib.h" ] && exit 0
ls "$sources"/giflib_*.dsc >/dev/null 2>&1 ||
  bash "$(dirname "$0")/debian-source.sh" "$sources" giflib
rm -rf "$out/giflib.part"
dpkg-source --no-check -x "$(ls "$sources"/giflib_*.dsc | head -n 1)" "$out/giflib.part" >/dev/null
mv "$out/giflib.part" "$out/giflib"
