#!/usr/bin/env bash
# The main job: set up, build, start the service stand-in and run the workbench with
# ParcelDesk docked and pointed at it: a window for a person when there is a display,
# a scripted tour with screenshots (build/windows/tour/) inside xvfb-run otherwise.
# "main-job.sh webdesk" does the same with WebDesk (tour in build/windows/tour-webdesk/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
bash tools/build.sh
app=tools/wine-main.sh
[ "${1:-}" = webdesk ] && app=tools/wine-main-webdesk.sh
if [ -n "${DISPLAY:-}" ]; then
  bash tools/with-stand-in.sh bash "$app" build/windows
else
  PD_TOUR=1 bash tools/with-stand-in.sh xvfb-run -a bash "$app" build/windows
fi
