#!/usr/bin/env bash
# The window's settings are kept between runs in $XDG_CONFIG_HOME/lapo/window: written when the
# window closes, read at the next start, the command line winning for its run, and a file of
# nonsense giving one warning and the defaults without stopping the game; the terminal closing
# (SIGHUP) keeps them as SIGTERM does. Runs on SDL's dummy drivers, whose desktop of 1024 x 768
# fits the picture once.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
settings="$XDG_CONFIG_HOME/lapo/window"

# run_once NAME [ARGS...]: starts the game, ends it with SIGTERM as a player's close would (or
# with $signal) once its session has begun (the window open), and checks that it ended well.
run_once() {
  local name=$1
  shift
  mkdir -p "$e2e_work/$name"
  (cd "$e2e_work/$name" && exec "$lapo" "$@" --record session.script 2>stderr.txt) &
  local game=$!
  e2e_pids+=("$game")
  wait_until 30 session_started "$e2e_work/$name/session.script" ||
    fail "$name: the game did not start: $(cat "$e2e_work/$name/stderr.txt")"
  running "$game" || fail "$name: the game ended by itself: $(cat "$e2e_work/$name/stderr.txt")"
  kill "-${signal:-TERM}" "$game"
  await_exit "$game" 10
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$e2e_work/$name/stderr.txt")"
}

setting() { sed -n "s/^$1=//p" "$settings"; }
expect_setting() {
  [ "$(setting "$1")" = "$2" ] || fail "$3: $1 is '$(setting "$1")', not '$2': $(cat "$settings")"
}

run_once first
[ -f "$settings" ] || fail "no settings were written at $settings"
expect_setting width 640 first
expect_setting height 400 first
expect_setting fullscreen no first

# The dummy desktop (1024 x 768) takes scale 1 only; the 4:3 look makes the window 640 x 480.
run_once scaled --scale 1 --aspect
expect_setting width 640 scaled
expect_setting height 480 scaled
expect_setting aspect yes scaled

# Without options the window opens as it was left, and is left so again.
run_once remembered
expect_setting height 480 remembered
expect_setting aspect yes remembered
[ ! -s "$e2e_work/remembered/stderr.txt" ] || fail "a good file gave: $(cat "$e2e_work/remembered/stderr.txt")"

run_once plain --no-aspect --fullscreen
expect_setting aspect no plain
expect_setting fullscreen yes plain
# The size to come back to from full screen: the same scale, without the 4:3 look.
expect_setting height 400 plain

printf 'scale=2\nwhat is this\n' >"$settings"
run_once nonsense
[ "$(grep -c 'settings' "$e2e_work/nonsense/stderr.txt")" -eq 1 ] ||
  fail "nonsense did not give one warning: $(cat "$e2e_work/nonsense/stderr.txt")"
expect_setting width 640 nonsense
expect_setting height 400 nonsense

# The terminal the game was started from is closed: the game ends as "q" does, settings kept.
signal=HUP run_once hangup --aspect
expect_setting aspect yes hangup
expect_setting height 480 hangup
echo "PASS"
