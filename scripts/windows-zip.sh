#!/usr/bin/env bash
# Makes the Windows release zip from a Windows build:
#   bash scripts/windows-zip.sh WINDOWS_BUILD DATA_DIR DEPS_PREFIX OUT_DIR VERSION
# saltglass-VERSION-windows-x86_64.zip holds one folder of that name: both
# programs stripped, the demo's data, README.txt and the licences of every
# library linked in (from DEPS_PREFIX/licenses, as scripts/windows-deps.sh
# leaves them). Prints the zip's path.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: windows-zip.sh WINDOWS_BUILD DATA_DIR DEPS_PREFIX OUT_DIR VERSION" >&2; exit 2; }
build=$1 data=$2 deps=$3 out=$4 version=$5
root=$(cd "$(dirname "$0")/.." && pwd)
name=saltglass-$version-windows-x86_64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/$name
mkdir -p "$dir/data" "$dir/licenses"
for program in saltglass saltglass-capture; do
  x86_64-w64-mingw32-strip -o "$dir/$program.exe" "$build/$program.exe"
done
# The data as files (the build folder may hold links).
for f in "$data"/*; do [ -f "$f" ] && cp -L "$f" "$dir/data/"; done
# Every library linked in (googletest only builds the tests).
for lib in "$deps/licenses"/*; do
  [ "$(basename "$lib")" = googletest ] || cp -r "$lib" "$dir/licenses/"
done
cp "$deps/SOURCES.txt" "$dir/licenses/SOURCES.txt"
mkdir -p "$dir/licenses/saltglass"
cp "$root/packaging/copyright" "$dir/licenses/saltglass/copyright"
# Notepad wants CRLF.
sed 's/$/\r/' "$root/packaging/windows-readme.txt" | sed "s/@VERSION@/$version/g" >"$dir/README.txt"
for f in "$dir/licenses"/*/*; do
  case "$f" in *.txt) ;; *) mv "$f" "$f.txt" ;; esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/$name.zip"
# The same inputs make the same zip: fixed times, sorted names, no extra fields.
find "$dir" -exec touch -h -d @0 {} +
(cd "$stage" && find "$name" -print | LC_ALL=C sort | zip -q -X -D "$out/$name.zip" -@)
echo "$out/$name.zip"
