#!/usr/bin/env bash
# Configures and builds the project into build/ (or $KAVRA_BUILD_DIR).
# Usage: scripts/build.sh [--quiet] [cmake configure options...]
# With --quiet the configure and build output goes to build.log in the build
# folder and is shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KAVRA_BUILD_DIR:-build}

QUIET=0
if [ "${1:-}" = "--quiet" ]; then
  QUIET=1
  shift
fi

# A folder that cannot be written would fail every configure step with its
# own error; say once what is wrong instead.
writable() {
  local dir=$1 probe
  [ -d "$dir" ] || return 1
  probe=$(mktemp -p "$dir" .kavra-write-test.XXXXXX 2>/dev/null) || return 1
  rm -f "$probe"
}
if ! mkdir -p "$BUILD_DIR" 2>/dev/null || ! writable "$BUILD_DIR" ||
   { [ -e "$BUILD_DIR/CMakeFiles" ] && ! writable "$BUILD_DIR/CMakeFiles"; } ||
   { [ -e "$BUILD_DIR/CMakeCache.txt" ] && [ ! -w "$BUILD_DIR/CMakeCache.txt" ]; }; then
  echo "Cannot write the build folder '$BUILD_DIR': choose another with KAVRA_BUILD_DIR, e.g. KAVRA_BUILD_DIR=/tmp/kavra-build scripts/test.sh" >&2
  exit 1
fi

configure_and_build() {
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

if [ "$QUIET" = 1 ]; then
  LOG="$BUILD_DIR/build.log"
  if ! configure_and_build "$@" > "$LOG" 2>&1; then
    cat "$LOG" >&2
    echo "The build failed; its log is $LOG." >&2
    exit 1
  fi
else
  configure_and_build "$@"
fi
