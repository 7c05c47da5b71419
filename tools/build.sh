#!/usr/bin/env bash
# Builds both configurations: build/native (the portable core and its tests, clang
# with ASan/UBSan, plus the libFuzzer targets) and build/windows (everything, mingw-w64
# i686). Pass "bench" to also build the release-mode benchmarks in build/bench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPD_FUZZ=ON >/dev/null
cmake --build build/native

cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/windows

if [ "${1:-}" = bench ]; then
  # The same compiler as build/native, without sanitizers.
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPD_SANITIZE=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPD_BENCH=ON >/dev/null
  cmake --build build/bench
  cmake -S . -B build/windows-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPD_BENCH=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  cmake --build build/windows-bench
fi
