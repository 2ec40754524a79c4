#!/usr/bin/env bash
# scripts/windows-deps.sh prints the prefix, and only the prefix, on standard
# output, also when it installs packages: its callers capture that line. apt is
# replaced here by a small stand-in (named so) that says what apt says on
# standard output, as on a machine where the packages are still missing; the
# prefix itself must already be built (run.sh calls this after building it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
cat >"$shim/dpkg-query" <<'SHIM'
#!/bin/sh
# stand-in: no package is installed
exit 1
SHIM
cat >"$shim/apt-get" <<'SHIM'
#!/bin/sh
# stand-in for apt-get: talks on standard output as the real one does
echo "Reading package lists... Done"
echo "Setting up wine64 (8.0~repack-4) ..."
touch "$(dirname "$0")/apt-ran"
SHIM
printf '#!/bin/sh\nexec "$@"\n' >"$shim/sudo"
chmod +x "$shim"/*
rc=0
out=$(PATH="$shim:$PATH" bash "$root/scripts/windows-deps.sh" 2>"$shim/stderr") || rc=$?
[ $rc -eq 0 ] || { tail -n 20 "$shim/stderr" >&2; echo "FAIL: windows-deps.sh exited $rc" >&2; exit 1; }
[ -f "$shim/apt-ran" ] || { echo "FAIL: windows-deps.sh did not try to install the missing packages" >&2; exit 1; }
if [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ] || [ ! -f "$out/.complete" ]; then
  echo "FAIL: windows-deps.sh's standard output is not just the prefix:" >&2
  printf '%s\n' "$out" | head -n 5 >&2
  exit 1
fi
echo "windows-deps: standard output is the prefix alone, also while installing"
