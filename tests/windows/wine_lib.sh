# Shared steps of the tests of the Windows program under Wine: the 64-bit loader (Debian puts no
# wine64 on the PATH), a Wine folder of the caller's (WINEPREFIX) or a scratch one, and a
# scratch directory removed at the end.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || {
  echo "no Wine at $wine (the package wine64)" >&2
  exit 1
}
export WINEDEBUG=-all
work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-wine.XXXXXX")
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/wine
fi
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The Windows path of a Unix one, on Wine's drive Z: (the root).
windows_path() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
