#!/usr/bin/env bash
# Runs a command with Wine on a screen of another resolution, and optionally with a
# taskbar: with-dpi.sh DPI [--workarea X,Y,W,H] [--register DLL]... COMMAND [ARG]...
#
# Wine reads the resolution (LogPixels) when its server starts, so the command gets a
# prefix of its own: a copy of the build's booted prefix (PD_WINE_BUILD_DIR/wineprefix,
# or PD_DPI_BASE_PREFIX) with LogPixels set, served by a Wine server of its own, on an
# X display of its own (whose root window's _NET_WORKAREA, the taskbar's gap, is set
# with --workarea). So it runs beside the rest of the suite without touching its
# prefix, server, cursor or foreground. PD_DPI_DISPLAY=keep keeps the caller's display
# instead, for a person to watch. Each --register DLL is registered with
# regsvr32 in the copy. The command sees WINEPREFIX, DISPLAY, PD_DPI and
# PD_DPI_REGISTER (the DLLs, colon-separated); everything is removed when it ends, and
# its exit status is returned.
set -euo pipefail
dpi=${1:?"usage: with-dpi.sh DPI [--workarea X,Y,W,H] [--register DLL]... COMMAND..."}
shift
workarea=
dlls=()
while [ $# -gt 0 ]; do
  case "$1" in
    --workarea) workarea=$2; shift 2 ;;
    --register) dlls+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-dpi.sh: no command" >&2; exit 2; }
case "$dpi" in *[!0-9]* | '') echo "with-dpi.sh: DPI must be a number" >&2; exit 2 ;; esac
base=${PD_DPI_BASE_PREFIX:-${PD_WINE_BUILD_DIR:?"set PD_WINE_BUILD_DIR (tools/wine-tests.sh does)"}/wineprefix}
[ -f "$base/system.reg" ] || { echo "with-dpi.sh: $base is not a booted Wine prefix" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/pd-dpi$dpi.XXXXXX")
xvfb=
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The copy: Windows' files are only read, so they are linked; the registry is copied.
mkdir "$work/prefix"
cp -a "$base/dosdevices" "$work/prefix/"
cp -al "$base/drive_c" "$work/prefix/drive_c"
cp -a "$base"/*.reg "$work/prefix/"
[ -f "$base/.update-timestamp" ] && cp -a "$base/.update-timestamp" "$work/prefix/"
# A file Wine writes in place must not be one the base prefix shares.
find "$work/prefix/drive_c" -type f \( -name '*.ini' -o -path '*/users/*' \) -exec sh -c \
  'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' sh {} +

if [ "${PD_DPI_DISPLAY:-}" = keep ] && [ -n "${DISPLAY:-}" ]; then
  : # a person's screen: the windows show there
else
  # -noreset: the root window keeps its work area when the last client leaves.
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 2560x1600x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  until [ -s "$work/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "with-dpi.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
if [ -n "$workarea" ]; then
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "${workarea//,/, }"
fi

export WINEPREFIX="$work/prefix" PD_DPI="$dpi" LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all
# What a nested run (a reference drawing at 96 dpi) registers again.
PD_DPI_REGISTER=$(IFS=:; echo "${dlls[*]:-}")
export PD_DPI_REGISTER
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
  /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# A fresh server reads the resolution; the first one saves the registry as it ends.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
# Wine's background services start now, detached from the command's output pipes.
wine cmd /c exit >/dev/null 2>&1 </dev/null
for dll in "${dlls[@]}"; do
  wine regsvr32 /s "$(winepath -w "$dll")" </dev/null
done
status=0
"$@" || status=$?
exit "$status"
