#!/usr/bin/env bash
# Without a display the game says so in one line and goes on without a window: plain play becomes the
# terminal game; a recording, a script or the bot runs headless; a script's screenshot cannot be taken.
# Usage: no_display_test.sh TENSTACK
set -uo pipefail
tenstack=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'until input\nthrow 2\n' >"$work/turn.txt"
printf 'until input\nscreenshot %s/never.png\n' "$work" >"$work/photo.txt"
failed=0

# case_ NAME STATUS ONE_LINE_SAYS OUTPUT_HOLDS TYPED ARGS...: runs without a display, with TYPED on
# standard input; checks the exit status, that standard error starts with the one line ending in
# ONE_LINE_SAYS (and, after a normal end, holds nothing else), and that the output holds OUTPUT_HOLDS.
case_() {
  local name=$1 status=$2 says=$3 holds=$4 typed=$5
  shift 5
  local got=0
  printf '%s' "$typed" | env -u DISPLAY -u WAYLAND_DISPLAY "$tenstack" --save :memory: "$@" \
    >"$work/out" 2>"$work/err" || got=$?
  local problem=""
  if [ "$got" -ne "$status" ]; then
    problem="exit status $got, expected $status"
  elif ! head -n1 "$work/err" | grep -q "^tenstack: no window (.*); $says"; then
    problem="expected a first line about the missing display ending \"$says\""
  elif [ "$status" -eq 0 ] && [ "$(wc -l <"$work/err")" -ne 1 ]; then
    problem="expected that one line alone"
  elif ! grep -qF -- "$holds" "$work/out" "$work/err"; then
    problem="expected \"$holds\" in the output"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem; standard error:"
    cat "$work/err"
    echo "standard output:"
    head -c 600 "$work/out"
    failed=1
  else
    echo "ok   $name: $(head -n1 "$work/err")"
  fi
}

case_ "plain play is the terminal game" 0 "playing in the terminal" "lane 0-4 (m levels, q quits)> " $'q\n'
case_ "a recording runs headless" 0 "running headless" '"frame":5' "" --frames 5
case_ "a script runs headless" 0 "running headless" "" "" --script "$work/turn.txt" --set TUTORIAL1=1
case_ "a script's screenshot needs a window" 1 "running headless" "screenshot needs a window" "" \
  --script "$work/photo.txt"
[ ! -e "$work/never.png" ] || { echo "FAIL: a screenshot was written without a window"; failed=1; }
exit $failed
