#!/usr/bin/env bash
# Start-up time of the program: from process start until its status file says
# "DDEStatus" = "OK" (the moment clients may talk to it), median and range of N runs.
#   bench/startup-time.sh [--runs N] native [PATH/tarvoln]       (default build/tarvoln)
#   bench/startup-time.sh [--runs N] wine   [PATH/Tarvoln.exe]   (default build-mingw-x86_64/Tarvoln.exe)
# Natively each run gets a fresh home (first start: settings created); under Wine the runs
# share one private prefix and display (see tests/wine/wine-fixture.sh) and a persistent
# wineserver, so the figure is the program's own start, not Wine's. A benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
if [ "${1:-}" = "--runs" ]; then
  runs=${2:?count}
  shift 2
fi
mode=${1:-native}
work=$(mktemp -d)
cleanup_wine=
cleanup() {
  [ -n "$cleanup_wine" ] && bash tests/wine/wine-fixture.sh cleanup "$cleanup_wine" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# measure STATUS_FILE COMMAND...: prints the milliseconds until the file says OK; the
# program is then ended (STOP_COMMAND from the environment, else SIGTERM).
measure() {
  python3 - "$@" <<'PY'
import os, re, signal, subprocess, sys, time
status, command = sys.argv[1], sys.argv[2:]
def serving():
    try:
        with open(status, 'rb') as f:
            return re.search(rb'^DDEStatus=OK\r?$', f.read(), re.M) is not None
    except OSError:
        return False
start = time.monotonic()
child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
while not serving():
    if child.poll() is not None or time.monotonic() - start > 60:
        print('did not start', file=sys.stderr)
        sys.exit(1)
    time.sleep(0.001)
elapsed = (time.monotonic() - start) * 1000
stop = os.environ.get('STOP_COMMAND')
if stop:
    subprocess.run(stop, shell=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
else:
    child.send_signal(signal.SIGTERM)
try:
    child.wait(timeout=30)
except subprocess.TimeoutExpired:
    child.kill()
    child.wait()
print(f'{elapsed:.0f}')
PY
}

summary() {
  sort -n | awk -v what="$1" '{ v[NR] = $1 } END {
    if (NR == 0) { print what ": no run"; exit 1 }
    printf "%s: median %d ms over %d runs (min %d, max %d)\n", what, v[int((NR + 1) / 2)], NR, v[1], v[NR] }'
}

case "$mode" in
native)
  program=${2:-build/tarvoln}
  [ -x "$program" ] || { echo "no $program (cmake --build build --target tarvoln)" >&2; exit 2; }
  for i in $(seq "$runs"); do
    home="$work/run$i"
    mkdir -p "$home/run" "$home/config"
    measure "$home/config/tarvolino/TARVOLN.INI" env HOME="$home" XDG_RUNTIME_DIR="$home/run" \
      XDG_CONFIG_HOME="$home/config" LC_ALL=de_DE.UTF-8 "$program"
  done | summary "native tarvoln, start to DDEStatus=OK"
  ;;
wine)
  program=${2:-build-mingw-x86_64/Tarvoln.exe}
  dde=$(dirname "$program")/tarvoln-dde.exe
  [ -f "$program" ] || { echo "no $program (the x86_64 cross build)" >&2; exit 2; }
  state="$work/wine"
  cleanup_wine=$state
  # A pristine prefix kept beside the program, so later runs skip wineboot -i.
  if [ -f "$(dirname "$program")/wine-run/base/system.reg" ]; then
    mkdir -p "$state" && cp -a "$(dirname "$program")/wine-run/base" "$state/base"
  fi
  bash tests/wine/wine-fixture.sh setup "$state" >/dev/null
  . "$state/env"
  status="$WINEPREFIX/drive_c/windows/TARVOLN.INI"
  wine64=/usr/lib/wine/wine64
  # Ended through its hidden application window (WM_CLOSE), as Windows ends it.
  if [ -f "$dde" ]; then
    export STOP_COMMAND="$wine64 '$dde' --timeout 10000 message Tarvolino 16"
  fi
  for _ in $(seq "$runs"); do
    rm -f "$status" "$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Tarvolino/TARVOLN.INI"
    measure "$status" "$wine64" "$program"
    # A program that did not end cleanly is stopped with the whole prefix before the next.
    if grep -q '^DDEStatus=OK' "$status" 2>/dev/null; then
      wineserver -k >/dev/null 2>&1 || true
      wineserver -w >/dev/null 2>&1 || true
      wineserver -p >/dev/null 2>&1 || true
    fi
  done | summary "Tarvoln.exe under Wine, start to DDEStatus=OK"
  ;;
*)
  echo "usage: bench/startup-time.sh [--runs N] native|wine [PROGRAM]" >&2
  exit 2
  ;;
esac
