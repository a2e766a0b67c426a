#!/usr/bin/env bash
# Fuzzes both chart readers for a bounded time (ORVANE_FUZZ_SECONDS, default 60) on the fixture charts, in a
# separate clang build (build-fuzz). Exits non-zero on a crash, hang, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
SECONDS_TO_RUN=${ORVANE_FUZZ_SECONDS:-60}

mkdir -p build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF >build-fuzz.configure.log 2>&1 || { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz --target fuzz_chart_reader -j "$JOBS"

# The seeds are copied, so what the fuzzer adds stays in the build folder.
corpus=build-fuzz/fuzz-chart-corpus
mkdir -p "$corpus"
cp data/chart/tests/fixtures/*.txt "$corpus"/

ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/fuzz_chart_reader -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/fuzz-chart- -print_final_stats=1 "$corpus"
