# Shared steps of the end-to-end tests: a scratch directory (which also holds the window's
# settings) cleaned up with every process the test started (kept when LAPO_E2E_KEEP is set), bounded waits, and skipping (exit 77) when a
# tool is missing.

e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-e2e.XXXXXX")
e2e_pids=()
# The window's remembered settings go to the scratch directory, never to the tester's own.
export XDG_CONFIG_HOME="$e2e_work/config"

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${e2e_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "${LAPO_E2E_KEEP:-}" ]; then
    echo "kept $e2e_work" >&2
  else
    rm -rf "$e2e_work"
  fi
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; fails after SECONDS.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      return 1
    fi
    sleep 0.2
  done
}

running() { kill -0 "$1" 2>/dev/null; }

# True once the game's recording (--record FILE) has begun: the window is open and the start-up
# show begins.
session_started() { grep -q '^# keys of a session' "$1" 2>/dev/null; }
stopped() { ! kill -0 "$1" 2>/dev/null; }

# await_exit PID SECONDS: waits for the process to end and sets $status to its exit status.
await_exit() {
  wait_until "$2" stopped "$1" || fail "the game did not end within $2 s"
  status=0
  wait "$1" || status=$?
}

# True once the game's window (titled LAPO) shows; sets `window` to its id.
find_window() {
  window=$(xdotool search --onlyvisible --name '^LAPO$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}

# open_window NAME ARGS...: starts the game with ARGS in $e2e_work/NAME (its stderr in
# stderr.txt there), on SDL's dummy sound unless audio_driver names another ("" for SDL's own
# choice), and waits for its window; sets $name, $game and $window.
open_window() {
  name=$1
  shift
  mkdir -p "$e2e_work/$name"
  # The X11 libraries keep a few allocations nothing can release (as in window_test.sh).
  (cd "$e2e_work/$name" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    SDL_AUDIODRIVER=${audio_driver-dummy} exec "$lapo" "$@" 2>stderr.txt) &
  game=$!
  e2e_pids+=("$game")
  wait_until 20 find_window || fail "$name: no window: $(cat "$e2e_work/$name/stderr.txt")"
}
# Ends the game of open_window as a player's close would, and checks that it ended well.
close_window() {
  kill -TERM "$game"
  await_exit "$game" 10
  [ "$status" -eq 0 ] || fail "$name: exit status $status after SIGTERM"
}
# The window's size, and the smallest it may be made, as WIDTHxHEIGHT.
window_size() { xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
minimum_size() { xprop -id "$window" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p'; }

# A screenshot of the game's window into FILE.
shot() { timeout 10 import -window "$window" "$1" 2>/dev/null; }

# Starts Xvfb on a free display and exports DISPLAY; the screen is e2e_screen, 1024 x 768 unless
# a test asks for another. -noreset keeps the server up between one window closing and the next
# opening: a server resetting after its last client is gone refuses the next one for a moment.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${e2e_screen:-1024x768x24}" -nolisten tcp -noreset \
    3>"$e2e_work/display" >"$e2e_work/xvfb.log" 2>&1 &
  e2e_pids+=($!)
  wait_until 15 test -s "$e2e_work/display" || fail "Xvfb did not start: $(cat "$e2e_work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$e2e_work/display")"
}

# The first tone in a file of signed 16-bit mono samples at 48 kHz, as "SAMPLES SIGN_CHANGES
# ENDED": the run of samples from the first that is not silence to the next silence; ENDED is 1
# once that silence is in the file.
first_tone() {
  od -An -v -t d2 -w2 "$1" 2>/dev/null | awk '
    { v = $1 + 0 }
    !started && v != 0 { started = 1 }
    started && v == 0 { ended = 1; exit }
    started { if (n > 0 && (v < 0) != (last < 0)) changes++; last = v; n++ }
    END { print n + 0, changes + 0, ended + 0 }'
}

# True once the first tone has been written out whole.
tone_written() {
  local samples changes ended
  read -r samples changes ended < <(first_tone "$1")
  [ "$ended" -eq 1 ]
}

# How many pixels differ between two pictures ("0" when they are alike).
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
same_picture() { [ "$(pixels_differing "$1" "$2")" = "0" ]; }
# True when a fresh screenshot (in $e2e_work/shot.png) is the picture REFERENCE, pixel for pixel.
shows() { shot "$e2e_work/shot.png" && same_picture "$e2e_work/shot.png" "$1"; }

# wait_for_screen NAME SECONDS [WHEN]: the window shows the headless picture
# $e2e_work/reference/NAME.png within SECONDS; WHEN says at which step, in the failure.
wait_for_screen() {
  wait_until "$2" shows "$e2e_work/reference/$1.png" ||
    fail "${3:+$3: }the window never showed the headless $1 screen ($(pixels_differing \
      "$e2e_work/shot.png" "$e2e_work/reference/$1.png") pixels differ)"
}

# replay_before_quit LAPO SESSION DIR: replays a window's recording headless in DIR, with a dump
# "before_quit" taken just before its last "key:q".
replay_before_quit() {
  awk '{ lines[NR] = $0; if ($0 == "key:q") last = NR }
       END { for (i = 1; i <= NR; i++) { if (i == last) print "dump:before_quit"; print lines[i] } }' \
    "$2" >"$3/input.script"
  (cd "$3" && "$1" --headless --script input.script --dump-dir .) ||
    fail "the headless replay of the recording failed"
}

# Registering Aya in slot 2, the walk the window tests take. `aya_reference COMMAND...` runs it
# headless in $e2e_work/reference, dumping the player-select screen, the registration screen,
# the name entry and the player-select screen listing Aya, each when the screen asks for its
# first key. `register_aya` types it into the window, which must show each of those screens as
# the headless run drew it; it leaves the window on the list, the quit still to come.
aya_reference() {
  mkdir -p "$e2e_work/reference"
  printf '%s\n' dump:select key:0 dump:register key:2 dump:name line:Aya dump:listed key:q \
    >"$e2e_work/reference/input.script"
  (cd "$e2e_work/reference" && "$@" --headless --script input.script --dump-dir .) ||
    fail "the headless reference run failed"
}
register_aya() {
  wait_for_screen select 60
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
  timeout 10 xdotool key --delay 120 0 # New name: the registration screen
  wait_for_screen register 30
  timeout 10 xdotool key --delay 120 2 # slot 2, then the name
  wait_for_screen name 30
  timeout 10 xdotool type --delay 120 "Aya"
  timeout 10 xdotool key --delay 120 Return
  wait_for_screen listed 30
}
