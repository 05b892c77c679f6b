#!/bin/bash
# Sets two builds of world_search_bench side by side:
#
#   bench/compare_search.sh BEFORE AFTER [ROUNDS] [WORLD...]
#
# BEFORE and AFTER are world_search_bench executables. Each world (all that
# AFTER lists, or the ones named) is searched with `--run` by one and then
# the other, ROUNDS times (default 3), so that the machine's load falls on
# both alike. The table gives each build's smallest CPU time per search,
# their ratio, the heap each search took, both paths' lengths ("none" where
# the search found no path) and whether the paths are the same.
#
# To time the library of an older commit, build this commit's benchmark
# source against it, in a worktree of that commit built with
# scripts/build.sh (a commit whose world/ was one folder wants the include
# paths folded):
#
#   sed -E 's#"world/(geometry|terrain|objects|simulation|program)/#"world/#' \
#     bench/world_search_bench.cpp > /tmp/world_search_bench_old.cpp
#   c++ -O2 -g -DNDEBUG -std=c++17 -DKAVRA_EDITION=50 -I OLD /tmp/world_search_bench_old.cpp \
#     OLD/build/world/libkavra_world.a OLD/build/world/variants/libkavra_network50.a \
#     OLD/build/world/variants/libkavra_common50.a -o /tmp/world_search_bench_old
set -u
if [ $# -lt 2 ]; then
  echo "usage: $0 BEFORE AFTER [ROUNDS] [WORLD...]" >&2
  exit 2
fi
before=$1
after=$2
rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
if [ $# -gt 0 ]; then
  worlds=("$@")
else
  mapfile -t worlds < <("$after" --list)
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for r in $(seq "$rounds"); do
  for world in "${worlds[@]}"; do
    for side in before after; do
      bin=$before
      [ $side = after ] && bin=$after
      "$bin" --run "$world" >> "$out/$side" || exit 1
    done
  done
done

echo "| world | before ms | after ms | speed-up | before heap MB | after heap MB | before path | after path | same path |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
for world in "${worlds[@]}"; do
  awk -v world="$world" '
    $1 == world ":" {
      side = (FILENAME ~ /\/before$/) ? "b" : "a"
      if (!(side in cpu) || $3 < cpu[side]) cpu[side] = $3
      heap[side] = $6
      path[side] = $9
      digest[side] = $11
    }
    END {
      same = path["b"] == path["a"] && digest["b"] == digest["a"]
      printf "| %s | %.1f | %.1f | %.1fx | %.2f | %.2f | %s | %s | %s |\n", world, cpu["b"],
        cpu["a"], cpu["b"] / cpu["a"], heap["b"], heap["a"], path["b"], path["a"],
        same ? "yes" : (path["b"] == "none" ? "found now" : "NO")
    }' "$out/before" "$out/after"
done
