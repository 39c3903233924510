#!/usr/bin/env bash
# What the desktop knows the window by, under Xvfb: its class is the desktop entry's
# StartupWMClass, which lets a dock group the window with its menu entry, and its icon is the
# car of the desktop icon, pixel for pixel.
set -euo pipefail
lapo=$1
icon=$2  # the desktop icon of the size the window carries
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xprop convert

entry=$(ls "$(cd "$(dirname "$0")/../.." && pwd)"/data/*.desktop | head -n 1)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "the desktop entry names no StartupWMClass"

start_xvfb
open_window identity --scale 1

[ "$(xprop -id "$window" WM_CLASS)" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ] ||
  fail "the window's class is $(xprop -id "$window" WM_CLASS), not $wm_class"

# The window's icon as numbers (width, height, then 0xAARRGGBB words), and the desktop icon's.
xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
  sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n' >"$e2e_work/window_icon.txt"
{
  convert "$icon" -format '%w\n%h\n' info:
  convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }'
} >"$e2e_work/desktop_icon.txt"
[ "$(wc -l <"$e2e_work/desktop_icon.txt")" -gt 2 ] || fail "the desktop icon $icon cannot be read"
grep -q '[1-9]' <(tail -n +3 "$e2e_work/desktop_icon.txt") || fail "the desktop icon is empty"
cmp -s "$e2e_work/window_icon.txt" "$e2e_work/desktop_icon.txt" ||
  fail "the window's icon ($(head -n 2 "$e2e_work/window_icon.txt" | paste -sd x)) is not the desktop icon"

close_window
echo "PASS"
