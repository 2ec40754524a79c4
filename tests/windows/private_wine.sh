# Sourced by the Wine tests: a private Wine in $1 (its prefix, its noise off, no
# Mono or Gecko asked for), made and its server kept running between the runs
# that follow (so each starts in under a second). The server must not hold the
# caller's output open. The caller stops it (wineserver -k) and removes $1.
start_private_wine() {
  export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >"$1/wineboot.log" 2>&1 || { cat "$1/wineboot.log"; echo "FAIL: wineboot"; exit 1; }
  wineserver -p </dev/null >/dev/null 2>&1
}
