#!/usr/bin/env bash
# The include check itself: it passes on the tree, and fails on a copy with an include planted
# that runs up a layer (the machine reaching for the game flow, the game flow for a program or
# the window, the window reaching for the browser), a forward declaration of a type a layer
# above defines, or a stray SDL or emscripten header, naming the file and the line.
set -euo pipefail
source_root=$1
checker="$source_root/tools/check_layers/check_layers.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$checker" "$source_root"

plant() {  # FILE LINE: a copy of the tree with LINE added at the end of FILE
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$source_root/cmake" "$source_root/src" "$work/tree/"
  echo "$2" >>"$work/tree/$1"
}

expect_fault() {  # FILE LINE WANTED
  plant "$1" "$2"
  local lines
  lines=$(wc -l <"$work/tree/$1")
  if output=$(python3 "$checker" "$work/tree"); then
    echo "the check passed with $2 planted in $1" >&2
    exit 1
  fi
  grep -qF "$1:$lines: $3" <<<"$output" || {
    echo "the check did not name $1:$lines with '$3':" >&2
    echo "$output" >&2
    exit 1
  }
}

expect_fault src/machine/clock.h '#include "app/game_flow.h"' \
  "machine includes app/game_flow.h, but the layer machine may not use app"
expect_fault src/game/game.h '#include "roster/records_file.h"' \
  "game includes roster/records_file.h, but the layer game may not use roster"
expect_fault src/game/game.h 'class GhostStore;' \
  "game declares GhostStore, which the layer roster defines and game may not use"
expect_fault src/machine/host.h 'struct Game;' \
  "machine declares Game, which the layer game defines and machine may not use"
expect_fault src/race/courses.cpp '#include <SDL.h>' "race includes <SDL.h>, which only sdl may include"
expect_fault src/app/run_game.cpp '#include <emscripten/html5.h>' \
  "app includes <emscripten/html5.h>, which only web may include"
expect_fault src/app/game_flow.cpp '#include "programs/options.h"' \
  "app includes programs/options.h, but the layer app may not use programs"
expect_fault src/app/run_game.cpp '#include "sdl/sdl_host.h"' \
  "app includes sdl/sdl_host.h, but the layer app may not use sdl"
expect_fault src/sdl/sdl_host.cpp '#include "web/web_host.h"' \
  "sdl includes web/web_host.h, but the layer sdl may not use web"
echo "planted upward includes and declarations are found"
