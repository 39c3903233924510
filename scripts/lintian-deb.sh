#!/usr/bin/env bash
# Runs lintian on one Debian package with the tree's policy for its packages: every tag shown
# (pedantic, experimental, overrides), and a failure for any error or warning, or for an
# override in the package that is no longer needed or does not match. As root it runs as
# nobody on a copy of the package, as lintian advises. Prints lintian's output.
# usage: lintian-deb.sh PACKAGE.deb
set -euo pipefail

deb=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT

lintian_cmd=(lintian)
lintian_deb=$deb
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null 2>&1; then
  mkdir "$work/lintian"
  cp "$deb" "$work/lintian/"
  chown -R nobody "$work/lintian"
  chmod 755 "$work"
  lintian_deb=$work/lintian/$(basename "$deb")
  lintian_cmd=(runuser -u nobody -- env HOME="$work/lintian" TMPDIR="$work/lintian" lintian)
fi
status=0
"${lintian_cmd[@]}" --display-info --display-experimental --pedantic --show-overrides \
  --fail-on error,warning "$lintian_deb" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
if [ $status -ne 0 ]; then
  echo "FAIL: lintian found errors or warnings in $(basename "$deb")" >&2
  exit 1
fi
if grep -qE '^[EWIPX]: .*(unused|mismatched)-override' "$work/lintian.log"; then
  echo "FAIL: a lintian override in $(basename "$deb") is no longer needed or does not match" >&2
  exit 1
fi
