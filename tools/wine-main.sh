#!/usr/bin/env bash
# Runs the product under Wine against the stand-in (PARCELDESK_SERVICE is set by
# with-stand-in.sh): for now the request helpers fetch a page from it.
set -euo pipefail
build=$(cd "$1" && pwd)
export WINEPREFIX="$build/wineprefix" LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
wine "$build/common/net/win/bench_http_wait.exe" 20
