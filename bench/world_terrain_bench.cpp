// Generating the world's terrains: the block terrain with the parameters the
// world uses (elevations to 5, platforms of 2 to half the dimension, 10 of
// them, block size 0.05), and the T-maze, at several dimensions. Each
// iteration builds one terrain from a new seed.
#include <algorithm>

#include "benchmark/benchmark.h"
#include "world/terrain/terrain.h"
#include "world/terrain/tmaze_terrain.h"

static void BM_BlockTerrain(benchmark::State& state) {
  const int dim = static_cast<int>(state.range(0));
  kavra_ulong seed = 1;
  for (auto _ : state) {
    Terrain t(seed++, dim, dim, 5, 2, std::max(2, dim / 2), 10, 0, 0.05f);
    benchmark::DoNotOptimize(t.cells.data());
  }
  state.counters["cells"] = dim * dim;
}
BENCHMARK(BM_BlockTerrain)->Arg(4)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

static void BM_TmazeTerrain(benchmark::State& state) {
  const int dim = static_cast<int>(state.range(0));
  kavra_ulong seed = 1;
  for (auto _ : state) {
    TmazeTerrain t(seed++, dim, dim, 0.05f);
    benchmark::DoNotOptimize(t.path.data());
  }
  state.counters["cells"] = dim * dim;
}
BENCHMARK(BM_TmazeTerrain)->Arg(5)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

// A height query at a random point, as every placement and move makes them.
static void BM_TerrainHeight(benchmark::State& state) {
  const int dim = static_cast<int>(state.range(0));
  Terrain t(1, dim, dim, 5, 2, std::max(2, dim / 2), 10, 0, 0.05f);
  Random r(7);
  const float size = dim * 0.05f;
  for (auto _ : state) {
    float h;
    Vector3 n;
    t.getHeight(static_cast<float>(r.RAND_PROB()) * size,
                static_cast<float>(r.RAND_PROB()) * size, h, n);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_TerrainHeight)->Arg(4)->Arg(32)->Arg(128);

BENCHMARK_MAIN();
