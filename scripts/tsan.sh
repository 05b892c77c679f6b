#!/usr/bin/env bash
# Builds the threaded drive's tests under ThreadSanitizer (build-tsan/) and
# runs them on 4 threads and on every core: the pool's jobs from several
# callers, a large network's phases on threads, and several networks driven
# at once.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-tsan
mkdir -p "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRA_TSAN=ON \
  -DKAVRA_BUILD_BENCH=OFF -DKAVRA_BUILD_JNI=OFF > "$BUILD_DIR/configure.log" 2>&1 ||
  { cat "$BUILD_DIR/configure.log" >&2; exit 1; }
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target drive_threads_test
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for threads in 4 ""; do
  echo "KAVRA_THREADS=${threads:-(every core)}"
  KAVRA_THREADS=$threads "$BUILD_DIR/network/drive_threads_test"
done
