#!/usr/bin/env bash
# Checks the world board's Debian package that scripts/package.sh wrote into dist/: what it
# holds, lintian (the game's policy, scripts/lintian-deb.sh); then installs it on this machine,
# verifies its systemd unit, runs the installed server by hand as the unit would (as a user
# without a home, its state directory a scratch one, every system call one the unit's filter
# lets through), asks it for its page, and removes and purges the package again, checking that
# every file it installed is gone. Starts no systemd. Installs the tools it needs with apt-get,
# only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/need-packages.sh lintian man-db dpkg-dev systemd strace curl util-linux

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
dpkg_do() { "${sudo_cmd[@]}" dpkg "$@"; }

service=/lib/systemd/system/lapo-board.service
defaults=/etc/default/lapo-board
state=/var/lib/lapo-board
work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-board-package-check.XXXXXX")
chmod 755 "$work"
installed_here=
server_pid=
made_state=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$installed_here" ]; then
    dpkg_do --purge lapo-board >/dev/null 2>&1 || true
  fi
  if [ -n "$made_state" ]; then
    "${sudo_cmd[@]}" rm -rf "$state"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/server.log" ]; then
    echo "--- the server's output:" >&2
    cat "$work/server.log" >&2
  fi
  exit 1
}
step() { echo "== $*"; }

shopt -s nullglob
debs=(dist/lapo-board_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] ||
  fail "dist/ should hold one lapo-board_*.deb (run scripts/package.sh): ${debs[*]:-none}"
deb=$PWD/${debs[0]}

step "the package $(basename "$deb")"
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
project_version=$(sed -n 's/^project(lapo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = lapo-board ] || fail "the package is not named lapo-board"
[ "$version" = "$project_version" ] ||
  fail "the package is version $version, the project $project_version"
changelog_version=$(dpkg-parsechangelog -l packaging/board/changelog -S Version)
[ "$changelog_version" = "$project_version" ] ||
  fail "packaging/board/changelog is at $changelog_version, the project at $project_version"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "the package is for $arch"
[ "$(basename "$deb")" = "lapo-board_${version}_${arch}.deb" ] ||
  fail "the file is not named lapo-board_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Section)" = net ] || fail "the section is not net"
! dpkg-deb -f "$deb" Description | grep -E '&(apos|quot|amp|lt|gt);' ||
  fail "the description came out escaped as XML"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libsqlite3-0 libpqxx- libcpp-httplib libssl3; do
  [[ $depends == *"$library"* ]] ||
    fail "the dependencies computed from the program lack $library"
done
[[ $depends != *libsdl2* && $depends != *libpng* ]] ||
  fail "the board opens no window and draws no picture file, yet depends on SDL 2 or libpng"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for file in /usr/bin/lapo-board "$service" "$defaults" /usr/share/man/man1/lapo-board.1.gz \
    /usr/share/doc/lapo-board/copyright /usr/share/doc/lapo-board/changelog.gz \
    /usr/share/doc/lapo-board/README.Debian /usr/share/lintian/overrides/lapo-board; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
# The board's package holds none of the game's files, nor the game's package any of its own.
! grep -E '^/usr/games/|/doc/lapo/|/applications/|/icons/' <<<"$contents" ||
  fail "the board's package holds the game's files"
! dpkg-deb -c dist/lapo_*.deb 2>/dev/null | grep -E 'lapo-board' ||
  fail "the game's package holds the board's files"
# Where the program holds the game's glyphs, its copyright file names the fonts' licences, as
# the game's does (the symbols of the build's program, before it is stripped, tell).
program=build-package/lapo-board
if [ -x "$program" ]; then
  symbols=$(nm -C "$program")
  if grep -q 'lapo::kFontTable' <<<"$symbols"; then
    copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/lapo-board/copyright)
    [[ $copyright == *OFL-1.1* && $copyright == *public-domain* ]] ||
      fail "the program holds the game's glyphs, but its copyright file names not their licences"
    echo "the program holds the game's glyphs; its copyright file names their licences"
  else
    echo "the program holds none of the game's glyphs"
  fi
fi
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
[ "$(cat "$work/control/conffiles")" = "$defaults" ] ||
  fail "the conffiles are not just $defaults: $(cat "$work/control/conffiles")"
echo "$(wc -l <<<"$contents") entries"

step "lintian"
bash scripts/lintian-deb.sh "$deb"

step "installing it"
if dpkg-query -W -f='${Status}' lapo-board 2>/dev/null | grep -q "install ok installed"; then
  echo "lapo-board was installed already: it is replaced by this package and purged at the end"
fi
[ -e "$state" ] || made_state=yes
installed_here=yes
dpkg_do -i "$deb" >/dev/null
listed=$(dpkg -L lapo-board)
grep -qx /usr/bin/lapo-board <<<"$listed" || fail "dpkg -L lapo-board names no /usr/bin/lapo-board"
# As Debian's helpers do, the package enables its service (here, where systemd does not run,
# only as a link that systemd will follow when it runs).
[ -L /etc/systemd/system/multi-user.target.wants/lapo-board.service ] ||
  fail "the package did not enable lapo-board.service"
