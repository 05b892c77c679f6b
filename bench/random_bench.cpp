// Cost of the generator's draws, next to the standard library's MT19937.
#include <random>

#include "benchmark/benchmark.h"
#include "common/random.h"

static void BM_RandomRand(benchmark::State& state) {
  Random r;
  r.SRAND(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.RAND());
}
BENCHMARK(BM_RandomRand);

static void BM_StdMt19937(benchmark::State& state) {
  std::mt19937 g(1);
  for (auto _ : state) benchmark::DoNotOptimize(g());
}
BENCHMARK(BM_StdMt19937);

static void BM_RandomChoice(benchmark::State& state) {
  Random r;
  r.SRAND(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.RAND_CHOICE(6));
}
BENCHMARK(BM_RandomChoice);

static void BM_RandomChance(benchmark::State& state) {
  Random r;
  r.SRAND(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.RAND_CHANCE(0.3));
}
BENCHMARK(BM_RandomChance);

static void BM_RandomPushPop(benchmark::State& state) {
  Random r;
  r.SRAND(1);
  r.RAND();  // past the regeneration, so each pop returns to a mid-state
  for (auto _ : state) {
    r.RAND_PUSH();
    benchmark::DoNotOptimize(r.RAND());
    r.RAND_POP();
  }
}
BENCHMARK(BM_RandomPushPop);

BENCHMARK_MAIN();
