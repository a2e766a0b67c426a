#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest.
# Also builds with AddressSanitizer + UndefinedBehaviorSanitizer and with ThreadSanitizer and runs the tests
# labelled for each (set ORVANE_QUICK=1 to skip the sanitizer builds). Checks first that every source is formatted
# (scripts/check-format.sh). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}

bash scripts/install-deps.sh
bash scripts/check-format.sh

configure_and_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$JOBS"
}

run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$dir" --output-on-failure -j "$JOBS" "$@"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$JOBS" "$@"
  fi
}

export ORVANE_DATA_DIR_ROOT="${ORVANE_DATA_DIR_ROOT:-$ROOT/build/test-data}"
mkdir -p build
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_ctest build

if [ "${ORVANE_QUICK:-0}" != "1" ]; then
  mkdir -p build-asan build-tsan
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build-asan
  configure_and_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DORVANE_TSAN=ON -DORVANE_BENCH=OFF
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch "$(uname -m)" -R \
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L tsan
fi

# Extra checks that are not ctest tests (fuzzing for a bounded time and the like).
for step in scripts/test.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== $step"
  bash "$step"
done
echo "test.sh: all tests passed"
