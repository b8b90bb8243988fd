#!/usr/bin/env bash
# Makes the quick Debian package from the build (cpack -G DEB; debian/ is the source package, checked by
# source_package_test.sh), checks its control fields and layout, runs
# lintian where it is installed, and plays from the unpacked tree. As root, also installs it with apt-get,
# plays it from / and removes it again, unless a tenstack package is installed already.
# Usage: package_test.sh BUILD_DIR VERSION      (exit 77: skipped, no dpkg here)
set -uo pipefail
build=$1 version=$2
command -v dpkg-deb >/dev/null || { echo "skip: no dpkg-deb"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
. "$(dirname "$0")/play_checks.sh"
unset TENSTACK_DATA_DIR

if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/package/tenstack_"$version"_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "FAIL: no tenstack_${version}_*.deb; cpack said:"; cat "$work/cpack.log"; exit 1; }
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "control" "Section $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
# The bundled font is a link to fonts-dejavu-core's file; the libraries come from dpkg-shlibdeps, with
# their lowest versions.
for needed in "fonts-dejavu-core" "libc6 (>= " "libsqlite3-0 (>= " "libstdc++6 (>= "; do
  grep -qF -- "$needed" <<<"$depends" || fail "control" "Depends lacks $needed"
done
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
for file in ./usr/games/tenstack ./usr/share/games/tenstack/theme.json ./usr/share/man/man6/tenstack.6.gz \
  ./usr/share/doc/tenstack/copyright ./usr/share/doc/tenstack/changelog.gz \
  ./usr/share/applications/org.tenstack.Tenstack.desktop; do
  grep -qxF "$file" "$work/contents" || fail "contents" "no $file"
done
if grep -E '^\./usr/(bin|share/tenstack)/' "$work/contents"; then fail "contents" "files of the plain layout"; fi
dpkg-deb -c "$deb" >"$work/listing"
grep -qF -- "./usr/share/games/tenstack/fonts/DejaVuSans-Bold.ttf -> ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf" "$work/listing" ||
  fail "contents" "the bundled font is not a link to fonts-dejavu-core's"
if grep -qxF "./usr/share/games/tenstack/fonts/LICENSE" "$work/contents"; then fail "contents" "a copy of the font's licence"; fi

if command -v lintian >/dev/null; then
  # Errors and warnings fail; the informational tags are printed.
  expect "lintian" 0 "" lintian --fail-on error,warning --display-info "$deb"
  grep -hv "^running with root privileges" "$work/run.out" "$work/run.err" | sed 's/^/  lintian: /'
else
  echo "skip lintian: not installed"
fi

dpkg-deb -x "$deb" "$work/root"
plays "unpacked" "$work/root/usr/games/tenstack"
expect "unpacked: its own content" 0 "$work/root/usr/share/games/tenstack/levels:" "$work/root/usr/games/tenstack" --check-levels

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "skip installing: not root"
elif dpkg-query -W -f='${Status}' tenstack 2>/dev/null | grep -q "installed"; then
  echo "skip installing: a tenstack package is installed already, left alone"
else
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=120)
  cp "$deb" "$work/"
  expect "apt-get install" 0 "" env -C "$work" "${apt[@]}" install "./$(basename "$deb")"
  plays "installed" /usr/games/tenstack
  expect "installed: its content" 0 "/usr/share/games/tenstack/levels:" env -C / /usr/games/tenstack --check-levels
  expect "apt-get remove" 0 "" "${apt[@]}" purge tenstack
  for left in /usr/games/tenstack /usr/share/games/tenstack /usr/share/doc/tenstack; do
    [ -e "$left" ] && fail "removed" "$left is still there"
  done
  dpkg-query -W -f='${Status}' tenstack 2>/dev/null | grep -q "installed" && fail "removed" "dpkg still lists tenstack"
fi

exit $failed
