#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests expect: a private prefix in the
# build tree, the Chinese locale (ANSI code page 936) and no Wine debug output.
set -eu
: "${WINEPREFIX:=${PD_WINE_BUILD_DIR:-$PWD}/wineprefix}"
export WINEPREFIX
export LC_ALL=zh_CN.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
