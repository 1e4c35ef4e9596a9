#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each in turn for SECONDS seconds (default 60), starting from its committed seed
# corpus in fuzz/corpus/<target>/. New inputs collect in build-fuzz/corpus/<target>/, and
# a crashing input is written to build-fuzz/findings/<target>/; the script then fails.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;; esac

scripts/deps.sh build fuzz
export CCACHE_BASEDIR="$PWD"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

# With TZ unset, every local-time conversion (one per zip entry) stats /etc/localtime:
# a tenth of a document target's time.
export TZ=UTC
# No allocation stack per malloc: runs go about a fifth faster. To see where a finding's
# memory came from, run the target on its input with ASAN_OPTIONS unset or set otherwise.
export ASAN_OPTIONS=${ASAN_OPTIONS-malloc_context_size=0}

status=0
for target in "${targets[@]}"; do
  binary="build-fuzz/${target}_fuzz"
  [ -x "$binary" ] || { echo "fuzz.sh: no fuzz target '$target'" >&2; exit 2; }
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$corpus" "$findings" "fuzz/corpus/$target"
  echo "== $target ($seconds s)"
  if ! "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target"; then
    echo "fuzz.sh: $target found a fault; the input is in $findings/" >&2
    status=1
  fi
done
exit $status
