#!/usr/bin/env bash
# Makes the release package into dist/: saltglass_<version>_amd64.deb (the
# programs, data, icon and desktop entry; its dependencies computed from the
# programs), checked with lintian. Installs what is missing and builds first.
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
