#!/usr/bin/env bash
# The board's benchmark: a store filled with a million real, checking ghosts a course
# (lapo_board_fill), then, on SQLite with one lapo-board and on a PostgreSQL of its own with
# three lapo-boards behind haproxy: sends checked a second (POST /api/ghosts of distinct new
# races, each answer counted when it is not 201) and top tables read a second (GET
# /api/courses/C/top?n=10 over the three courses), each with its 99th-percentile latency, from
# Debian's wrk on 127.0.0.1; and `lapo-board recheck` of the whole store, timed. Everything it
# starts is stopped and its folder removed when it ends. Exits 1 if a figure misses its goal.
# usage: bench/board/run.sh [--entries N] [--seconds S] [--connections C] [--build DIR]
#                           [--no-build] [--no-recheck] [--stores sqlite,postgresql]
#   --entries N      entries a course (default 1000000; 10000 for a quick run)
#   --seconds S      how long wrk drives each figure (default 10)
#   --connections C  wrk's connections (default 32); the boards have threads enough to serve
#                    them all at once (the server holds a thread while a connection stays open)
#   --build DIR      the optimised build to use (default build-bench, made by `cmake --preset bench`)
#   --no-build       use the programs of that build as they are
#   --no-recheck     leave out the recheck (the longest part: minutes at a million a course)
#   --stores         which stores to measure (default both)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

entries=1000000
seconds=10
build=build-bench
stores=sqlite,postgresql
connections=32
rebuild=yes
recheck=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --entries) entries=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --no-build) rebuild=no; shift ;;
    --no-recheck) recheck=no; shift ;;
    --stores) stores=$2; shift 2 ;;
    *) echo "usage: $0 [--entries N] [--seconds S] [--connections C] [--build DIR]" \
         "[--no-build] [--no-recheck] [--stores sqlite,postgresql]" >&2
       exit 2 ;;
  esac
done
case "$entries$seconds$connections" in
  *[!0-9]*) echo "--entries, --seconds and --connections take numbers" >&2; exit 2 ;;
esac
cores=$(nproc)
wrk_threads=4
# A board's threads: one for each connection (httplib holds a thread while a connection is kept
# open, and haproxy may send all of them to one board), and some to spare.
board_threads=$((connections + 16))
# The goal of the recheck: a million entries in two minutes (the rate measured on the whole store).
recheck_goal_seconds=120
recheck_goal_ghosts=1000000

# Debian's wrk and haproxy, installed when missing (as root).
need() {
  command -v "$1" >/dev/null && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "installing $1 ..." >&2
    { apt-get install -y "$1" || { apt-get update && apt-get install -y "$1"; }; } >/dev/null
  fi
  command -v "$1" >/dev/null || { echo "$1 is needed (apt-get install $1)" >&2; exit 1; }
}
need wrk
need python3
need curl
if [[ $stores == *postgresql* ]]; then
  need haproxy
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$pg_bin/initdb" ] || { echo "PostgreSQL is needed (apt-get install postgresql)" >&2; exit 1; }
fi

if [ "$rebuild" = yes ]; then
  echo "building $build ..." >&2
  if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ "$build" = build-bench ]; then
      cmake --preset bench >/dev/null
    else
      cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
  fi
  cmake --build "$build" -j"$cores" --target lapo lapo-board lapo_board_fill >/dev/null
fi
lapo="$root/$build/lapo"
board="$root/$build/lapo-board"
fill="$root/$build/bench/board/lapo_board_fill"

