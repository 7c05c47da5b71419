#!/usr/bin/env bash
# The soak benchmark: builds what it needs (the workbench, both plug-ins, the HTTP wait
# benchmark and the service stand-in), registers the plug-ins in build/windows's Wine
# prefix and runs tools/soak/soak_bench.py against the stand-in inside xvfb-run.
# `tools/soak-bench.sh` runs 2,000 searches of each kind; `--searches N` fewer or more;
# `--table` measures the day-at-the-desk table instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPD_FUZZ=ON >/dev/null
cmake --build build/native --target courier-sim
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/windows --target workbench ParcelDesk WebDesk bench_http_wait

export PD_WINE_BUILD_DIR="$root/build/windows"
register="$root/parceldesk/app/tests/register_server.sh"
bash "$register" build/windows/parceldesk/app/ParcelDesk.dll
bash "$register" build/windows/webdesk/app/WebDesk.dll
# Registration ran without a display: the prefix's Wine server (and its desktop) must
# start again inside xvfb-run, or no window can be created there.
WINEPREFIX="$PD_WINE_BUILD_DIR/wineprefix" wineserver -k || true
WINEPREFIX="$PD_WINE_BUILD_DIR/wineprefix" wineserver -w || true

bash tools/with-stand-in.sh xvfb-run -a python3 tools/soak/soak_bench.py \
  "$root/build/windows/tools/workbench/workbench.exe" "$root/tools/wine-run.sh" \
  --http-bench "$root/build/windows/common/net/win/bench_http_wait.exe" "$@"
