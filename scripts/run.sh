#!/usr/bin/env bash
# Builds the Windows program Tarvoln.exe and runs it under Wine, in a Wine prefix of its
# own under the build directory (your ~/.wine stays untouched). It shows on $DISPLAY;
# without one it runs on a virtual display, where nothing can be seen. The program lives
# in the notification area; end it with Ctrl+C here.
# `scripts/run.sh --native [/nowarning]` runs the native program `tarvoln` in this terminal
# instead (its service reached with build/tarvoln-dde; Ctrl+C ends it as "Beenden" does).
# `scripts/run.sh --calc [AMOUNT CODE]` runs the native command-line currency calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

if [ "${1:-}" = "--native" ]; then
  shift
  scripts/deps.sh build
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target tarvoln tarvoln-dde >/dev/null
  echo "Starting the native tarvoln (Ctrl+C ends it); talk to it with build/tarvoln-dde." >&2
  exec build/tarvoln "$@"
fi

if [ "${1:-}" = "--calc" ]; then
  shift
  scripts/deps.sh build
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target tarvoln-calc >/dev/null
  if [ $# -eq 0 ]; then set -- 100 DEM; fi
  exec build/tarvoln-calc "$@"
fi

scripts/deps.sh build wine
build=build-mingw-x86_64
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarvoln_exe >/dev/null

export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine64=/usr/lib/wine/wine64

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
  echo "Note: no DISPLAY is set; Tarvoln runs on the virtual display $DISPLAY, where it cannot be seen." >&2
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing the Wine prefix $WINEPREFIX (once) ..." >&2
  "$wine64" wineboot -i </dev/null >/dev/null 2>&1
fi
echo "Starting Tarvoln.exe under Wine (Ctrl+C ends it)." >&2
"$wine64" "$build/Tarvoln.exe" "$@" </dev/null
