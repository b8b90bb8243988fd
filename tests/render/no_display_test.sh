#!/usr/bin/env bash
# Without a display the game says so in one line and plays headless instead.
# Usage: no_display_test.sh TENSTACK
set -euo pipefail
err=$(mktemp) out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$1" --save :memory: --frames 5 >"$out" 2>"$err" || status=$?
if [ "$status" -ne 0 ]; then echo "exit status $status"; cat "$err"; exit 1; fi
if [ "$(wc -l <"$err")" -ne 1 ] || ! grep -q "no window" "$err"; then echo "expected one line about the missing display, got:"; cat "$err"; exit 1; fi
if ! grep -q '"frame":5' "$out"; then echo "expected the headless run's state, got:"; cat "$out"; exit 1; fi
echo "ok: $(cat "$err")"
