#!/usr/bin/env bash
# Builds and runs the program. Until the tray program exists this runs the
# command-line currency calculator; pass its arguments, or get an example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tarvoln-calc >/dev/null
echo "(The tray program is not built yet; running the command-line currency calculator.)" >&2
if [ $# -eq 0 ]; then set -- 100 DEM; fi
exec build/src/tools/tarvoln-calc/tarvoln-calc "$@"
