// The headless world: steps per second with 1, 5, 10 and 100 creatures
// whose brains hold their limit of mediators, one creature whose brain may
// hold 10,000, the share of a step spent outside the brains' cycles, and
// saving and loading a world of 5 full brains.
//
// Worlds are built from fixed seeds on a 6 x 6 block terrain (12 x 12 for
// 100 creatures) with two mushrooms and two pools, and run untimed until every brain holds
// MAX_MEDIATORS mediators; the timed steps go on from there. Times are the
// CPU time of the process (the benchmark library's cpu_time); every world
// benchmark also reports the time per creature and step, the brains'
// mediators and the heap and resident memory they take per mediator.
#include <benchmark/benchmark.h>
#include <malloc.h>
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

// The limit of the large brain, and the mediators it must hold before its
// steps are timed (it keeps growing towards the limit while they run).
const int kLargeBrainLimit = 10000;
const int kLargeBrainFill = 9800;

size_t liveHeap() { return mallinfo2().uordblks; }

// The resident size of the process now, from /proc/self/statm.
size_t residentBytes() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == NULL) return 0;
  unsigned long pages = 0, resident = 0;
  int got = fscanf(f, "%lu %lu", &pages, &resident);
  fclose(f);
  return got == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The heap and resident memory a world took from its construction on.
struct Footprint {
  size_t heap = liveHeap();
  size_t resident = residentBytes();
};

WorldOptions batchOptions(int jozzes) {
  WorldOptions o;
  o.numJozzes = jozzes;
  o.numMushrooms = 2;
  o.numPools = 2;
  // 100 creatures do not all find a place on 6 x 6 blocks.
  o.terrainDimension = jozzes > 10 ? 12 : 6;
  o.randomSeed = 17;
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  return o;
}

// Every brain holds at least `fill` mediators (its limit when fill is 0).
bool brainsFull(const World& w, int fill = 0) {
  for (const auto& j : w.jozzes) {
    int want = fill > 0 ? fill : j->brain->MAX_MEDIATORS;
    if (static_cast<int>(j->brain->mediators.size()) < want) return false;
  }
  return true;
}

size_t mediatorsOf(const World& w) {
  size_t n = 0;
  for (const auto& j : w.jozzes) n += j->brain->mediators.size();
  return n;
}

// A world of `jozzes` creatures whose brains are full; the steps it took.
// With a `limit`, every brain may hold that many mediators and must hold
// `fill` of them.
std::unique_ptr<World> fullWorld(int jozzes, int* warmUp, int limit = 0,
                                 int fill = 0) {
  std::unique_ptr<World> w(new World(batchOptions(jozzes)));
  std::string error;
  if (!initWorld(*w, &error)) return nullptr;
  if (limit > 0) {
    for (const auto& j : w->jozzes) j->brain->MAX_MEDIATORS = limit;
  }
  int steps = 0;
  while (!brainsFull(*w, fill) && steps < kWarmUpLimit) {
    stepWorld(*w);
    steps++;
  }
  *warmUp = steps;
  return brainsFull(*w, fill) ? std::move(w) : nullptr;
}

// The counters every world benchmark reports.
void reportWorld(benchmark::State& state, const World& w,
                 const Footprint& before, int warmUp) {
  const size_t mediators = mediatorsOf(w);
  const Footprint after;
  const double perMediator = mediators > 0 ? 1.0 / mediators : 0.0;
  state.counters["warm_up_steps"] = warmUp;
  state.counters["mediators"] = static_cast<double>(mediators);
  state.counters["steps_per_s"] =
      benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
  state.counters["creature_steps_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * w.jozzes.size(),
      benchmark::Counter::kIsRate);
  state.counters["heap_B_per_mediator"] =
      (after.heap > before.heap ? after.heap - before.heap : 0) * perMediator;
  state.counters["resident_B_per_mediator"] =
      (after.resident > before.resident ? after.resident - before.resident
                                        : 0) *
      perMediator;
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
  const Footprint before;
  std::unique_ptr<World> w = fullWorld(static_cast<int>(state.range(0)), &warmUp);
  if (!w) {
    state.SkipWithError("the brains did not fill up");
    return;
  }
  for (auto _ : state) stepWorld(*w);
  reportWorld(state, *w, before, warmUp);
}
BENCHMARK(BM_WorldStep)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
// A world of 100 creatures, and the large brain below, change as they run:
// a fixed number of steps makes two builds time the same ones.
BENCHMARK(BM_WorldStep)->Arg(100)->Iterations(50)->Unit(benchmark::kMicrosecond);

// One creature whose brain may hold 10,000 mediators, timed once it holds
// 9,800.
void BM_WorldStepLargeBrain(benchmark::State& state) {
  static std::unique_ptr<World> w;
  static int warmUp = 0;
  static Footprint before;
  if (!w) {
    before = Footprint();
    w = fullWorld(1, &warmUp, kLargeBrainLimit, kLargeBrainFill);
  }
  if (!w) {
    state.SkipWithError("the brain did not fill up");
    return;
  }
  for (auto _ : state) stepWorld(*w);
  reportWorld(state, *w, before, warmUp);
}
BENCHMARK(BM_WorldStepLargeBrain)->Iterations(200)->Unit(benchmark::kMillisecond);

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
