#!/usr/bin/env bash
# Plays a script in the window on a private virtual display: a throw that wins a level, then one that
# loses the next, with screenshots taken by the script itself. Checks the pictures for real content
# (the board after a throw, the win and the fail panel over it) and that the run ended as a normal one.
# Skipped (exit 77) without Xvfb.
# Usage: window_script_test.sh TENSTACK SCREENSHOT_CHECK ONE_THROW_LEVELS OUTPUT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tenstack=$1 check=$2 levels=$3 out=$4
mkdir -p "$out"
rm -f "$out"/*.png "$out"/state.json
cd "$out"

status=0
"$here/with_xvfb.sh" "$tenstack" --save :memory: --seed 1 --set TUTORIAL1=1 --levels "$levels" \
  --script "$here/win_then_loss.script" --dump-state state.json || status=$?
if [ "$status" -eq 77 ]; then exit 77; fi
if [ "$status" -ne 0 ]; then echo "the scripted run ended with exit status $status"; exit 1; fi
for picture in start thrown win lost_throw fail; do
  if [ ! -s "$picture.png" ]; then echo "the script's screenshot $picture.png was not written"; exit 1; fi
done
# The script ran to its end in the window: the second level lost, its finish shown.
grep -q '"gameState": "Finish"' state.json || { echo "the run did not end on a finished level"; exit 1; }

size=540x1170
failed=0
"$check" thrown.png --size $size --moved-since start.png || failed=1
"$check" lost_throw.png --size $size || failed=1
"$check" win.png --size $size --panel-since thrown.png --panel win || failed=1
"$check" fail.png --size $size --panel-since lost_throw.png --panel fail || failed=1
exit $failed
