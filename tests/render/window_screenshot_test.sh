#!/usr/bin/env bash
# Plays the game in a window on a private virtual display for a fixed number of 1/60 s frames, takes a
# screenshot and checks it for real content. Skipped (exit 77) without Xvfb.
# Usage: window_screenshot_test.sh TENSTACK SCREENSHOT_CHECK LEVELS_WITH_ALL_COLOURS OUTPUT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tenstack=$1 check=$2 levels=$3 out=$4
mkdir -p "$out"
rm -f "$out"/*.png

# Portrait by default, on a level whose board shows every disk colour.
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 3 --levels "$levels" --frames 240 --screenshot "$out/portrait.png"
"$check" "$out/portrait.png" --size 540x1170 --disk-colours

# The same frame with the colour symbols switched on: a shape beside every count and on every goal tile.
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 3 --levels "$levels" --frames 240 --set ColourSymbols=1 \
  --screenshot "$out/symbols.png"
"$check" "$out/symbols.png" --size 540x1170 --disk-colours
if cmp -s "$out/portrait.png" "$out/symbols.png"; then
  echo "window_screenshot: the colour symbols changed nothing on the screen" >&2
  exit 1
fi

# Any other window shape: the camera's aspect follows it.
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 1 --screen 900x600 --frames 150 --screenshot "$out/landscape.png"
"$check" "$out/landscape.png" --size 900x600
