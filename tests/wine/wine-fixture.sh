#!/usr/bin/env bash
# The desktop the Wine tests share: an Xvfb display, a private Wine prefix under the
# build directory and a persistent wineserver.
#   wine-fixture.sh setup   STATE_DIR [HOLDER.exe [WIDTHxHEIGHT]]
#   wine-fixture.sh run     STATE_DIR SECONDS PROGRAM.exe [ARGS...]
#   wine-fixture.sh cleanup STATE_DIR
# STATE_DIR keeps the display number, the Xvfb PID, a pristine prefix made once by
# wineboot and the working prefix copied from it for every run. With a size, every Wine
# program runs in a virtual desktop of that size (Wine's own window manager: title bars,
# frames, activation by Wine) instead of straight on the bare X display.
set -uo pipefail

command=${1:?command}
state=${2:?state directory}
mkdir -p "$state"
state=$(cd "$state" && pwd)

wine_env() {
  export WINEDEBUG=-all
  # No Mono/Gecko installers, no Linux menu entries in $HOME, no help viewer or browser
  # windows that would wait for a person.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winhlp32.exe=d;winebrowser.exe=d"
  export WINEPREFIX=$1
  export WINEARCH=win64
}
wine64=/usr/lib/wine/wine64

quiet() { "$@" </dev/null >/dev/null 2>&1; }

stop_previous() {
  if [ -f "$state/env" ]; then
    ( . "$state/env"; quiet wineserver -k; quiet wineserver -w ) || true
  fi
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
  fi
  rm -f "$state/env"
}

case "$command" in
setup)
  stop_previous
  rm -f "$state/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" </dev/null >/dev/null 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$state/display" ] && break
    sleep 0.1
  done
  [ -s "$state/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  display=":$(head -n1 "$state/display")"

  if [ ! -f "$state/base/system.reg" ]; then
    rm -rf "$state/base"
    ( wine_env "$state/base"; export DISPLAY=$display
      quiet wineserver -p
      quiet timeout 180 "$wine64" wineboot -i
      quiet wineserver -k; quiet wineserver -w )
    [ -f "$state/base/system.reg" ] || { echo "wineboot did not create a prefix" >&2; exit 1; }
  fi
  rm -rf "$state/prefix"
  cp -a "$state/base" "$state/prefix"

  desktop=${4:-}
  {
    echo "export DISPLAY=$display"
    declare -f wine_env
    echo "wine_env '$state/prefix'"
    # Tests keep their screenshots apart by it.
    [ -n "$desktop" ] && echo "export TARVOLINO_WINE_DESKTOP=virtual"
  } >"$state/env"
  . "$state/env"
  if [ -n "$desktop" ]; then
    case "$desktop" in *[!0-9x]*|x*|*x) echo "bad desktop size '$desktop'" >&2; exit 2 ;; esac
    # Written into the registry files before any program of the prefix runs, so that the
    # first one already opens the desktop.
    quiet wineserver -p
    quiet "$wine64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
    quiet "$wine64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f ||
      { echo "could not set the virtual desktop" >&2; exit 1; }
    quiet wineserver -k; quiet wineserver -w
  fi
  # The server must be persistent before the first Wine process, and the first process
  # hands its streams to services that outlive it.
  quiet wineserver -p
  quiet timeout 120 "$wine64" wineboot || { echo "wineboot failed" >&2; exit 1; }
  # Wine closes the desktop (tray, X clipboard) a second after its last program ends;
  # a program that stays keeps it for every test.
  if [ -n "${3:-}" ]; then
    "$wine64" "$3" </dev/null >/dev/null 2>&1 &
  fi
  echo "Wine desktop ready on DISPLAY $display, prefix $WINEPREFIX"
  ;;
run)
  seconds=${3:?seconds}
  shift 3
  [ -f "$state/env" ] || { echo "no Wine desktop: the setup test did not run" >&2; exit 1; }
  . "$state/env"
  out=$(mktemp)
  # Output through a file: processes the test starts may outlive it and hold a pipe.
  timeout -k 5 "$seconds" "$wine64" "$@" </dev/null >"$out" 2>&1
  rc=$?
  cat "$out"
  rm -f "$out"
  [ $rc -eq 124 ] && echo "timed out after $seconds s" >&2
  exit $rc
  ;;
cleanup)
  stop_previous
  ;;
*)
  echo "unknown command $command" >&2
  exit 2
  ;;
esac
