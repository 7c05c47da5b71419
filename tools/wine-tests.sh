#!/usr/bin/env bash
# Runs a Windows build's CTest suite under Wine (call it inside xvfb-run): one private
# prefix per build tree, created once, and one Wine server kept up for the whole run.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wineprefix"
export PD_WINE_BUILD_DIR="$build"
export LC_ALL=zh_CN.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix (takes a while the first time)"
  wineboot --init >/dev/null 2>&1
  wineserver -w  # let the set-up's server finish before starting the persistent one
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start Wine's background services now, detached from CTest's output pipes: started by
# the first test they would inherit its pipes and CTest would wait for them forever.
wine cmd /c exit >/dev/null 2>&1 </dev/null
ctest --test-dir "$build" --output-on-failure "$@"
