#!/usr/bin/env bash
# The desktop entry starts the game with its records in the player's data folder,
# $XDG_DATA_HOME/lapo (or ~/.local/share/lapo when that is unset or empty), whatever the
# directory the desktop starts it from. Launched as a desktop does it (gio launch), with a
# stand-in for the game that writes down its arguments, then the real game with them.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools gio desktop-file-validate

entry=$(ls "$(cd "$(dirname "$0")/../.." && pwd)"/data/*.desktop | head -n 1)
desktop-file-validate "$entry" || fail "the desktop entry does not validate"

mkdir -p "$e2e_work/bin" "$e2e_work/home" "$e2e_work/elsewhere"
cat >"$e2e_work/bin/lapo" <<'STANDIN'
#!/bin/sh
printf '%s\n' "$@" >"$LAPO_ARGS_OUT"
STANDIN
chmod +x "$e2e_work/bin/lapo"

# launched_with DATA_HOME: the arguments the entry gives the game.
launched_with() {
  rm -f "$e2e_work/args"
  (cd "$e2e_work/elsewhere" && PATH="$e2e_work/bin:$PATH" LAPO_ARGS_OUT="$e2e_work/args" \
    HOME="$e2e_work/home" XDG_DATA_HOME="$1" timeout 20 gio launch "$entry")
  wait_until 10 test -s "$e2e_work/args" || fail "the entry did not start the game"
  cat "$e2e_work/args"
}

[ "$(launched_with "$e2e_work/data" | paste -sd ' ')" = "--user-records" ] ||
  fail "the entry does not start the game with --user-records"

# The real game, started as the entry starts it from elsewhere, makes the missing data folder and
# keeps its records there: $XDG_DATA_HOME/lapo, or ~/.local/share/lapo when that is unset, empty
# or not absolute.
printf 'key:0\nkey:1\nline:Desk\nkey:q\n' >"$e2e_work/register.script"
records_with() {  # DATA_HOME WHERE
  rm -rf "$e2e_work/home" "$e2e_work/data" "$e2e_work/with space"
  mkdir -p "$e2e_work/home"
  (cd "$e2e_work/elsewhere" && HOME="$e2e_work/home" XDG_DATA_HOME="$1" "$lapo" --headless \
    --script "$e2e_work/register.script" --dump-dir "$e2e_work" --user-records) ||
    fail "XDG_DATA_HOME='$1': the game did not run with --user-records"
  head -c 4 "$2/lapo.dat" | grep -q "^Desk$" || fail "XDG_DATA_HOME='$1': the records are not in $2"
  [ ! -e "$e2e_work/elsewhere/lapo.dat" ] || fail "the records went into the starting directory"
}
records_with "$e2e_work/data" "$e2e_work/data/lapo"
records_with "" "$e2e_work/home/.local/share/lapo"
records_with "relative/data" "$e2e_work/home/.local/share/lapo"
records_with "$e2e_work/with space" "$e2e_work/with space/lapo"
echo "PASS"
