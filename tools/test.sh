#!/usr/bin/env bash
# The test command: set the machine up, build both configurations, run the native
# suite, each fuzzer briefly, then the Windows suite under Wine against the service
# stand-in. PD_FUZZ_SECONDS sets the time per fuzzer (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
began=$SECONDS
trap 'echo "== test command took $(( (SECONDS - began) / 60 )) min $(( (SECONDS - began) % 60 )) s"' EXIT

bash tools/setup.sh
bash tools/build.sh

echo "== native tests"
ctest --test-dir build/native --output-on-failure -j2

echo "== fuzzers (${PD_FUZZ_SECONDS:-20} s each)"
while IFS= read -r fuzzer; do
  name=$(basename "$fuzzer")
  corpus="build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "-- $name"
  # A dictionary of the markers the parser looks for lets it reach past the first one.
  dictionary=()
  [ -f "$fuzzer.dict" ] && dictionary=(-dict="$fuzzer.dict")
  "$fuzzer" -max_total_time="${PD_FUZZ_SECONDS:-20}" -max_len=4096 -print_final_stats=0 \
    "${dictionary[@]}" "$corpus" 2>"build/fuzz-corpus/$name.log" || { tail -50 "build/fuzz-corpus/$name.log"; exit 1; }
done < <(find build/native -type f -name 'fuzz_*' -perm -u+x | sort)

echo "== Windows tests under Wine"
# Two at a time, one per core: tests that share the desktop, the stand-in or WebDesk's
# folders take turns through their CTest resource locks.
bash tools/with-stand-in.sh xvfb-run -a bash tools/wine-tests.sh build/windows -j2

echo "== symbols written under Wine, read back natively"
bash tools/qrtool/tests/check_windows_output.sh build/windows
