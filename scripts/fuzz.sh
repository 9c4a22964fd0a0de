#!/usr/bin/env bash
# Builds the codec fuzz target with clang in build-fuzz/ and runs it over the
# seed corpus for a bounded number of inputs (50 seconds at most).
#   scripts/fuzz.sh [RUNS]     RUNS defaults to 500000
# A failing input is written to build-fuzz/ as crash-*; the run then fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-500000}
build="$here/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DPOMURO_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target fuzz_codec -j "${POMURO_FUZZ_JOBS:-$(nproc)}"
# A working copy of the corpus, so that what the run learns stays out of the sources.
work="$build/corpus"
mkdir -p "$work"
cp -n "$here"/fuzz/corpus/* "$work"/ 2>/dev/null || true
cd "$build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./fuzz/fuzz_codec -runs="$runs" -max_total_time=50 -max_len=4096 -print_final_stats=1 "$work"
