# Shared steps of the tests of the Windows program under Wine: the 64-bit loader (Debian puts no
# wine64 on the PATH), a Wine folder of the caller's (WINEPREFIX) or a scratch one, a scratch
# directory removed at the end (the end-to-end tests' own, when e2e_lib.sh came first), and
# where Wine keeps %APPDATA%.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || {
  echo "no Wine at $wine (the package wine64)" >&2
  exit 1
}
export WINEDEBUG=-all
if [ -n "${e2e_work:-}" ]; then
  work=$e2e_work
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-wine.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  fail() {
    echo "FAIL: $*" >&2
    exit 1
  }
fi
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/wine
fi

# The Unix path of %APPDATA% in the Wine folder.
appdata_folder() {
  local appdata
  appdata=$("$wine" cmd /c echo %APPDATA% </dev/null | tr -d '\r')
  appdata=$WINEPREFIX/drive_c/${appdata#C:\\}
  printf '%s' "${appdata//\\//}"
}

# What the native program prints, as the Windows program prints it: the same bytes but for the
# player's data folder in --help, which Windows names %APPDATA%\LAPO.
as_windows() {
  sed -e 's|in \$XDG_DATA_HOME/lapo (~/\.local/share/lapo),$|in %APPDATA%\\LAPO, as the Start menu'"'"'s|' \
    -e 's|as the desktop'"'"'s menu starts the game$|LAPO starts the game|'
}
