#!/usr/bin/env bash
# Registers (or with --unregister, unregisters) the server DLL in the test prefix,
# the way an installer would: regsvr32 on the DLL's Windows path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../../tools/wine-run.sh"
flag=()
if [ "${1:-}" = --unregister ]; then flag=(/u); shift; fi
dll=$(WINEDEBUG=-all bash "$run" winepath -w "$1")
bash "$run" regsvr32 /s "${flag[@]}" "$dll"
