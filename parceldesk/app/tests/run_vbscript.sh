#!/usr/bin/env bash
# Runs a VBScript file with the console script host in the test prefix; its exit code
# is the script's. The script host reads files in the ANSI code page (GBK here), so the
# UTF-8 source is converted first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../../tools/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
iconv -f UTF-8 -t GBK "$1" > "$work/script.vbs"
script=$(WINEDEBUG=-all bash "$run" winepath -w "$work/script.vbs")
bash "$run" cscript //nologo "$script"
