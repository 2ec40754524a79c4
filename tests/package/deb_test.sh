#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build, free of
# lintian errors, unpacked into a fresh root (dpkg -x), and its programs run from
# there: --help, and a short capture on the installed data.
# Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/saltglass_*_amd64.deb)
dpkg-deb --field "$deb" Depends | grep -q "libsdl2" || { echo "deb: no computed dependencies"; exit 1; }
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; echo "deb: lintian found errors"; exit 1; }
fi
dpkg -x "$deb" "$work/root"
for file in usr/bin/saltglass usr/bin/saltglass-capture usr/share/saltglass/data/music.xm \
            usr/share/applications/saltglass.desktop usr/share/icons/hicolor/64x64/apps/saltglass.png \
            usr/share/doc/saltglass/copyright; do
  [ -e "$work/root/$file" ] || { echo "deb: no $file in the package"; exit 1; }
done
if dpkg -c "$deb" | grep -q "include/olvaren"; then echo "deb: the SDK is in the demo's package"; exit 1; fi
"$work/root/usr/bin/saltglass" --help | grep -q "^usage: saltglass " || { echo "deb: saltglass --help"; exit 1; }
# From an empty folder: the program finds its data beside its bin/.
mkdir "$work/here" && cd "$work/here"
"$work/root/usr/bin/saltglass-capture" --size 160x90 --fps 10 --from 150 --to 150.5 --frames frames
[ "$(ls frames | wc -l)" = 5 ] || { echo "deb: the capture wrote $(ls frames | wc -l) frames"; exit 1; }
echo "deb: $(basename "$deb") unpacked and run"
