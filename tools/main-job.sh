#!/usr/bin/env bash
# The main job: set up, build, start the service stand-in and run the workbench with
# ParcelDesk docked and pointed at it: a window for a person when there is a display,
# a scripted tour with screenshots (build/windows/tour/) inside xvfb-run otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
bash tools/build.sh
if [ -n "${DISPLAY:-}" ]; then
  bash tools/with-stand-in.sh bash tools/wine-main.sh build/windows
else
  PD_TOUR=1 bash tools/with-stand-in.sh xvfb-run -a bash tools/wine-main.sh build/windows
fi
