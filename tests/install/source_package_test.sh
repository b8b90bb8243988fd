#!/usr/bin/env bash
# Builds the Debian source package (debian/) as a distribution would: the source package from a clean
# copy of the tree, then `dpkg-buildpackage -us -uc -b` on it unpacked, twice, in two folders, and checks that both builds give the same .deb byte for
# byte (SOURCE_DATE_EPOCH from debian/changelog, the build path mapped out). lintian --pedantic -I -E on
# the binary package and on the source package: an error or a warning fails, other tags are printed.
# Then plays the unpacked package. The builds skip the package's own unit tests (DEB_BUILD_OPTIONS=nocheck),
# which the release build runs already.
# Usage: source_package_test.sh SOURCE_DIR VERSION      (exit 77: skipped, no dpkg-buildpackage or debhelper)
set -uo pipefail
source=$1 version=$2
command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null ||
  { echo "skip: no dpkg-buildpackage or debhelper (scripts/install-deps)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
. "$(dirname "$0")/play_checks.sh"
unset TENSTACK_DATA_DIR
jobs=${TENSTACK_JOBS:-$(nproc)}
[ "$jobs" -gt 4 ] && jobs=4

# The files git tracks, as a fresh checkout has them (a build folder in the tree is left behind).
clean_copy() {
  mkdir -p "$1"
  if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    git -C "$source" ls-files -z | (cd "$source" && xargs -0 cp --parents -t "$1")
  else
    (cd "$source" && tar --exclude=./build -cf - .) | tar -xf - -C "$1"
  fi
}

# The source package, from a clean copy; each build unpacks it afresh, as a build machine does.
clean_copy "$work/tree/tenstack-$version"
(cd "$work/tree" && dpkg-source -b "tenstack-$version") >"$work/source.log" 2>&1 ||
  { cat "$work/source.log"; echo "FAIL: dpkg-source -b"; exit 1; }
dsc=$work/tree/tenstack_$version.dsc
build() {
  local folder=$1
  mkdir -p "$folder"
  if ! (cd "$folder" && dpkg-source -x "$dsc" tenstack && cd tenstack &&
        DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$folder/build.log" 2>&1; then
    echo "FAIL: dpkg-buildpackage in $folder:"
    tail -n 40 "$folder/build.log"
    exit 1
  fi
}
build "$work/first"
build "$work/second/elsewhere"
deb=$(ls "$work"/first/tenstack_"$version"_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "FAIL: no tenstack_${version}_*.deb"; exit 1; }
echo "package: $(basename "$deb")"
if cmp "$deb" "$work/second/elsewhere/$(basename "$deb")"; then
  echo "ok   two builds give the same .deb"
else
  fail "reproducible" "the two builds differ"
fi

if command -v lintian >/dev/null; then
  for checked in "$dsc" "$work"/first/tenstack_"$version"_*.changes; do
    expect "lintian $(basename "$checked")" 0 "" lintian --pedantic -I -E --fail-on error,warning "$checked"
    grep -hv "^running with root privileges" "$work/run.out" "$work/run.err" | sed 's/^/  lintian: /'
  done
else
  echo "skip lintian: not installed"
fi

dpkg-deb -x "$deb" "$work/root"
font=$work/root/usr/share/games/tenstack/fonts/DejaVuSans-Bold.ttf
[ -L "$font" ] && [ "$(readlink "$font")" = ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] ||
  fail "contents" "the bundled font is not a link to fonts-dejavu-core's"
grep -qF "fonts-dejavu-core" <<<"$(dpkg-deb -f "$deb" Depends)" || fail "control" "Depends lacks fonts-dejavu-core"
plays "unpacked" "$work/root/usr/games/tenstack"
exit $failed
