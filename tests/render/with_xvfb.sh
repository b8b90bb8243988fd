#!/usr/bin/env bash
# Runs a command on a private virtual X display of its own, so that window tests need no screen and do
# not disturb each other when run in parallel. Exits 77 (CTest's skip code) when Xvfb is not installed.
# Usage: with_xvfb.sh COMMAND [ARGS...]   (XVFB_SCREEN=WIDTHxHEIGHT sizes the display, 1280x2400 by default)
set -euo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed (scripts/install-deps installs it)"
  exit 77
fi

displayfile=$(mktemp)
# The server picks a free display number itself and writes it to fd 3: no race between parallel tests.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x2400}x24" -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start"
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$displayfile" ]; then
  echo "Xvfb gave no display within ten seconds"
  exit 1
fi

DISPLAY=":$(head -n1 "$displayfile")" "$@"
