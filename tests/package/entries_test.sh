#!/usr/bin/env bash
# The desktop entry and the AppStream entry: both pass their validators, name each other and the
# program, and the newest release of the AppStream entry and of the package's changelog is the
# project's version; the package's description says where the menu entry keeps the records.
# usage: entries_test.sh VERSION DESKTOP_FILE METAINFO_FILE CHANGELOG DESCRIPTION
#        (exit 77: a tool is missing)
set -euo pipefail

version=$1
desktop=$2
metainfo=$3
changelog=$4
description=$5

for tool in desktop-file-validate appstreamcli python3 dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# desktop-file-validate says nothing when it finds nothing, hints included.
if ! found=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$found" ]; then
  fail "desktop-file-validate: $found"
fi
if ! found=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
  fail "appstreamcli validate: $found"
fi

desktop_id=$(basename "$desktop")
read -r id launchable icon binary release < <(python3 - "$metainfo" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def text(path):
    node = root.find(path)
    return node.text.strip() if node is not None and node.text else "-"
release = root.find("releases/release")
print(text("id"), text("launchable[@type='desktop-id']"), text("icon[@type='stock']"),
      text("provides/binary"), release.get("version", "-") if release is not None else "-")
PY
)
[ "$id.desktop" = "$desktop_id" ] || fail "the AppStream id $id does not name $desktop_id"
[ "$launchable" = "$desktop_id" ] || fail "the AppStream entry launches $launchable, not $desktop_id"
[ "$release" = "$version" ] || fail "the newest AppStream release is $release, the project's is $version"

entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(entry Exec)
[ "${exec_line%% *}" = "$binary" ] || fail "the desktop entry runs $exec_line, AppStream provides $binary"
[ "$(entry Icon)" = "$icon" ] || fail "the desktop entry's icon is $(entry Icon), AppStream's is $icon"

# The menu entry keeps the records in the player's data folder (--user-records); the package's
# description, which is all a player reads before installing, says so.
if [[ " $exec_line " == *" --user-records "* ]]; then
  # shellcheck disable=SC2088 # the description's own words, not a path of this machine
  grep -qF '~/.local/share/lapo' "$description" ||
    fail "the menu entry runs $exec_line, and the package's description does not say where that keeps the records"
fi

logged=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's newest version is $logged, the project's is $version"
[ "$(dpkg-parsechangelog -l "$changelog" -S Source)" = lapo ] || fail "the changelog is not lapo's"

if [ $failures -gt 0 ]; then
  exit 1
fi
echo "the desktop and AppStream entries are valid and agree with each other and version $version"
