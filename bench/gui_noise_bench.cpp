// Gradient noise calls per second in one, two and three dimensions, and a
// four-octave sum, over the initial 4-wide and the largest 256-wide tables.
#include "benchmark/benchmark.h"
#include "gui/noise.h"

namespace {

// Points that walk across many lattice cells, so the tables are really read.
double walk(int i) { return (i % 4096) * 0.173 - 300.0; }

void BM_Noise1D(benchmark::State& state) {
  setNoiseTableSize(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(noise1D(walk(i++)));
  state.SetItemsProcessed(state.iterations());
}

void BM_Noise2D(benchmark::State& state) {
  setNoiseTableSize(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    double v[2] = {walk(i), walk(i * 7 + 3)};
    ++i;
    benchmark::DoNotOptimize(noise2D(v));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Noise3D(benchmark::State& state) {
  setNoiseTableSize(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    double v[3] = {walk(i), walk(i * 7 + 3), walk(i * 13 + 5)};
    ++i;
    benchmark::DoNotOptimize(noise3D(v));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FractalNoise3D(benchmark::State& state) {
  setNoiseTableSize(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fractalNoise3D(walk(i), walk(i * 7 + 3), walk(i * 13 + 5), 2, 2, 4));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Noise1D)->Arg(4)->Arg(256);
BENCHMARK(BM_Noise2D)->Arg(4)->Arg(256);
BENCHMARK(BM_Noise3D)->Arg(4)->Arg(256);
BENCHMARK(BM_FractalNoise3D)->Arg(4)->Arg(256);
BENCHMARK_MAIN();
