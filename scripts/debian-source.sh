#!/usr/bin/env bash
# Downloads Debian's source packages (each one's .dsc, tarballs and patches) into DIR, from the
# archive this machine installs from, through a private apt state in DIR/apt, so that the
# machine's own lists stay as they are.
#   debian-source.sh DIR PACKAGE...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: scripts/debian-source.sh DIR PACKAGE..." >&2; exit 2; }
sources=$1
shift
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
(cd "$sources" && "${apt[@]}" source --download-only "$@")
