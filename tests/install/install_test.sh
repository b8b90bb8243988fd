#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays from there: with the source tree out of sight, from
# the Debian games layout, with the content moved away (a message naming every place tried) and pointed
# at by TENSTACK_DATA_DIR. Checks the desktop files with the freedesktop and AppStream validators where
# they are installed, the icon sizes, the man page and --version. Also a build folder's program, whose
# source tree is renamed away.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1 source=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
. "$(dirname "$0")/play_checks.sh"
unset TENSTACK_DATA_DIR
id=org.tenstack.Tenstack
prefix=$work/prefix

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  exit 1
fi

for file in bin/tenstack share/tenstack/theme.json share/tenstack/levels share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg share/man/man6/tenstack.6 \
  share/tenstack/fonts/DejaVuSans-Bold.ttf share/tenstack/fonts/LICENSE; do
  [ -e "$prefix/$file" ] || fail "installed files" "no $file"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$icon" ]; then
    fail "icons" "no ${size}x${size} icon"
  elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
    fail "icons" "the ${size}x${size} icon is $(png_size "$icon")"
  fi
done
[ -e "$prefix/share/games" ] && fail "installed files" "a plain install has the games layout too"
grep -q '^\.SH OPTIONS' "$prefix/share/man/man6/tenstack.6" && grep -qF -- '\-\-check\-levels' "$prefix/share/man/man6/tenstack.6" \
  || fail "man page" "no options section listing --check-levels"
for section in CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qE "^\.SH \"?$section\"?\$" "$prefix/share/man/man6/tenstack.6" || fail "man page" "no $section section"
done
# The values are named as a reader thinks of them (FILE, SECONDS), not as the parser types them.
if grep -nE 'TEXT|INT|FLOAT' "$prefix/share/man/man6/tenstack.6"; then fail "man page" "a parser's type as a value's name"; fi

if command -v desktop-file-validate >/dev/null; then
  expect "desktop entry" 0 "" desktop-file-validate "$prefix/share/applications/$id.desktop"
else
  echo "skip desktop entry: no desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  expect "metainfo" 0 "Validation was successful" appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo" "no release $version"
else
  echo "skip metainfo: no appstreamcli"
fi
expect "version" 0 "tenstack $version" "$prefix/bin/tenstack" --version
[ "$(cat "$work/run.out")" = "tenstack $version" ] || fail "version" "printed \"$(cat "$work/run.out")\""

# Nothing in the installed program names the source tree, and it plays with the tree hidden: under a
# private mount of an empty folder over it where the system allows one (it is not renamed: the build
# and this script live in it).
grep -qF "$source" "$prefix/bin/tenstack" && fail "installed program" "it holds the source tree's path $source"
hide=()
if unshare -rm true 2>/dev/null; then
  hide=(unshare -rm sh -c 'mount -t tmpfs hidden "$0" && exec "$@"' "$source")
  expect "source tree hidden" 2 "No such file" "${hide[@]}" ls "$source/content"
else
  echo "note: no private mounts here; the source tree stays in sight"
fi
plays "installed" "$prefix/bin/tenstack" "${hide[@]}"

# The content moved away: the message names each place; the variable points at it; the games layout.
mv "$prefix/share/tenstack" "$work/moved"
expect "no content" 1 "$prefix/share/tenstack" "$prefix/bin/tenstack" --check-levels
for text in "$prefix/share/games/tenstack" TENSTACK_DATA_DIR; do
  grep -qF -- "$text" "$work/run.err" || fail "no content" "the message does not name $text"
done
plays "TENSTACK_DATA_DIR" "$prefix/bin/tenstack" TENSTACK_DATA_DIR="$work/moved"
expect "TENSTACK_DATA_DIR without content" 1 "'$work/nowhere' (from TENSTACK_DATA_DIR)" \
  env TENSTACK_DATA_DIR="$work/nowhere" "$prefix/bin/tenstack" --check-levels
mkdir -p "$prefix/share/games"
mv "$work/moved" "$prefix/share/games/tenstack"
plays "games layout" "$prefix/bin/tenstack" "${hide[@]}"

# A build folder's program reads the source tree its marker names, and says so when the tree is gone.
mkdir -p "$work/build/src" "$work/tree"
cp "$prefix/bin/tenstack" "$work/build/src/"
cp -r "$source/content" "$work/tree/"
echo "$work/tree" >"$work/build/tenstack-source-tree"
plays "build folder" "$work/build/src/tenstack"
mv "$work/tree" "$work/tree-renamed"
expect "build folder, source tree renamed" 1 "'$work/tree/content' (the source tree named by" \
  "$work/build/src/tenstack" --check-levels

exit $failed
