#!/usr/bin/env bash
# Reads back, natively, the symbols that the Windows build's qrtool wrote under Wine
# (the qrtool_wine_* tests of build/windows): the phone number must be a version-1
# symbol (116 pixels wide at 4 pixels per module with the quiet zone), the Chinese
# text must come back as the UTF-8 of what was passed on the wide command line, and
# the image piped out of standard output must hold the bytes piped in, unchanged.
# Usage: check_windows_output.sh [WINDOWS_BUILD_DIR]   (default build/windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
out="${1:-$root/build/windows}/tools/qrtool/wine-output"

status=0
expect() {  # expect FILE EXPECTED_TEXT [WIDTH]
  local file="$out/$1" text="$2" width="${3:-}"
  if [ ! -f "$file" ]; then
    echo "FAIL $1: missing (run the Windows tests first)"; status=1; return
  fi
  local got
  got=$(ZXingReader -bytes -format QRCode "$file")
  if [ "$got" != "$text" ]; then
    echo "FAIL $1: read '$got', expected '$text'"; status=1
  fi
  if [ -n "$width" ]; then
    local w
    w=$(od -An -tu1 -j16 -N4 "$file" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    if [ "$w" != "$width" ]; then
      echo "FAIL $1: $w pixels wide, expected $width"; status=1
    fi
  fi
}

expect_bytes() {  # expect_bytes FILE EXPECTED_BYTES_FILE
  if [ ! -f "$out/$1" ]; then
    echo "FAIL $1: missing (run the Windows tests first)"; status=1; return
  fi
  if ! ZXingReader -bytes -format QRCode "$out/$1" | cmp -s - "$out/$2"; then
    echo "FAIL $1: does not read back as the bytes of $2"; status=1
  fi
}

expect tel.png "TEL:13812345678" 116
expect chinese.png "收件人 张三 上海市"
expect_bytes pipe.png pipe-input.bin
[ $status -eq 0 ] && echo "Windows qrtool output reads back correctly"
exit $status
