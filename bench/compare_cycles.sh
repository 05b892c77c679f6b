#!/bin/bash
# Compares two builds of network_cycle_bench side by side:
#
#   bench/compare_cycles.sh BEFORE AFTER [ROUNDS] [CONFIG:CYCLES ...]
#
# BEFORE and AFTER are network_cycle_bench (or network_cycle_bench50)
# executables. Each run (by default grid11 for 20,000 cycles, wide64/200
# for 4,000 and wide64/1000 for 1,500: 0:20000 1:4000 2:1500) is made with
# `--run` by one and then the other, ROUNDS times (default 5), so that the
# machine's load falls on both alike. The table gives each build's smallest
# CPU time per cycle, their ratio, each build's smallest wall time of the
# run and their ratio (what threads shorten: a build walks large drive
# phases on every core unless KAVRA_THREADS says otherwise), the heap and
# the heap and resident
# memory per mediator at the end of the run, and whether the responses
# digest and the MD5 digests of the saved file and the dump agree. The exit
# status is 1 when any of them differs.
set -u
if [ $# -lt 2 ]; then
  echo "usage: $0 BEFORE AFTER [ROUNDS] [CONFIG:CYCLES ...]" >&2
  exit 2
fi
before=$1
after=$2
rounds=${3:-5}
runs=("0 20000" "1 4000" "2 1500")
if [ $# -gt 3 ]; then
  shift 3
  runs=()
  for run in "$@"; do runs+=("${run/:/ }"); done
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for r in $(seq "$rounds"); do
  for run in "${runs[@]}"; do
    set -- $run
    for side in before after; do
      bin=$before
      [ $side = after ] && bin=$after
      "$bin" --run "$1" "$2" > "$out/$side.$1.$r" || exit 1
    done
  done
done

same=1
echo "| configuration | cycles | before us/cycle | after us/cycle | speed-up | before s | after s | wall ratio | before heap MB | after heap MB | heap ratio | heap / mediators, before / after | resident / mediators, before / after | same responses and bytes |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for run in "${runs[@]}"; do
  set -- $run
  line=$(awk -v cycles="$2" '
    FNR == 1 {
      side = (FILENAME ~ /\/before\./) ? "b" : "a"
      match($0, /cpu [0-9.]+ us/); cpu = substr($0, RSTART + 4, RLENGTH - 7) + 0
      if (!(side in best) || cpu < best[side]) best[side] = cpu
      match($0, /cycles in [0-9.]+ s/); s = substr($0, RSTART + 10, RLENGTH - 12) + 0
      if (!(side in wall) || s < wall[side]) wall[side] = s
      match($0, /heap [0-9.]+ MB/); heap[side] = substr($0, RSTART + 5, RLENGTH - 8)
      match($0, /mediators [0-9]+/); med[side] = substr($0, RSTART + 10, RLENGTH - 10)
      if (match($0, /resident [0-9.]+ B/)) {
        res = substr($0, RSTART + 9, RLENGTH - 11) + 0
        if (!(side in lowres) || res < lowres[side]) lowres[side] = res
      }
      match($0, /digest [0-9a-f]+/); key = substr($0, RSTART + 7, RLENGTH - 7)
      split($0, words, " "); name = words[1] "/" words[3]; sub(/:$/, "", name)
    }
    FNR == 2 {
      key = key " " $0
      if (!(side in keys)) keys[side] = key
      else if (keys[side] != key) keys[side] = "varies"
    }
    END {
      ok = keys["b"] == keys["a"] && keys["b"] != "varies"
      printf "| %s | %s | %.1f | %.1f | %.2fx | %.2f | %.2f | %.2fx | %.2f | %.2f | %.2fx | %.0f / %.0f bytes | %.0f / %.0f bytes | %s |\n",
        name, cycles, best["b"], best["a"], best["b"] / best["a"],
        wall["b"], wall["a"], wall["b"] / (wall["a"] > 0 ? wall["a"] : 1e-9), heap["b"], heap["a"],
        heap["a"] / heap["b"], heap["b"] * 1048576 / med["b"], heap["a"] * 1048576 / med["a"],
        lowres["b"], lowres["a"], ok ? "yes" : "NO"
    }' "$out"/before."$1".* "$out"/after."$1".*)
  echo "$line"
  case "$line" in *"| NO |") same=0 ;; esac
done
[ $same = 1 ]
