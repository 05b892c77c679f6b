#!/usr/bin/env bash
# Builds the project quietly and runs the Java demo on the kavra_jni binding:
# a network that learns to walk to food (jni/examples/KavraDemo.java). The
# network it saves goes into the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --quiet
BUILD_DIR=${KAVRA_BUILD_DIR:-build}
JNI_DIR="$BUILD_DIR/jni"
if [ ! -f "$JNI_DIR/kavra-demo.jar" ]; then
  echo "The Java binding was not built (no JDK found); see $BUILD_DIR/build.log." >&2
  exit 1
fi
JAVA=$(sed -n 's/^Java_JAVA_EXECUTABLE:FILEPATH=//p' "$BUILD_DIR/CMakeCache.txt")
exec "${JAVA:-java}" -Djava.library.path="$JNI_DIR" \
  -cp "$JNI_DIR/kavra.jar:$JNI_DIR/kavra-demo.jar" KavraDemo "$JNI_DIR/kavra-demo.net"
