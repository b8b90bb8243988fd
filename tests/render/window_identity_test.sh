#!/usr/bin/env bash
# The window as a desktop matches it to its launcher: its WM_CLASS is the desktop entry's StartupWMClass
# (both parts), and it carries the icon (_NET_WM_ICON) in several sizes.
# Usage: window_identity_test.sh TENSTACK DESKTOP_ENTRY      (exit 77: skipped, no Xvfb or no xprop)
set -uo pipefail
tenstack=$1 entry=$2
here="$(cd "$(dirname "$0")" && pwd)"
command -v xprop >/dev/null && command -v xdotool >/dev/null || { echo "skip: no xprop or xdotool (x11-utils, xdotool)"; exit 77; }

if [ -z "${TENSTACK_IDENTITY_INSIDE:-}" ]; then
  TENSTACK_IDENTITY_INSIDE=1 exec "$here/with_xvfb.sh" "$0" "$@"
fi
work=$(mktemp -d)
"$tenstack" --save :memory: --seconds 30 --screenshot "$work/shot.png" >"$work/out" 2>&1 &
game=$!
trap 'kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Tenstack$' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window named Tenstack appeared"; cat "$work/out"; exit 1; }
failed=0
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
class=$(xprop -id "$window" WM_CLASS)
echo "$class (StartupWMClass=$wanted)"
[ "$class" = "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ] || { echo "FAIL: WM_CLASS is not the desktop entry's"; failed=1; }
# The icon is set once the window has its context, a moment after the window is there.
sizes=""
for _ in $(seq 100); do
  sizes=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [ -n "$sizes" ] && break
  sleep 0.1
done
echo "icons: $sizes"
for size in "16 x 16" "48 x 48" "128 x 128"; do
  grep -qF "Icon ($size)" <<<"$sizes" || { echo "FAIL: no $size icon on the window"; failed=1; }
done
exit $failed