/usr/bin/lapo-board --help >"$work/help.txt" || fail "lapo-board --help ended with status $?"
grep -q serve "$work/help.txt" || fail "lapo-board --help names no serve command"
shown=$(/usr/bin/lapo-board --version)
[ "$shown" = "lapo-board $version" ] ||
  fail "the installed program says '$shown', not 'lapo-board $version'"
echo "lapo-board --help: $(wc -l <"$work/help.txt") lines; --version: $shown"
manual=$(man -w 1 lapo-board) || fail "man finds no manual page lapo-board(1)"
echo "man lapo-board: $manual"

step "the systemd unit"
verified=$(systemd-analyze verify "$service" 2>&1) || fail "systemd-analyze verify: $verified"
[ -z "$verified" ] || fail "systemd-analyze verify: $verified"
echo "systemd-analyze verify: clean"
# The unit as the task asks for it: its own user, its state directory, restarted on a failure,
# and the sandbox; systemd-analyze rates how exposed the service is.
for setting in DynamicUser=yes StateDirectory=lapo-board Restart=on-failure NoNewPrivileges=yes \
    ProtectSystem=strict ProtectHome=yes PrivateTmp=yes "EnvironmentFile=-$defaults"; do
  grep -qx "$setting" "$service" || fail "the unit lacks $setting"
done
systemd-analyze security --offline=true "$service" >"$work/security.txt" 2>&1 || true
exposure=$(grep -oE 'Overall exposure level for .*: [0-9.]+' "$work/security.txt" || true)
[ -n "$exposure" ] ||
  fail "systemd-analyze security gave no rating: $(tail -3 "$work/security.txt")"
echo "$exposure"
awk -v level="${exposure##* }" 'BEGIN { exit !(level <= 2.0) }' ||
  fail "the service is more exposed than 2.0: $(grep -E '^✗' "$work/security.txt")"

