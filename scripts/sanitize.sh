#!/usr/bin/env bash
# Builds and runs the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Java tests included (they preload the
# sanitizer runtime into the JVM).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-asan
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVRA_SANITIZE=ON \
  -DKAVRA_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
