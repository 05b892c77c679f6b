#!/usr/bin/env bash
# Builds the project and runs the main deliverable.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
BUILD_DIR=${KAVRA_BUILD_DIR:-build}
if [ -x "$BUILD_DIR/network/kavra_demo" ]; then
  exec "$BUILD_DIR/network/kavra_demo" "$@"
fi
echo "Nothing to run yet: the common library is built in $BUILD_DIR."
