#!/usr/bin/env bash
# The release: optimised, statically linked and stripped Windows binaries and the setup
# program, built in build/release and collected in dist/ with SHA256SUMS listing them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

command -v makensis >/dev/null || { echo "release.sh needs makensis (run tools/setup.sh)" >&2; exit 1; }

# The toolchain file links the runtime statically; -s strips the release binaries. -O2,
# not CMake's -O3: GCC 12 reports false -Wrestrict errors in inlined std::string code at
# -O3. Live-object counting is for test builds: users' binaries do not count.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPD_LIVE_COUNTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -DCMAKE_SHARED_LINKER_FLAGS_RELEASE=-s >/dev/null
cmake --build build/release --target setup

mapfile -t binaries < build/release/installer/packaged.txt
[ ${#binaries[@]} -gt 0 ] || { echo "no binaries to release" >&2; exit 1; }

# What reaches users must need nothing beyond Windows and carry no debugging data.
for binary in "${binaries[@]}"; do
  imports=$(i686-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
  if grep -qiE '^(libstdc\+\+|libgcc|libwinpthread)' <<<"$imports"; then
    echo "$binary needs the compiler's runtime DLLs:" $imports >&2
    exit 1
  fi
  if i686-w64-mingw32-objdump -h "$binary" | grep -qE ' \.debug_| \.stab'; then
    echo "$binary is not stripped" >&2
    exit 1
  fi
done

rm -rf dist
mkdir dist
cp build/release/installer/setup.exe "${binaries[@]}" dist/
(cd dist && sha256sum -- * > SHA256SUMS)
echo "release $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt) in dist/:"
cat dist/SHA256SUMS
