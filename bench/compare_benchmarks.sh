#!/bin/bash
# Compares two builds of one Google Benchmark executable side by side:
#
#   bench/compare_benchmarks.sh BEFORE AFTER ROUNDS [benchmark flags...]
#
# BEFORE and AFTER are the two executables (the same benchmark source built
# against two versions of the library). Each round runs BEFORE and then
# AFTER with the flags given (a --benchmark_filter, say), so that the
# machine's load falls on both alike. The table gives, for every benchmark,
# each build's smallest CPU time over the rounds and their ratio (before /
# after: above 1 is a speed-up).
set -u
if [ $# -lt 3 ]; then
  echo "usage: $0 BEFORE AFTER ROUNDS [benchmark flags...]" >&2
  exit 2
fi
before=$1
after=$2
rounds=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for r in $(seq "$rounds"); do
  for side in before after; do
    bin=$before
    [ $side = after ] && bin=$after
    "$bin" "$@" --benchmark_format=csv > "$out/$side.$r" 2> /dev/null || exit 1
  done
done

echo "| benchmark | before cpu | after cpu | unit | speed-up |"
echo "|---|---|---|---|---|"
awk -F, '
  FNR == 1 { side = (FILENAME ~ /\/before\./) ? "b" : "a"; next }
  $1 ~ /^"/ && $4 != "" {
    name = $1; gsub(/"/, "", name)
    if (!(name in order)) { order[name] = ++n; names[n] = name }
    key = side SUBSEP name
    if (!(key in best) || $4 + 0 < best[key]) best[key] = $4 + 0
    unit[name] = $5
  }
  END {
    for (i = 1; i <= n; i++) {
      name = names[i]
      b = best["b" SUBSEP name]; a = best["a" SUBSEP name]
      printf "| %s | %.1f | %.1f | %s | %.2fx |\n", name, b, a, unit[name], (a > 0 ? b / a : 0)
    }
  }' "$out"/before.* "$out"/after.*
