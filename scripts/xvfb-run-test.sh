#!/usr/bin/env bash
# Runs one test program on a private Xvfb display with Mesa's software
# renderer, then stops that display.
#
#   scripts/xvfb-run-test.sh PROGRAM [ARGS...]
#
# Xvfb picks a free display number itself (-displayfd), so any number of
# these can run side by side. Where Xvfb is missing or cannot start, the
# script says why and exits with 77, which CTest reports as a skipped test.
# Listing a GoogleTest program's tests needs no display and runs directly.
# Leak checking is turned off under AddressSanitizer: Mesa's driver keeps
# allocations until exit that cannot be suppressed by name.
set -u

for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (Debian package xvfb); GL tests cannot run here"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kavra-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  if [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.025
done
if [ ! -s "$work/display" ]; then
  echo "SKIPPED: Xvfb could not start a display:"
  tail -n 5 "$work/xvfb.log"
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
  exit 77
fi

export DISPLAY=":$(head -n 1 "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit $status
