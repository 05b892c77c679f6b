#!/usr/bin/env bash
# Builds the project and runs the main deliverable: the Java demo program on
# the kavra_jni binding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
BUILD_DIR=${KAVRA_BUILD_DIR:-build}
exec cmake --build "$BUILD_DIR" --target run_kavra_demo
