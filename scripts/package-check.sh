#!/usr/bin/env bash
# Checks the Debian package scripts/package.sh wrote into dist/: what it holds, lintian (no error,
# no warning, no override that is no longer needed), the desktop and AppStream validators on the
# files it installs; then installs it on this machine, plays a whole race with the installed
# program in a scratch directory and compares what it showed and saved with the golden run of the
# source tree, and removes the package again, checking that every file it installed is gone.
# Installs the tools it needs with apt-get, only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

bash scripts/need-packages.sh lintian desktop-file-utils appstream man-db dpkg-dev

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-package-check.XXXXXX")
installed_here=
cleanup() {
  if [ -n "$installed_here" ]; then
    apt_get purge -y -qq lapo >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "== $*"; }

shopt -s nullglob
debs=(dist/lapo_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "dist/ should hold one lapo_*.deb (run scripts/package.sh): ${debs[*]:-none}"
deb=$PWD/${debs[0]}

step "the package $(basename "$deb")"
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
project_version=$(sed -n 's/^project(lapo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$version" = "$project_version" ] || fail "the package is version $version, the project $project_version"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "the package is for $arch"
[ "$(basename "$deb")" = "lapo_${version}_${arch}.deb" ] || fail "the file is not named lapo_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libsdl2-2.0-0* && $depends == *libpng16-16* && $depends == *libgif7* &&
   $depends == *libc6* ]] ||
  fail "the dependencies computed from the program lack SDL 2, libpng, giflib or the C library"
[[ $depends != *xfonts-shinonome* && $depends != *xfonts-unifont* ]] ||
  fail "the fonts are built into the program, yet the package depends on them"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for file in /usr/games/lapo /usr/share/man/man6/lapo.6.gz \
    /usr/share/applications/io.github.lapogame.lapo.desktop \
    /usr/share/metainfo/io.github.lapogame.lapo.metainfo.xml \
    /usr/share/doc/lapo/copyright /usr/share/doc/lapo/changelog.gz; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
icons=$(grep -cE '^/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/lapo\.png$' <<<"$contents" || true)
[ "$icons" -ge 1 ] || fail "the package holds no icon"
echo "$(wc -l <<<"$contents") entries, $icons icons"

step "lintian"
bash scripts/lintian-deb.sh "$deb"

step "the desktop and AppStream entries as installed"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
found=$(desktop-file-validate "$work/root/usr/share/applications/io.github.lapogame.lapo.desktop" 2>&1) ||
  fail "desktop-file-validate: $found"
[ -z "$found" ] || fail "desktop-file-validate: $found"
echo "desktop-file-validate: clean"
appstreamcli validate --no-net --pedantic \
  "$work/root/usr/share/metainfo/io.github.lapogame.lapo.metainfo.xml" ||
  fail "appstreamcli validate found faults"
# The whole tree: the entry with its desktop file and its icon, as a software centre reads them.
appstreamcli validate-tree --no-net --pedantic "$work/root" || fail "appstreamcli validate-tree found faults"

step "installing it"
if dpkg-query -W -f='${Status}' lapo 2>/dev/null | grep -q "install ok installed"; then
  echo "lapo was installed already: it is replaced by this package and removed at the end"
fi
installed_here=yes
apt_get install -y -qq --no-install-recommends "$deb" >/dev/null
listed=$(dpkg -L lapo)
program=$(grep -x '/usr/games/lapo' <<<"$listed") || fail "dpkg -L lapo names no /usr/games/lapo"
shown=$("$program" --version)
[ "$shown" = "lapo $version" ] || fail "the installed program says '$shown', not 'lapo $version'"
echo "$program --version: $shown"
manual=$(man -w 6 lapo) || fail "man finds no manual page lapo(6)"
echo "man lapo: $manual"

step "a race with the installed program"
# The golden run of course 1: a registration, three laps with one crash each, the results, the
# quit. The installed program must end it as the tests' build did, byte for byte.
golden=$source_dir/tests/data/golden/expected/course1
race=$work/race
mkdir -p "$race/dumps"
status=0
(cd "$race" && "$program" --headless --script "$source_dir/tests/data/golden/course1.script" \
  --dump-dir dumps) || status=$?
[ $status -eq 0 ] || fail "the race ended with exit status $status, not 0"
[ -s "$race/lapo.dat" ] || fail "the race wrote no lapo.dat in the directory it ran in"
diff -u "$golden/lapo.dat.hex" <(od -An -tx1 -v -w16 "$race/lapo.dat" | sed 's/^ //') ||
  fail "the records file differs from the golden run's"
compared=0
for expected in "$golden"/*.txt "$golden"/*.json; do
  name=$(basename "$expected")
  case $name in *.plane.txt | status.txt) continue ;; esac
  cmp -s "$expected" "$race/dumps/$name" || fail "the dump $name differs from the golden run's"
  compared=$((compared + 1))
done
[ $compared -gt 0 ] || fail "no dump compared"
echo "exit status 0; lapo.dat and $compared dump files as in the golden run"

step "removing it"
apt_get purge -y -qq lapo >/dev/null
installed_here=
if dpkg-query -W -f='${Status}' lapo 2>/dev/null | grep -q "installed"; then
  fail "lapo is still installed"
fi
left=()
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A directory may stay where another package owns it or where other files live.
    if dpkg-query -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ]; then
      continue
    fi
    left+=("$path")
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <<<"$listed"
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "every file the package installed is gone ($(wc -l <<<"$listed") paths checked)"

echo "the package checks out"
