#!/usr/bin/env bash
# The benchmark report: every figure of the project beside its goal, in one run. Builds an
# optimised build in build-bench/, runs the Google Benchmark programs, then the game in a
# window under Xvfb: the pacing measurement (bench/pacing), the time to the first frame and
# the peak memory of a whole race; and, where there is a browser build, the page's figures in
# headless Chromium (bench/web). With --board, the board's figures after them (bench/board/run.sh,
# some twenty minutes at a million entries a course). Exits 1 if a figure misses its goal.
# usage: bench/report/run.sh [--quick] [--board [--board-entries N]]
#   --quick: 3 s instead of 8 s per race phase of the pacing (each screen waiting for a key runs
#   as long either way: bench/report/pacing_phases.sh); --board-entries: the board's entries a course
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/report/pacing_phases.sh
seconds=$race_seconds
board=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) seconds=$quick_race_seconds; shift ;;
    --board) board=(bench/board/run.sh); shift ;;
    --board-entries) board_entries=$2; shift 2 ;;
    *) echo "usage: $0 [--quick] [--board [--board-entries N]]" >&2; exit 2 ;;
  esac
done
if [ ${#board[@]} -gt 0 ] && [ -n "${board_entries:-}" ]; then
  board+=(--entries "$board_entries")
fi
build=build-bench
jobs=$(nproc)

echo "building $build ..." >&2
cmake --preset bench >/dev/null
cmake --build "$build" -j"$jobs" --target lapo lapo_bench >/dev/null

# The pacing measurement, built with the rest of the benchmarks.
pacing="$build/bench/pacing/lapo_pacing"
cmake --build "$build" -j"$jobs" --target lapo_pacing >/dev/null

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$work/first_frame.so" bench/report/first_frame.c -ldl

echo "benchmarks ..." >&2
"$build/bench/lapo_bench" \
  --benchmark_filter='BM_ComposeFullScreen|BM_ComposeRaceFrame|BM_RaceFrames|BM_CourseOneRace|BM_CourseOneWholeRun|BM_GhostCheck|BM_ThreeRivalsDisplayFrame|BM_ClipOfCourseOneRace' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null

# Three laps of the practice course, the results, a key, and "q" at the player select.
lap="idle:13\nkey:3\nkey:3\nidle:19\nkey:3\nkey:3\nidle:14\nkey:3\nkey:3\nidle:19\nkey:3\nkey:3\nidle:1\n"
printf "key:1\nkey:4\nkey:s\nidle:65\n${lap}${lap}${lap}key:x\nkey:q\n" >"$work/race.script"

echo "headless peak memory ..." >&2
mkdir -p "$work/headless"
(cd "$work/headless" && /usr/bin/time -f %M -o "$work/headless.kb" \
  "$OLDPWD/$build/lapo" --headless --script "$work/race.script" --dump-dir . >/dev/null)

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Each window figure twice: as the game chooses its renderer, and with SDL's software
# renderer asked for by name (which skips the game's look at OpenGL).
renderers=(chosen software)
with_renderer() {
  if [ "$1" = software ]; then
    shift
    SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$@"
  else
    shift
    "$@"
  fi
}

echo "time to the first frame ..." >&2
for renderer in "${renderers[@]}"; do
  mkdir -p "$work/first-$renderer"
  for run in 1 2 3 4 5; do
    started=$(date +%s%N)
    (cd "$work/first-$renderer" && with_renderer "$renderer" env LD_PRELOAD="$work/first_frame.so" \
      LAPO_FIRST_FRAME_FILE="$work/first-$renderer/$run.ns" "$OLDPWD/$build/lapo" \
      >/dev/null 2>&1 || true)
    echo "$started $(cat "$work/first-$renderer/$run.ns" 2>/dev/null || echo 0)" \
      >>"$work/first-$renderer.txt"
  done
done

for renderer in "${renderers[@]}"; do
  echo "a whole race in the window, $renderer renderer (about 40 s) ..." >&2
  mkdir -p "$work/window-$renderer"
  (cd "$work/window-$renderer" && with_renderer "$renderer" /usr/bin/time -f %M \
    -o "$work/window-$renderer.kb" "$OLDPWD/$build/lapo" --replay "$work/race.script" \
    >/dev/null 2>&1)
done

echo "pacing, ${seconds} s a race phase, ${wait_seconds} s a waiting screen ..." >&2
(cd "$work" && "$OLDPWD/$pacing" "$seconds" "$wait_seconds") >"$work/pacing.txt" 2>&1

# The page's figures in headless Chromium, when there is a browser build (scripts/web.sh
# --build-only) and its test driver is installed (npm ci in tests/web).
if [ -f build-web/page/lapo.wasm ] && [ -d tests/web/node_modules/playwright-core ]; then
  echo "the page in Chromium, ${seconds} s of racing ..." >&2
  node bench/web/page_figures.mjs "$seconds" >"$work/web.json" || rm -f "$work/web.json"
fi

status=0
python3 - "$work" <<'EOF' || status=$?
import json, re, statistics, sys

work = sys.argv[1]
rows = []  # (figure, measured text, goal text, met or None)

def add(figure, text, goal, met):
    rows.append((figure, text, goal, met))

bench = {}
for b in json.load(open(f"{work}/bench.json"))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        bench[b["run_name"]] = b

def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

compose = ms(bench["BM_ComposeFullScreen"])
add("composing one screen", f"{compose:.3f} ms", "<= 0.5 ms", compose <= 0.5)
changed = ms(bench["BM_ComposeRaceFrame/manual_time"])
add("composing a race frame, only the car and the clock changed", f"{changed:.4f} ms",
    "<= 0.05 ms", changed <= 0.05)
frames = bench["BM_RaceFrames"]["items_per_second"]
add("race frames a second, headless", f"{frames:,.0f}", ">= 200,000", frames >= 200_000)
race = ms(bench["BM_CourseOneRace"])
add("three-lap race of course 1, headless", f"{race:.2f} ms", "< 50 ms", race < 50)
whole = ms(bench["BM_CourseOneWholeRun"])
add("  the whole program around it (start-up, results, restart)", f"{whole:.2f} ms", "-", None)
check = ms(bench["BM_GhostCheck"])
add("checking a three-lap ghost (--check-ghost, one file)", f"{check:.2f} ms", "< 10 ms", check < 10)
rivals = ms(bench["BM_ThreeRivalsDisplayFrame"])
add("three rivals over a display frame (step, tinted car, name)", f"{rivals:.4f} ms", "<= 0.05 ms",
    rivals <= 0.05)
clip = bench["BM_ClipOfCourseOneRace/scale:1/fps:30"]
add("a clip of the three-lap race of course 1, 1x, 30 fps: time to make it", f"{ms(clip):.0f} ms",
    "< 1 s", ms(clip) < 1000)
add("  its size a minute of racing", f"{clip['KB_per_minute']:.0f} KB", "< 150 KB",
    clip["KB_per_minute"] < 150)

pacing = {}
spreads = {}  # of each waiting screen's CPU share, in points
pattern = re.compile(
    r"^(menu waiting|results waiting|race run-up|race in .*?\))\s+([\d.]+)\s+([\d.]+)\s+(\S+)")
for line in open(f"{work}/pacing.txt"):
    m = pattern.match(line)
    if m:
        pacing[m.group(1)] = (float(m.group(3)), m.group(4))
        if m.group(1).endswith("waiting"):
            spreads[m.group(1)] = float(line.split()[-1])
for gear in ("Low (s)", "2 (d)", "3 (f)", "Top (g)"):
    name = f"race in {gear}"
    if name in pacing:
        ratio = float(pacing[name][1])
        add(f"race clock / wall clock, gear {gear}", f"{ratio:.3f}", "0.9 - 1.1",
            0.9 <= ratio <= 1.1)
    else:
        add(f"race clock / wall clock, gear {gear}", "not measured", "0.9 - 1.1", False)
if "race run-up" in pacing:
    add("  the run-up to the first crossing (no count printed yet)",
        f"{float(pacing['race run-up'][1]):.3f}", "-", None)
# A waiting share meets its goal only when its spread cannot carry it past 1 %.
for waiting in ("menu waiting", "results waiting"):
    if waiting in pacing:
        share, spread = pacing[waiting][0], spreads.get(waiting, 0)
        add(f"CPU share, {waiting} for a key", f"{share:.2f} +- {spread:.2f} %", "<= 1 %",
            share + spread <= 1)
    else:
        add(f"CPU share, {waiting} for a key", "not measured", "<= 1 %", False)
races = [v[0] for k, v in pacing.items() if k.startswith("race")]
if races:
    add("CPU share, race (the busiest phase)", f"{max(races):.2f} %", "<= 3 %", max(races) <= 3)
else:
    add("CPU share, race", "not measured", "<= 3 %", False)

# The renderer the game chooses is the figure; the software renderer asked for by name is
# shown beside it.
for renderer, label, goal in (("chosen", "", True), ("software", ", SDL_RENDER_DRIVER=software", None)):
    firsts = []
    for line in open(f"{work}/first-{renderer}.txt"):
        started, shown = (int(x) for x in line.split())
        if shown > 0:
            firsts.append((shown - started) / 1e6)
    figure = f"start to the first presented frame{label}"
    if firsts:
        first = statistics.median(firsts)
        add(figure, f"{first:.1f} ms", "<= 100 ms", first <= 100 if goal else None)
    else:
        add(figure, "not measured", "<= 100 ms", False if goal else None)
    window = int(open(f"{work}/window-{renderer}.kb").read().split()[-1]) / 1024
    add(f"peak resident memory, a whole race in the window{label}", f"{window:.1f} MB",
        "<= 40 MB", window <= 40 if goal else None)
headless = int(open(f"{work}/headless.kb").read().split()[-1]) / 1024
add("peak resident memory, the same race headless", f"{headless:.1f} MB", "<= 40 MB",
    headless <= 40)

try:
    web = json.load(open(f"{work}/web.json"))
    first, busy = web["firstFrameMillis"], web["busyShare"] * 100
    add("the page: load to the first frame, Chromium", f"{first:.0f} ms", "<= 1 s", first <= 1000)
    add("the page: main thread busy racing, busiest gear (Chromium's task time)", f"{busy:.1f} %",
        "<= 4 %", busy <= 4)
    add("  of it the game's own time between its yields", f"{web['gameShare'] * 100:.1f} %", "-",
        None)
    page_compose = web["composeRaceFrameMillis"]
    add("the page: composing a race frame", f"{page_compose:.4f} ms",
        f"<= {2 * changed:.4f} ms", page_compose <= 2 * changed)
except FileNotFoundError:
    for figure, goal in (("the page: load to the first frame", "<= 1 s"),
                         ("the page: main thread busy racing (Chromium's task time)", "<= 4 %"),
                         ("the page: composing a race frame", "<= 2 x the window's")):
        add(figure, "no web build", goal, None)

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'measured':>14}  {'goal':<10}")
for figure, text, goal, met in rows:
    mark = "" if met is None else ("ok" if met else "MISSED")
    print(f"{figure:<{width}}  {text:>14}  {goal:<10}  {mark}")
print()
print("pacing in the window, as measured:")
print(open(f"{work}/pacing.txt").read().rstrip())
sys.exit(0 if all(met is not False for _, _, _, met in rows) else 1)
EOF

if [ ${#board[@]} -gt 0 ]; then
  echo
  echo "the world board:"
  "${board[@]}" || status=1
fi
exit "$status"
