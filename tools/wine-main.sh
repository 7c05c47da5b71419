#!/usr/bin/env bash
# Runs ParcelDesk under Wine in the workbench against the stand-in (PARCELDESK_SERVICE
# is set by with-stand-in.sh). With PD_TOUR=1 (main-job.sh sets it when there is no
# display and runs this inside xvfb-run) it takes a scripted tour and leaves
# screenshots in <build>/tour/; otherwise the window stays open for a person.
set -euo pipefail
build=$(cd "$1" && pwd)
export WINEPREFIX="$build/wineprefix" LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; }
wine regsvr32 /s "$(winepath -w "$build/parceldesk/app/ParcelDesk.dll")"
# PD_DPI: the tour on a screen of that resolution, with a prefix copy, Wine server and
# X display of its own (tools/with-dpi.sh), its results in a folder named for it.
wine=(wine)
if [ -n "${PD_DPI:-}" ]; then
  wine=(env PD_WINE_BUILD_DIR="$build" bash "$(dirname "$0")/with-dpi.sh" "$PD_DPI" --register "$build/parceldesk/app/ParcelDesk.dll" wine)
fi
workbench=("$build/tools/workbench/workbench.exe" --progid LanvoAppExpressApp.AppExpressDelivery)

if [ "${PD_TOUR:-}" != 1 ]; then
  export PD_DPI_DISPLAY=keep
  exec "${wine[@]}" "${workbench[@]}"
fi

out="$build/tour${PD_DPI:+-dpi$PD_DPI}"
mkdir -p "$out"
shot() { winepath -w "$out/$1"; }
"${wine[@]}" "${workbench[@]}" --timings \
  --shot "$(shot 01-loaded.png)" \
  --hover OrderSearchButton --shot "$(shot 01b-search-button-hover.png)" --leave \
  --focus OrderSearchText --shot "$(shot 02-focused.png)" \
  --type "7531 2345 678901" --shot "$(shot 03-waybill-typed.png)" \
  --key enter --idle --shot "$(shot 04-waybill-two-couriers.png)" \
  --click Combo1:1 --idle --shot "$(shot 04b-other-courier.png)" \
  --focus OrderSearchText --click TextClear --type "上海 上海市 浦东新区 张杨路1号" --shot "$(shot 05-address-typed.png)" \
  --key enter --idle --shot "$(shot 06-companies.png)" \
  --click Combo1:0 --idle --shot "$(shot 07-outlets.png)" \
  --click List1:0 --shot "$(shot 08-outlet-card.png)" \
  --dblclick List1:0 --idle --shot "$(shot 09-detail-page.png)" \
  --move 12000,9000 --shot "$(shot 10-resized.png)" \
  --call "北京市 海淀区" --idle --dump > "$out/dump.jsonl" 2> "$out/timings.jsonl"
echo "tour: $(ls "$out"/*.png | wc -l) screenshots and the form's final state in $out"
