#!/bin/bash
# Builds this tree's benchmark sources against an earlier network, so that
# the two can be run side by side (compare_cycles.sh, compare_benchmarks.sh):
#
#   bench/build_baseline.sh COMMIT DIR [TARGET ...]
#
# Makes a detached worktree of COMMIT at DIR (or reuses the one there),
# copies this tree's bench/ sources over its own, points every include of a
# world header at the folder where that tree keeps the header (world/ had
# no sub-folders once), and builds the targets (by default
# network_cycle_bench, network_cycle_bench50 and world_step_bench) in
# DIR/build, RelWithDebInfo like scripts/build.sh. A benchmark that uses
# what the earlier network lacks does not build there; name the targets
# that do.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 COMMIT DIR [TARGET ...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
commit=$1
dir=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(network_cycle_bench network_cycle_bench50 world_step_bench)
fi

if [ ! -e "$dir/.git" ]; then
  git -C "$here" worktree add --detach "$dir" "$commit"
fi
cp "$here"/bench/*.cpp "$here"/bench/*.h "$here"/bench/CMakeLists.txt "$dir/bench/"

# "world/a/b.h" becomes "world/b.h" (or the other way) where only that exists.
for src in "$dir"/bench/*.cpp "$dir"/bench/*.h; do
  { grep -o '#include "world/[^"]*"' "$src" || true; } | sed 's/#include "//; s/"$//' | sort -u |
    while read -r header; do
      if [ ! -e "$dir/$header" ]; then
        found=$(cd "$dir" && find world -name "$(basename "$header")" -not -path '*/tests/*' | head -1)
        if [ -n "$found" ]; then sed -i "s#\"$header\"#\"$found\"#" "$src"; fi
      fi
    done
done

cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$dir/build" --parallel "$(nproc)" --target "${targets[@]}"
