#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 5]
# (A fuzz build of jni/ makes only its fuzz targets, no Java.)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-5}
BUILD_DIR=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAVRA_FUZZ=ON -DKAVRA_BUILD_TESTS=OFF -DKAVRA_BUILD_BENCH=OFF -DKAVRA_BUILD_JNI=ON
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
status=0
for exe in $(find "$BUILD_DIR" -type f -name '*fuzz_*' -perm -u+x | sort); do
  name=$(basename "$exe")
  corpus="$BUILD_DIR/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "$BUILD_DIR/fuzz-seeds/$name" ]; then seeds=("$BUILD_DIR/fuzz-seeds/$name"); fi
  echo "== $name (${SECONDS_EACH}s)"
  if ! "$exe" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -print_final_stats=0 \
       "$corpus" "${seeds[@]}" > "$BUILD_DIR/$name.log" 2>&1; then
    tail -50 "$BUILD_DIR/$name.log"
    status=1
  else
    tail -1 "$BUILD_DIR/$name.log"
  fi
done
exit $status
