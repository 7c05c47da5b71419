#!/usr/bin/env bash
# The main job: set up, build, start the service stand-in and run the product against
# it under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
bash tools/build.sh
bash tools/with-stand-in.sh xvfb-run -a bash tools/wine-main.sh build/windows
