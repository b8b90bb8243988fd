#!/usr/bin/env bash
# Plays the game in a window on a private virtual display for a fixed number of 1/60 s frames, takes a
# screenshot and checks it for real content. Skipped (exit 77) without Xvfb.
# Usage: window_screenshot_test.sh TENSTACK SCREENSHOT_CHECK LEVELS_WITH_ALL_COLOURS OUTPUT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tenstack=$1 check=$2 levels=$3 out=$4
mkdir -p "$out"
rm -f "$out"/*.png

# A portrait phone, on a level whose board shows every disk colour.
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 3 --levels "$levels" --screen 540x1170 --frames 240 \
  --screenshot "$out/portrait.png"
"$check" "$out/portrait.png" --size 540x1170 --disk-colours

# The same frame with the colour symbols switched on: a shape beside every count and on every goal tile.
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 3 --levels "$levels" --screen 540x1170 --frames 240 --set ColourSymbols=1 \
  --screenshot "$out/symbols.png"
"$check" "$out/symbols.png" --size 540x1170 --disk-colours
if cmp -s "$out/portrait.png" "$out/symbols.png"; then
  echo "window_screenshot: the colour symbols changed nothing on the screen" >&2
  exit 1
fi

# Any other window shape: the camera's aspect follows it.
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 1 --screen 900x600 --frames 150 --screenshot "$out/landscape.png"
"$check" "$out/landscape.png" --size 900x600

# The player's window (no size given): the first time a 9:16 portrait of 85 % of the work area's height
# (a virtual display of 800 x 1000 has no panels: the whole of it), then as large as it was when it was
# last closed.
save="$out/window_save.db"
rm -f "$save"*
XVFB_SCREEN=800x1000 "$here/with_xvfb.sh" "$tenstack" --save "$save" --seed 1 --frames 40 --screenshot "$out/fitted.png"
"$check" "$out/fitted.png" --size 478x850
XVFB_SCREEN=800x1000 "$here/with_xvfb.sh" "$tenstack" --save "$save" --seed 1 --frames 40 \
  --set WindowWidth=720 --set WindowHeight=450 --screenshot "$out/restored.png"
"$check" "$out/restored.png" --size 720x450
XVFB_SCREEN=800x1000 "$here/with_xvfb.sh" "$tenstack" --save "$save" --seed 1 --frames 40 --screenshot "$out/remembered.png"
"$check" "$out/remembered.png" --size 720x450
rm -f "$save"*

# A screenshot that cannot be written, by --screenshot or by a script's line, ends the run with one line
# and exit 1 (the PNG encoder's own file writing used to report a full disk as a success).
set +e
err=$("$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 1 --frames 5 --screenshot /dev/full 2>&1 >/dev/null)
status=$?
printf 'wait 0.05\nscreenshot /dev/full\nwait 1\n' >"$out/full.script"
script_err=$("$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 1 --script "$out/full.script" 2>&1 >/dev/null)
script_status=$?
set -e
if [ "$status" -ne 1 ] || [ "$err" != "tenstack: --screenshot: cannot write /dev/full (No space left on device)" ]; then
  echo "window_screenshot: --screenshot /dev/full gave exit $status and: $err" >&2
  exit 1
fi
if [ "$script_status" -ne 1 ] ||
  [ "$script_err" != "tenstack: $out/full.script:2: screenshot /dev/full: cannot write /dev/full (No space left on device)" ]; then
  echo "window_screenshot: a script's screenshot onto /dev/full gave exit $script_status and: $script_err" >&2
  exit 1
fi
