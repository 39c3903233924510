#!/usr/bin/env bash
# Names typed into the window right after the slot's digit, while every core of the machine is
# kept busy (stress-ng, for a bounded time): each character is kept, ASCII and Japanese alike,
# and each name is listed and kept in lapo.dat exactly as the headless runner registers it.
set -euo pipefail
lapo=$1
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xmodmap python3 import compare stress-ng iconv

# Slot and name; the name typed at once after the digit, a key each 40 ms.
names=("2:山Ab" "3:Alice" "4:花子 ｷｬﾛﾙ" "5:A山b")

start_xvfb
mkdir -p "$e2e_work/reference"
{
  echo dump:select
  for entry in "${names[@]}"; do
    printf 'key:0\ndump:register_%s\nkey:%s\nline:%s\ndump:listed_%s\n' \
      "${entry%%:*}" "${entry%%:*}" "${entry#*:}" "${entry%%:*}"
  done
  echo key:q
} >"$e2e_work/reference/input.script"
(cd "$e2e_work/reference" && "$lapo" --headless --script input.script --dump-dir .) ||
  fail "the headless reference run failed"

# xdotool types a character that no key has by binding it to a spare key for that one press and
# unbinding it after, which a client slowed by the load may read only once unbound: each
# character of the names gets a spare key of its own before the typing begins.
bind_characters() {
  local spare codes i
  mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 { print $2 }')
  mapfile -t codes < <(python3 -c 'import sys
print("\n".join(sorted({"U%04X" % ord(c) for c in sys.argv[1] if ord(c) > 127})))' "$*")
  [ "${#spare[@]}" -ge "${#codes[@]}" ] || fail "too few spare keys for ${#codes[@]} characters"
  for i in "${!codes[@]}"; do
    xmodmap -e "keycode ${spare[$i]} = ${codes[$i]}"
  done
}
bind_characters "${names[@]}"

open_window play --scale 1
wait_for_screen select 60
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"

# The load: a busy worker on every core, ended by the cleanup if the test ends first.
stress-ng --cpu "$(nproc)" --timeout 120s --quiet &
e2e_pids+=($!)

started=$SECONDS
for entry in "${names[@]}"; do
  slot=${entry%%:*}
  name=${entry#*:}
  timeout 10 xdotool key --delay 120 0
  wait_for_screen "register_$slot" 60 "slot $slot"
  timeout 20 xdotool key --delay 0 "$slot" type --delay 40 "$name"
  timeout 10 xdotool key --delay 120 Return
  wait_for_screen "listed_$slot" 60 "the name \"$name\" in slot $slot"
done
echo "typed ${#names[@]} names under load in $((SECONDS - started)) s"

timeout 10 xdotool key --delay 120 q
await_exit "$game" 30
[ "$status" -eq 0 ] || fail "exit status $status; stderr: $(cat "$e2e_work/play/stderr.txt")"
for entry in "${names[@]}"; do
  slot=${entry%%:*}
  kept=$(dd if="$e2e_work/play/lapo.dat" bs=1 skip=$(((slot - 1) * 128)) count=20 2>/dev/null |
    iconv -f CP932 -t UTF-8 | sed 's/ *$//')
  [ "$kept" = "${entry#*:}" ] || fail "slot $slot holds \"$kept\", not \"${entry#*:}\""
done
cmp -s "$e2e_work/play/lapo.dat" "$e2e_work/reference/lapo.dat" ||
  fail "the window's records file differs from the headless runner's"
echo "PASS"
