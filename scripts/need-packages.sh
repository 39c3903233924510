#!/usr/bin/env bash
# Installs the Debian packages named on the command line, but only those missing; scripts/setup.sh
# names the tree's. Waits up to ten minutes for another apt-get or dpkg
# run to let go of the package lock. Two of these at once (the CI's lanes) take turns: the second
# looks at what is installed only when the first is done.
set -euo pipefail

exec 9>"${TMPDIR:-/tmp}/lapo-need-packages.lock"
flock -w 900 9 || { echo "need-packages.sh: another install held its lock 15 minutes" >&2; exit 1; }

missing=()
for package in "$@"; do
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
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${lock_wait[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
