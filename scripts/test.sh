#!/usr/bin/env bash
# Builds everything and runs every test: the native suite (plain and with sanitizers), the
# Debian package, the two Windows cross builds, and (unless TARVOLINO_SKIP_WINE=1) the
# Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build package office

jobs=$(nproc)
export CCACHE_BASEDIR="$PWD"

echo "== native build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE wine

echo "== Debian package (cpack, lintian, unpacked into an empty root)"
sh tests/packaging/deb_test.sh build .
echo "== the systemd user unit under a user service manager"
if [ "$(id -u)" = 0 ]; then
  sh tests/packaging/user_service_test.sh build
else
  # It needs a private mount namespace, which only root may make here.
  echo "*** USER SERVICE TEST SKIPPED: it needs root (unshare -m); the unit is only verified." >&2
fi

echo "== native suite with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVOLINO_SANITIZE=ON \
      -DTARVOLINO_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Instrumented code is slow: the reference conversions check a tenth of their number.
export TARVOLINO_REFERENCE_CONVERSIONS=100000
# An instrumented process takes long to start, so the unit tests run in one process per
# core (a shard each) rather than one per test; the other tests through ctest.
shard_failed=0
for ((shard = 0; shard < jobs; ++shard)); do
  GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard build-asan/tests/tarvolino_tests \
    >"build-asan/unit-shard-$shard.log" 2>&1 &
done
for ((shard = 0; shard < jobs; ++shard)); do
  if ! wait -n; then shard_failed=1; fi
done
for ((shard = 0; shard < jobs; ++shard)); do
  tail -n 3 "build-asan/unit-shard-$shard.log"
done
if [ "$shard_failed" = 1 ]; then
  cat build-asan/unit-shard-*.log >&2
  echo "unit tests failed under the sanitizers" >&2
  exit 1
fi
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE 'wine|unit'
unset ASAN_OPTIONS UBSAN_OPTIONS TARVOLINO_REFERENCE_CONVERSIONS

for arch in x86_64 i686; do
  echo "== Windows build ($arch)"
  cmake -S . -B "build-mingw-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" >/dev/null
  cmake --build "build-mingw-$arch" -j "$jobs"
done
# The distribution is built once here, so that it cannot rot.
cmake --build build-mingw-x86_64 -j "$jobs" --target dist

if [ "${TARVOLINO_SKIP_WINE:-0}" = 1 ]; then
  skipped="TARVOLINO_SKIP_WINE=1 is set"
elif [ ! -x scripts/test-wine.sh ]; then
  skipped="scripts/test-wine.sh is missing or not executable"
else
  echo "== Windows build under Wine"
  scripts/test-wine.sh
  exit 0
fi
# Leaving out the Windows tests must never pass for a full run unnoticed.
{
  echo
  echo "**********************************************************************"
  echo "*  WINE TESTS SKIPPED: $skipped."
  echo "*  Nothing of the Windows program was run: its windows, input, DDE and"
  echo "*  system services are UNTESTED by this run."
  echo "**********************************************************************"
} >&2