step "the server, started as the unit would start it"
# The command of ExecStart, its variables taken from the unit's Environment= lines and then
# from /etc/default/lapo-board as installed, as systemd takes them; ${NAME} is one word and
# $NAME is split at blanks, as systemd does.
declare -A unit_env=()
while IFS= read -r line; do
  read -ra pairs <<<"${line#Environment=}"
  for pair in "${pairs[@]}"; do unit_env[${pair%%=*}]=${pair#*=}; done
done < <(grep '^Environment=' "$service")
while IFS= read -r line; do
  if [[ $line =~ ^([A-Z_]+)=(.*)$ ]]; then
    name=${BASH_REMATCH[1]}
    value=${BASH_REMATCH[2]}
    # systemd takes a value out of its quotes.
    if [[ $value =~ ^\"(.*)\"$ || $value =~ ^\'(.*)\'$ ]]; then value=${BASH_REMATCH[1]}; fi
    unit_env[$name]=$value
  fi
done < <(grep -E '^[A-Z_]+=' "$defaults" || true)
read -ra words <<<"$(sed -n 's/^ExecStart=//p' "$service")"
command=()
for word in "${words[@]}"; do
  if [[ $word =~ ^\$\{([A-Z_]+)\}$ ]]; then
    command+=("${unit_env[${BASH_REMATCH[1]}]-}")
  elif [[ $word =~ ^\$([A-Z_]+)$ ]]; then
    read -ra parts <<<"${unit_env[${BASH_REMATCH[1]}]-}"
    command+=("${parts[@]}")
  else
    command+=("$word")
  fi
done
expected="/usr/bin/lapo-board serve --db sqlite:$state/board.db --listen 127.0.0.1:8090"
[ "${command[*]}" = "$expected" ] || fail "the unit starts '${command[*]}', not '$expected'"
echo "the unit starts: ${command[*]}"

# The same command with the scratch state directory for systemd's, and any free port of
# 127.0.0.1 (the server says which) for 8090, as nobody, whose home does not exist, in the
# state directory with the unit's umask.
home=$(getent passwd nobody | cut -d: -f6)
[ ! -d "$home" ] || fail "nobody has a home here ($home): the run would not show the unit's"
mkdir "$work/state" "$work/trace"
chown nobody "$work/state" "$work/trace"
command=("${command[@]//$state/$work/state}")
command=("${command[@]//127.0.0.1:8090/127.0.0.1:0}")
# Every system call the server makes is recorded, to hold against the unit's filter below.
# shellcheck disable=SC2016 # the inner shell expands its own arguments
runuser -u nobody -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
  sh -c 'umask 0077 && cd "$1" && shift && exec "$@"' sh "$work/state" \
  strace -f -qq -o "$work/trace/calls.txt" "${command[@]}" >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 300); do
  port=$(sed -n 's|.*serving on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/server.log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server ended before it served"
  sleep 0.1
done
[ -n "$port" ] || fail "the server said in 30 s on no port that it serves"
answered=
for _ in $(seq 1 100); do
  if answered=$(curl -sS -m 5 -o "$work/page.html" -w '%{http_code} %{content_type}' \
      "http://127.0.0.1:$port/" 2>/dev/null); then
    break
  fi
  sleep 0.1
done
[[ $answered == "200 text/html"* ]] || fail "GET / answered '$answered', not 200 with text/html"
[ -s "$work/page.html" ] || fail "GET / answered an empty page"
tables=$(curl -sS -m 5 -w ' %{http_code}' "http://127.0.0.1:$port/api/courses/1/top") ||
  fail "GET /api/courses/1/top did not answer"
[[ $tables == *'"entries"'*' 200' ]] || fail "GET /api/courses/1/top answered: $tables"
[ -f "$work/state/board.db" ] || fail "the server kept no board.db in its state directory"
[ "$(stat -c %U "$work/state/board.db")" = nobody ] || fail "board.db is not the server's user's"
mode=$(stat -c %a "$work/state/board.db")
[ "$mode" = 600 ] || fail "board.db has mode $mode, not 600 under the unit's umask"
echo "GET / on port $port: $answered, $(wc -c <"$work/page.html") bytes;" \
  "the board in board.db ($mode)"
# systemctl stop sends SIGTERM: the server ends, with status 0, or Restart=on-failure would
# take the stop for a failure. The server is the process strace started, the first it records.
board_pid=$(awk 'NR == 1 { print $1 }' "$work/trace/calls.txt")
[ "$(cat "/proc/$board_pid/comm" 2>/dev/null)" = lapo-board ] ||
  fail "process $board_pid is no lapo-board"
kill -TERM "$board_pid"
status=0
for _ in $(seq 1 100); do
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$server_pid" 2>/dev/null && fail "the server did not end within 10 s of SIGTERM"
wait "$server_pid" || status=$?
server_pid=
[ $status -eq 0 ] || fail "the server ended with status $status on SIGTERM, not 0"
echo "SIGTERM: ended with status 0"

# The system calls it made against the unit's SystemCallFilter= lines (the first allows, each
# "~" line forbids): one the filter does not let through would kill the service.
expand_calls() {
  local name
  for name in "$@"; do
    if [[ $name == @* ]]; then
      # shellcheck disable=SC2046
      expand_calls $(systemd-analyze syscall-filter "$name" | sed -n 's/^    \([^# ][^ ]*\)$/\1/p')
    else
      echo "$name"
    fi
  done
}
allowed=
forbidden=
while IFS= read -r line; do
  value=${line#SystemCallFilter=}
  if [[ $value == "~"* ]]; then
    # shellcheck disable=SC2086
    forbidden+=$(expand_calls ${value#\~})$'\n'
  else
    # shellcheck disable=SC2086
    allowed+=$(expand_calls $value)$'\n'
  fi
done < <(grep '^SystemCallFilter=' "$service")
[ -n "$allowed" ] || fail "the unit has no SystemCallFilter= to allow calls"
made=$(sed -nE 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/p; s/^[0-9]+ +<\.\.\. ([a-z0-9_]+) resumed>.*/\1/p' \
  "$work/trace/calls.txt" | sort -u)
[ -n "$made" ] || fail "no system call of the server was recorded"
refused=$(comm -23 <(echo "$made") <(comm -23 <(echo "$allowed" | sort -u) \
  <(echo "$forbidden" | sort -u)))
# execve is the start itself, which systemd's filter lets through before the program runs.
refused=$(grep -vx execve <<<"$refused" || true)
[ -z "$refused" ] ||
  fail "the server made system calls the unit's filter forbids: ${refused//$'\n'/ }"
echo "$(wc -l <<<"$made") kinds of system call, every one let through by the unit's filter"

step "removing it"
# A board the service kept, as purging must delete it.
if [ -n "$made_state" ]; then
  mkdir -p "$state"
  touch "$state/board.db"
fi
dpkg_do -r lapo-board >/dev/null
if [ -e /usr/bin/lapo-board ] || [ -e "$service" ]; then
  fail "dpkg -r left the program or its unit"
fi
[ -f "$defaults" ] ||
  fail "dpkg -r removed $defaults, the administrator's, which only purge removes"
dpkg_do --purge lapo-board >/dev/null
installed_here=
if dpkg-query -W -f='${Status}' lapo-board 2>/dev/null | grep -q "installed"; then
  fail "lapo-board is still installed"
fi
left=()
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -d "$path" ]; then
    # A directory (or the link /lib is to usr/lib) may stay where another package owns it or
    # where other files live.
    if dpkg-query -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ]; then
      continue
    fi
    left+=("$path")
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <<<"$listed"
[ ! -L /etc/systemd/system/multi-user.target.wants/lapo-board.service ] ||
  left+=(/etc/systemd/system/multi-user.target.wants/lapo-board.service)
if [ -n "$made_state" ] && [ -e "$state" ]; then
  left+=("$state")
fi
made_state=
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
echo "every file the package installed is gone, its conffile and its board too" \
  "($(wc -l <<<"$listed") paths checked)"

echo "the board's package checks out"
