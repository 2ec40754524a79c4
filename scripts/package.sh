#!/usr/bin/env bash
# Makes both release packages into dist/:
# - saltglass_<version>_amd64.deb (the programs, data, icon and desktop entry;
#   its dependencies computed from the programs), checked with lintian;
# - saltglass-<version>-windows-x86_64.zip (both programs for 64-bit Windows,
#   stripped, the data, README.txt and the libraries' licences).
# Installs what is missing and builds first (the Windows libraries once, into a
# cache outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh
mkdir -p dist
(cd build && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
for deb in dist/*.deb; do
  # Errors fail the package; warnings are printed.
  lintian --no-tag-display-limit "$deb" || { echo "package: lintian found errors in $deb" >&2; exit 1; }
  echo "package: $deb"
done
bash scripts/windows-build.sh build-windows >/dev/null
version=$(sed -n 's/^project(Saltglass VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
echo "package: $(bash scripts/windows-zip.sh build-windows build/data "$(bash scripts/windows-deps.sh)" dist "$version")"
