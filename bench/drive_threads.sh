#!/bin/bash
# The drive phase's wall time on 1, 2, 4 and 8 threads and on every core,
# side by side:
#
#   bench/drive_threads.sh [BENCH] [ROUNDS] [CONFIG[:CYCLES] ...]
#
# BENCH is drive_threads_bench (default build/bench/drive_threads_bench),
# ROUNDS the rounds (default 3), the configurations those of the benchmark
# (default 2 3 5: wide64/1000, /5000, /10000). The grown networks are kept
# in build/bench-cache, so only the first run grows them. Every round runs
# each thread count in turn, so that the machine's load falls on all alike.
# The table gives each count's smallest time of a phase, its speed-up
# against one thread, and whether the motives are the same for every count.
set -u
bench=${1:-build/bench/drive_threads_bench}
rounds=${2:-3}
configs=(2 3 5)
if [ $# -gt 2 ]; then
  shift 2
  configs=("$@")
fi
cores=$(nproc)
counts=(1 2 4 8)
[ "$cores" -gt 8 ] && counts+=("$cores")
cache=build/bench-cache
mkdir -p "$cache"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Grown once on every core, before any round.
for c in "${configs[@]}"; do
  "$bench" --cache="$cache" --repeat=1 "$c" > /dev/null || exit 1
done
for r in $(seq "$rounds"); do
  for c in "${configs[@]}"; do
    for t in "${counts[@]}"; do
      KAVRA_THREADS=$t "$bench" --cache="$cache" "$c" >> "$out/${c%%:*}.$t" || exit 1
    done
  done
done

printf "| configuration | mediators |"
for t in "${counts[@]}"; do printf " %s thread(s) ms |" "$t"; done
echo " speed-up, most threads | same motives |"
printf "|---|---|"
for t in "${counts[@]}"; do printf "%s" "---|"; done
echo "---|---|"
for c in "${configs[@]}"; do
  c=${c%%:*}
  awk -v counts="${counts[*]}" '
    {
      split(FILENAME, parts, "."); t = parts[length(parts)]
      match($0, /best [0-9.]+ ms/); ms = substr($0, RSTART + 5, RLENGTH - 8) + 0
      if (!(t in best) || ms < best[t]) best[t] = ms
      match($0, /motives [0-9a-f]+/); digest[substr($0, RSTART + 8, RLENGTH - 8)] = 1
      name = $1; match($0, /mediators [0-9]+/); med = substr($0, RSTART + 10, RLENGTH - 10)
    }
    END {
      n = split(counts, ts, " ")
      line = "| " name " | " med " |"
      for (i = 1; i <= n; i++) line = line sprintf(" %.2f |", best[ts[i]])
      same = 0; for (d in digest) same++
      line = line sprintf(" %.2fx | %s |", best[ts[1]] / best[ts[n]], same == 1 ? "yes" : "NO")
      print line
    }' "$out/$c".*
done
