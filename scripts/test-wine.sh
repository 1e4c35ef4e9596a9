#!/usr/bin/env bash
# Builds the Windows x86_64 program with its Windows-side tests and runs them under Wine
# on a private Xvfb display and Wine prefix (both under the build directory).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build wine

export CCACHE_BASEDIR="$PWD"
build=build-mingw-x86_64
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DTARVOLINO_WINE_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -L wine
