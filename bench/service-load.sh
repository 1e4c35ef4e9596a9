#!/bin/sh
# The native service under load (a benchmark, no test): N concurrent clients, a German
# document converted the way the Word client does it, one client beside ten busy ones,
# and with --soak a million mixed transactions from eight clients with the program's
# resident size before and after. Each run starts its own tarvoln in a temporary home.
# Usage: bench/service-load.sh [--soak] [BUILD_DIR]
set -eu
soak=0
if [ "${1:-}" = "--soak" ]; then soak=1; shift; fi
build=${1:-build}
cmake --build "$build" --target tarvoln-load >/dev/null
load="$build/tarvoln-load"
for clients in 1 10 50; do "$load" clients "$clients" 2000; done
"$load" document 1
"$load" busy 10 200
if [ "$soak" = 1 ]; then "$load" soak 8 1000000; fi
