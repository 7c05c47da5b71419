#!/usr/bin/env bash
# Runs WebDesk under Wine in the workbench, signed in as the account "shop:clerk", its
# address pointed at the service stand-in (PARCELDESK_SERVICE, set by with-stand-in.sh).
# With PD_TOUR=1 it takes a scripted tour and leaves screenshots, the form's final
# state and timings in <build>/tour-webdesk/; otherwise the window stays open.
set -euo pipefail
build=$(cd "$1" && pwd)
export WINEPREFIX="$build/wineprefix" LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; }
wine regsvr32 /s "$(winepath -w "$build/webdesk/app/WebDesk.dll")"
# PD_DPI: the tour on a screen of that resolution, with a prefix copy, Wine server and
# X display of its own (tools/with-dpi.sh), its results in a folder named for it.
wine=(wine)
if [ -n "${PD_DPI:-}" ]; then
  wine=(env PD_WINE_BUILD_DIR="$build" bash "$(dirname "$0")/with-dpi.sh" "$PD_DPI" --register "$build/webdesk/app/WebDesk.dll" wine)
fi
page="http://$PARCELDESK_SERVICE/pages/utf8.html"
workbench=("$build/tools/workbench/workbench.exe" --progid LanvoIeApp.IeApp --account "shop:clerk" --size 900,600)

if [ "${PD_TOUR:-}" != 1 ]; then
  export PD_DPI_DISPLAY=keep
  exec "${wine[@]}" "${workbench[@]}" --call "$page"
fi

out="$build/tour-webdesk${PD_DPI:+-dpi$PD_DPI}"
mkdir -p "$out"
shot() { winepath -w "$out/$1"; }
"${wine[@]}" "${workbench[@]}" --timings \
  --shot "$(shot 01-loaded.png)" \
  --call "$page" --wait 500 --shot "$(shot 02-page-address.png)" \
  --drag-form 898,596:-60,-40 --shot "$(shot 03-edge-resized.png)" \
  --click iButton1 --shot "$(shot 04-maximised.png)" \
  --dblclick-form 300,20 --shot "$(shot 05-restored.png)" \
  --drag Background:-40,-20 --shot "$(shot 06-dragged.png)" \
  --move 13500,9000 --dump > "$out/dump.jsonl" 2> "$out/timings.jsonl"
echo "WebDesk tour: $(ls "$out"/*.png | wc -l) screenshots and the form's final state in $out;" \
     "account folder: $(ls -d "$build/webdesk/app/shop=clerk")"
