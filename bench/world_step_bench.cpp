// The headless world: steps per second with 1 and 5 creatures whose brains
// hold their limit of mediators, the share of a step spent outside the
// brains' cycles, and saving and loading a world of 5 full brains.
//
// Worlds are built from fixed seeds on a 6 x 6 block terrain with two
// mushrooms and two pools, and run untimed until every brain holds
// MAX_MEDIATORS mediators; the timed steps go on from there.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "network/kavra.h"
#include "world/objects/jozz.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"

namespace {

const int kWarmUpLimit = 200000;

WorldOptions batchOptions(int jozzes) {
  WorldOptions o;
  o.numJozzes = jozzes;
  o.numMushrooms = 2;
  o.numPools = 2;
  o.terrainDimension = 6;
  o.randomSeed = 17;
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  return o;
}

bool brainsFull(const World& w) {
  for (const Jozz* j : w.jozzes) {
    if (static_cast<int>(j->brain->mediators.size()) < j->brain->MAX_MEDIATORS) return false;
  }
  return true;
}

// A world of `jozzes` creatures whose brains are full; the steps it took.
std::unique_ptr<World> fullWorld(int jozzes, int* warmUp) {
  std::unique_ptr<World> w(new World(batchOptions(jozzes)));
  std::string error;
  if (!initWorld(*w, &error)) return nullptr;
  int steps = 0;
  while (!brainsFull(*w) && steps < kWarmUpLimit) {
    stepWorld(*w);
    steps++;
  }
  *warmUp = steps;
  return brainsFull(*w) ? std::move(w) : nullptr;
}

// A clock cheap enough to read around every brain cycle.
double seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Steps per second of the whole step.
void BM_WorldStep(benchmark::State& state) {
  int warmUp = 0;
  std::unique_ptr<World> w = fullWorld(static_cast<int>(state.range(0)), &warmUp);
  if (!w) {
    state.SkipWithError("the brains did not fill up");
    return;
  }
  for (auto _ : state) stepWorld(*w);
  state.counters["warm_up_steps"] = warmUp;
  state.counters["steps_per_s"] =
      benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldStep)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// The step of a running world (stepWorld without training), with the
// brains' cycles timed apart: every creature's sensor vector is made from
// its state and its brain cycled here, and the response it gives is then
// carried out as the step would.
void BM_WorldLogicShare(benchmark::State& state) {
  int warmUp = 0;
  std::unique_ptr<World> w = fullWorld(static_cast<int>(state.range(0)), &warmUp);
  if (!w) {
    state.SkipWithError("the brains did not fill up");
    return;
  }
  const int n = static_cast<int>(w->jozzes.size());
  double total = 0.0, brains = 0.0;
  for (auto _ : state) {
    const double start = seconds();
    bool settled = true;
    for (int i = 0; i < n; i++) settled = animateJozz(*w, i) && settled;
    if (settled) {
      for (int i = 0; i < n; i++) senseJozz(*w, i);
      for (int i = 0; i < n; i++) {
        Jozz& j = *w->jozzes[i];
        Jozz::senseState(w->states[i], j.sensors);
        const double before = seconds();
        const int response = j.brain->cycle(j.sensors);
        brains += seconds() - before;
        respondJozz(*w, i, response);
      }
    }
    total += seconds() - start;
  }
  state.counters["world_logic_percent"] = 100.0 * (total - brains) / total;
  state.counters["world_logic_us_per_step"] = 1e6 * (total - brains) / state.iterations();
}
BENCHMARK(BM_WorldLogicShare)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// Saving and loading a world of 5 full brains, and the file's size.
std::unique_ptr<World>& fiveFullBrains() {
  static std::unique_ptr<World> w;
  static int warmUp = 0;
  if (!w) w = fullWorld(5, &warmUp);
  return w;
}

std::string benchFile() { return "/tmp/world_step_bench_" + std::to_string(getpid()) + ".world"; }

void BM_SaveWorld(benchmark::State& state) {
  std::unique_ptr<World>& w = fiveFullBrains();
  const std::string path = benchFile();
  if (!w) {
    state.SkipWithError("the brains did not fill up");
    return;
  }
  for (auto _ : state) {
    if (!saveWorld(*w, path.c_str())) state.SkipWithError("save failed");
  }
  struct stat st;
  stat(path.c_str(), &st);
  state.counters["file_bytes"] = static_cast<double>(st.st_size);
  unlink(path.c_str());
}
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMillisecond);

void BM_LoadWorld(benchmark::State& state) {
  std::unique_ptr<World>& w = fiveFullBrains();
  const std::string path = benchFile();
  if (!w || !saveWorld(*w, path.c_str())) {
    state.SkipWithError("no world to load");
    return;
  }
  for (auto _ : state) {
    WorldOptions o;
    o.loadFile = path;
    o.graphics = false;
    o.animate = false;
    o.cycles = 0;
    World loaded(o);
    std::string error;
    if (!initWorld(loaded, &error)) state.SkipWithError(error.c_str());
  }
  unlink(path.c_str());
}
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
