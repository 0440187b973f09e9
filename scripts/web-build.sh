#!/usr/bin/env bash
# Builds the web page into build-web/bin/: the web libraries first (scripts/web-deps.sh, cached),
# then the desktop tree's generated assets, which the page packs, then the page itself.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
prefix=$(scripts/web-deps.sh | tail -1)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
jobs=$(nproc)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j "$jobs" --target karvell_assets

toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
web_options=(-DKARVELL_WEB_PREFIX="$prefix" -DKARVELL_WEB_ASSETS="$PWD/build/assets")
# The libraries' prefix moves when their versions change; what CMake found in the old one goes.
if [ -f build-web/CMakeCache.txt ] && ! grep -qxF "KARVELL_WEB_PREFIX:PATH=$prefix" build-web/CMakeCache.txt; then
  rm -rf build-web/CMakeCache.txt build-web/CMakeFiles build-web/build.ninja
fi
if [ ! -f build-web/build.ninja ]; then
  cmake -S . -B build-web -G Ninja "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release "${web_options[@]}"
fi
cmake --build build-web -j "$jobs"
