#!/usr/bin/env bash
# Builds the project and runs the main deliverable: the Java demo program on
# the kavra_jni binding.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/java-demo.sh
