#!/usr/bin/env bash
# Builds the project quietly and runs the main deliverable, the world program
# jozz_world: two creatures, one mushroom and one pool on a 4 x 4 block
# terrain. Where there is a display it opens the world's window (the world is
# saved to the build folder when the window ends); without one it runs a
# batch world of $JOZZ_CYCLES cycles (3000), saved there too. Then it says
# what happened. Arguments are passed on to jozz_world (e.g. -randomSeed 7).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KAVRA_BUILD_DIR:-build}
mkdir -p "$BUILD_DIR"
LOG="$BUILD_DIR/build.log"

echo "Building jozz_world (the build log goes to $LOG) ..."
if ! scripts/build.sh >"$LOG" 2>&1; then
  cat "$LOG"
  echo "The build failed; its log is above and in $LOG." >&2
  exit 1
fi

# The program finds resource/ (block pictures, the control panel) under it.
export KAVRA_HOME=${KAVRA_HOME:-$PWD}
JOZZ="$BUILD_DIR/world/jozz_world"
CYCLES=${JOZZ_CYCLES:-3000}
WORLD_FILE="$BUILD_DIR/jozz.world"
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "Opening jozz_world's window: h shows the keys and buttons, q (or Exit) ends it."
  "$JOZZ" -numJozzes 2 -save "$WORLD_FILE" "$@"
  "$BUILD_DIR/world/jozz_world_summary" "$WORLD_FILE"
  echo "Open it again where it stopped: KAVRA_HOME=. $JOZZ -load $WORLD_FILE -save $WORLD_FILE"
  exit 0
fi
echo "No display: running a batch world."
"$JOZZ" -noGraphics -cycles "$CYCLES" -numJozzes 2 -save "$WORLD_FILE" "$@"
"$BUILD_DIR/world/jozz_world_summary" "$WORLD_FILE" "$CYCLES"
echo "Run it again with other seeds: scripts/run.sh -randomSeed 7"
echo "Go on from where it stopped: $JOZZ -noGraphics -cycles $CYCLES -load $WORLD_FILE -save $WORLD_FILE"
echo "Watch it in a window (on a desktop): KAVRA_HOME=. $JOZZ -load $WORLD_FILE"