work=$(mktemp -d /tmp/lapo-board-bench.XXXXXX)
chmod 755 "$work"  # PostgreSQL's own user reaches its folder through this one
pids=()
pg_data=""
pg_user=""
stop_pids() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  pids=()
}
as_pg() {
  if [ -n "$pg_user" ]; then runuser -u "$pg_user" -- "$@"; else "$@"; fi
}
cleanup() {
  stop_pids
  if [ -n "$pg_data" ] && [ -f "$pg_data/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" -D "$pg_data" -w -t 60 -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }

# A port of 127.0.0.1 that nothing listens on now (haproxy and PostgreSQL take theirs from it).
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits until `url` answers, for at most 30 s.
wait_for() {
  for _ in $(seq 300); do
    curl -s -o /dev/null "$1" && return 0
    sleep 0.1
  done
  echo "nothing answers at $1" >&2
  exit 1
}

# Starts a board on store $1 at a port of its own (any free one), extra options after; its port
# in $board_port.
start_board() {
  local db=$1 log
  shift
  log="$work/board-${#pids[@]}.log"
  "$board" serve --db "$db" --listen 127.0.0.1:0 --sends-per-minute 0 "$@" >"$log" 2>&1 &
  pids+=($!)
  board_port=""
  for _ in $(seq 300); do
    board_port=$(sed -n 's|^lapo-board: serving on http://127.0.0.1:\([0-9]*\)/$|\1|p' "$log")
    [ -n "$board_port" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$board_port" ] || { echo "lapo-board did not start:" >&2; cat "$log" >&2; exit 1; }
}

# The golden races' ghosts, each from the game on its script in a scratch folder.
echo "the golden ghosts ..." >&2
ghosts=()
for course in 1 2 3; do
  mkdir -p "$work/golden$course"
  (cd "$work/golden$course" &&
    "$lapo" --headless --script "$root/tests/data/golden/course$course.script" --dump-dir . >/dev/null)
  ghosts+=(--ghost "$(ls "$work/golden$course"/lapo.ghosts/slot*-course$course.ghost)")
done

# Ghosts to send: more than the boards can take in the time (every send is a race driven again,
# a few milliseconds of a core), each in no store, each sent once.
sends=$((seconds * 10000))
echo "making $sends ghosts to send ..." >&2
"$fill" "${ghosts[@]}" --entries "$entries" --sends "$work/sends.bin" --sends-count "$sends" \
  >"$work/sends.log" 2>&1 || { cat "$work/sends.log" >&2; exit 1; }

results="$work/results.txt"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$results"
# The table's rows, one a line: store, figure, value, p99, goal, met (ok, MISSED or -), by tabs.

# Fills the store $2 ("sqlite:PATH" or a URL), named $1 in the table, and notes the time.
fill_store() {
  local store=$1 db=$2 started finished
  echo "$store: filling $((3 * entries)) entries ..." >&2
  started=$(now)
  "$fill" --db "$db" "${ghosts[@]}" --entries "$entries" >"$work/fill-$store.txt" 2>"$work/fill-$store.log" ||
    { cat "$work/fill-$store.log" >&2; exit 1; }
  finished=$(now)
  python3 - "$store" "$started" "$finished" "$((3 * entries))" <<'EOF' >>"$results"
import sys
store, started, finished, rows = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
seconds = finished - started
print(f"{store}\tfill, {rows:,} entries\t{seconds:.1f} s ({rows / seconds:,.0f} rows/s)\t-\t-\t-")
EOF
}

# `lapo-board recheck` of store $2, timed, its figure projected to the recheck's goal.
recheck_store() {
  local store=$1 db=$2 started finished
  echo "$store: recheck of every ghost on $cores threads ..." >&2
  started=$(now)
  "$board" recheck --db "$db" --threads "$cores" >"$work/recheck-$store.txt" 2>&1 ||
    { cat "$work/recheck-$store.txt" >&2; exit 1; }
  finished=$(now)
  python3 - "$store" "$started" "$finished" "$work/recheck-$store.txt" "$recheck_goal_seconds" \
    "$recheck_goal_ghosts" "$cores" <<'EOF' >>"$results"
import re, sys
store, started, finished, log, goal, goal_ghosts, cores = sys.argv[1:]
seconds = float(finished) - float(started)
text = open(log).read()
m = re.search(r"(\d+) ghosts driven again, (\d+) hidden", text)
checked, hidden = int(m.group(1)), int(m.group(2))
rate = checked / seconds
projected = int(goal_ghosts) / rate
met = "ok" if projected < float(goal) else "MISSED"
figure = f"{store}\trecheck, {checked:,} ghosts, {cores} threads\t{seconds:.1f} s ({rate:,.0f} ghosts/s)"
if checked == int(goal_ghosts):
    print(f"{figure}\t-\t< {goal} s\t{met}")
else:  # a smaller store: judged by its rate
    print(f"{figure}\t-\t-\t-")
    print(f"{store}\t  at that rate, {int(goal_ghosts):,} ghosts\t{projected:.1f} s\t-\t< {goal} s\t{met}")
print(f"{store}\t  ghosts hidden by the recheck\t{hidden}\t-\t0\t{'ok' if hidden == 0 else 'MISSED'}")
EOF
}

# wrk on script $3 against $2 for the figure $4; its figures into the table.
drive() {
  local store=$1 url=$2 script=$3 figure=$4 out
  out="$work/wrk-$store-$(basename "$script" .lua).txt"
  echo "$store: $figure, ${seconds} s ..." >&2
  LAPO_SENDS="$work/sends.bin" wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --timeout 10s \
    --latency -s "$root/bench/board/$script" "$url" -- "$wrk_threads" >"$out" 2>&1 ||
    { cat "$out" >&2; exit 1; }
  python3 - "$store" "$figure" "$out" "$script" <<'EOF' >>"$results"
import sys
store, figure, out, script = sys.argv[1:]
got = {}
for line in open(out):
    if line.startswith("lapo-bench "):
        _, name, value = line.split()
        got[name] = float(value)
rate = got["created"] / got["seconds"]
answer = "201" if script == "send_ghosts.lua" else "200"
print(f"{store}\t{figure}\t{rate:,.0f} /s\t{got['p99_ms']:.1f} ms\t-\t-")
bad = int(got["other"] + got["socket_errors"])
print(f"{store}\t  answers other than {answer} (and socket errors)\t{bad}\t-\t0\t"
      f"{'ok' if bad == 0 else 'MISSED'}")
if got["ran_out"]:
    print(f"{store}\t  the ghosts to send ran out: sent again\t{int(got['ran_out'])}\t-\t0\tMISSED")
EOF
}

measure() {
  local store=$1 url=$2
  drive "$store" "$url" send_ghosts.lua "sends checked a second"
  drive "$store" "$url" top_tables.lua "top tables read a second"
}

if [[ $stores == *sqlite* ]]; then
  db="sqlite:$work/board.db"
  fill_store sqlite "$db"
  if [ "$recheck" = yes ]; then recheck_store sqlite "$db"; fi
  start_board "$db" --threads "$board_threads"
  url="http://127.0.0.1:$board_port"
  wait_for "$url/api/courses/1/top"
  measure sqlite "$url"
  stop_pids
fi

if [[ $stores == *postgresql* ]]; then
  echo "postgresql: a server of its own ..." >&2
  pg_home="$work/pg"
  mkdir -p "$pg_home"
  chmod 700 "$pg_home"
  if [ "$(id -u)" = 0 ]; then
    # PostgreSQL will not run as root: a user of its own, as the board's tests have.
    pg_user=lapo-pgtest
    id "$pg_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$pg_user"
    chown "$pg_user:" "$pg_home"
  fi
  pg_data="$pg_home/data"
  as_pg "$pg_bin/initdb" -D "$pg_data" -U lapo -A trust -E UTF8 --locale=C >"$work/initdb.log" 2>&1 ||
    { cat "$work/initdb.log" >&2; exit 1; }
  pg_port=$(free_port)
  # The server's own safety as it ships (every commit on the disk); room for three boards'
  # connections and the tables in memory.
  cat >>"$pg_data/postgresql.conf" <<EOF
# the board benchmark's own server
listen_addresses = '127.0.0.1'
port = $pg_port
unix_socket_directories = '$pg_home'
max_connections = 300
shared_buffers = 1GB
max_wal_size = 8GB
EOF
  as_pg "$pg_bin/pg_ctl" -D "$pg_data" -l "$pg_home/server.log" -w -t 60 start >/dev/null ||
    { cat "$pg_home/server.log" >&2; exit 1; }
  "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 \
    -d "host=127.0.0.1 port=$pg_port user=lapo dbname=postgres" -c "CREATE DATABASE board"
  db="postgresql://lapo@127.0.0.1:$pg_port/board"
  fill_store postgresql "$db"
  if [ "$recheck" = yes ]; then recheck_store postgresql "$db"; fi

  backends=""
  for n in 1 2 3; do
    start_board "$db" --behind-proxy --threads "$board_threads"
    backends+="  server board$n 127.0.0.1:$board_port"$'\n'
  done
  proxy_port=$(free_port)
  cat >"$work/haproxy.cfg" <<EOF
global
  maxconn 4096
defaults
  mode http
  option http-keep-alive
  option forwardfor
  timeout connect 5s
  timeout client 60s
  timeout server 60s
frontend board
  bind 127.0.0.1:$proxy_port
  default_backend boards
backend boards
  balance roundrobin
$backends
EOF
  haproxy -f "$work/haproxy.cfg" -db >"$work/haproxy.log" 2>&1 &
  pids+=($!)
  url="http://127.0.0.1:$proxy_port"
  wait_for "$url/api/courses/1/top"
  measure postgresql "$url"
  stop_pids
fi

echo
python3 - "$results" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)" "$cores" <<'EOF'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1])]
head = ["store", "figure", "value", "p99", "goal", ""]
widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
for r in [head] + rows:
    print("  ".join(r[i].ljust(widths[i]) if i != 2 else r[i].rjust(widths[i]) for i in range(5))
          + ("  " + r[5] if r[5] != "-" else ""))
print(f"(load average {sys.argv[2]} at the start, {sys.argv[3]} at the end; {sys.argv[4]} cores)")
sys.exit(1 if any(r[5] == "MISSED" for r in rows) else 0)
EOF
