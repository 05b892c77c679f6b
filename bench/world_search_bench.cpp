// Forced training: the forced-response search and whole forced trials.
//
// BM_Search times one search for the creature of a fresh training world
// (T-mazes of 21 and 31, block terrains of 16 x 16 and 64 x 64, fixed
// seeds), once with the closed list looked through and every node kept
// ("linear") and once with the situations in a hash set ("indexed"). Both
// expand the same nodes in the same order; after the benchmarks a table
// sets them side by side. BM_SearchUnreachable times the indexed search on
// a 64 x 64 flat terrain whose mushroom is walled in: it tries every
// situation the creature can reach, then gives up.
//
// BM_ForcedTrials runs forced trials on a 9 x 9 T-maze, one trial an
// iteration, the brain learning as it goes (the first trial's step also
// searches the path).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <time.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/simulation/forced_search.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/terrain/terrain.h"

namespace {

struct SearchWorld {
  const char* name;
  int tmaze;
  int dimension;
  kavra_ulong seed;
};
const SearchWorld kWorlds[] = {
    {"tmaze21", 1, 21, 2},
    {"tmaze31", 1, 31, 1},
    {"block16", 0, 16, 7},
    {"block64", 0, 64, 2},
};
const char* const kForms[] = {"linear", "indexed"};

WorldOptions trainingOptions(int tmaze, int dimension, kavra_ulong seed, int trials) {
  WorldOptions o;
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  o.tmazeTerrain = tmaze;
  o.terrainDimension = dimension;
  o.randomSeed = seed;
  if (tmaze == 1) o.numPools = 0;
  o.numTrainingTrials = trials;
  o.forcedResponseTrain = true;
  return o;
}

// The world as the first training step finds it.
std::unique_ptr<World> startedWorld(const WorldOptions& o) {
  std::unique_ptr<World> w(new World(o));
  std::string error;
  if (!initWorld(*w, &error)) {
    fprintf(stderr, "%s", error.c_str());
    return nullptr;
  }
  resetTraining(*w);
  resetWorld(*w);
  animateJozz(*w, 0);
  return w;
}

double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Measured {
  double seconds = 0;  // per search
  SearchReport report;
  size_t pathLength = 0;
};
std::map<std::string, Measured> measured;  // by world and form

void runSearch(benchmark::State& state, World& w, const SearchSettings& settings,
               const std::string& key) {
  SearchReport report;
  std::vector<int> path;
  double spent = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const double start = cpuSeconds();
    searchForcedPath(w, 0, path, settings, &report);
    spent += cpuSeconds() - start;
    runs++;
  }
  state.counters["expanded"] = static_cast<double>(report.expanded);
  state.counters["made"] = static_cast<double>(report.made);
  state.counters["kept"] = static_cast<double>(report.kept);
  state.counters["path"] = static_cast<double>(path.size());
  Measured& m = measured[key];
  m.seconds = spent / static_cast<double>(runs);
  m.report = report;
  m.pathLength = path.size();
}

void BM_Search(benchmark::State& state) {
  const SearchWorld& sw = kWorlds[state.range(0)];
  const int form = static_cast<int>(state.range(1));
  std::unique_ptr<World> w = startedWorld(trainingOptions(sw.tmaze, sw.dimension, sw.seed, 1));
  if (!w) {
    state.SkipWithError("world not built");
    return;
  }
  state.SetLabel(std::string(sw.name) + "/" + kForms[form]);
  SearchSettings settings;
  settings.closedSet = form == 0 ? SearchSettings::LINEAR_CLOSED_LIST : SearchSettings::INDEXED;
  runSearch(state, *w, settings, std::string(sw.name) + "/" + kForms[form]);
}
BENCHMARK(BM_Search)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

void BM_SearchUnreachable(benchmark::State& state) {
  const int n = 64;
  World w;
  w.animate = false;
  w.terrain = new Terrain(1, n, n, 0, 0, 0, 0, 0, kBlockSize);
  w.random = new Random(11);
  // A ring of walls two blocks high around the mushroom's cell.
  for (int i = 40; i <= 44; i++) {
    for (int j = 40; j <= 44; j++) {
      if (i == 40 || i == 44 || j == 40 || j == 44) w.terrain->cells[i][j].height = 2;
    }
  }
  w.terrain->labelRegions();
  w.terrain->build();
  const float white[3] = {1, 1, 1};
  Jozz* jozz = new Jozz(white, w.terrain, 1, w.random, 1.0, 1.0);
  jozz->setCell(3, 3, 0);
  w.jozzes.push_back(jozz);
  w.states.push_back(JozzState());
  Random placement(3);
  Mushroom* m = new Mushroom(white, w.terrain, &placement);
  m->placeAtCell(42, 42);
  w.mushrooms.push_back(m);
  resetWorld(w);
  animateJozz(w, 0);
  state.SetLabel("block64-walled/indexed");
  runSearch(state, w, SearchSettings(), "block64-walled/indexed");
}
BENCHMARK(BM_SearchUnreachable)->Unit(benchmark::kMillisecond)->MinTime(0.2);

void BM_ForcedTrials(benchmark::State& state) {
  std::unique_ptr<World> w = startedWorld(trainingOptions(1, 9, 1, 1 << 30));
  if (!w) {
    state.SkipWithError("world not built");
    return;
  }
  int64_t steps = 0;
  for (auto _ : state) {
    const int trial = w->trial;
    while (w->trial == trial) {
      stepWorld(*w);
      steps++;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["steps_per_trial"] =
      static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["path"] = static_cast<double>(w->forcedPath.size());
}
BENCHMARK(BM_ForcedTrials)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForcedTrials)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void printTable() {
  printf("\n%-16s %9s %9s %9s %14s %14s %9s\n", "world", "expanded", "made", "path",
         "linear ms", "indexed ms", "speed-up");
  for (const SearchWorld& sw : kWorlds) {
    const auto linear = measured.find(std::string(sw.name) + "/linear");
    const auto indexed = measured.find(std::string(sw.name) + "/indexed");
    if (linear == measured.end() || indexed == measured.end()) continue;
    const Measured& a = linear->second;
    const Measured& b = indexed->second;
    const bool same = a.report.expanded == b.report.expanded && a.report.made == b.report.made &&
                      a.pathLength == b.pathLength;
    printf("%-16s %9lld %9lld %9zu %14.3f %14.3f %8.1fx%s\n", sw.name,
           static_cast<long long>(b.report.expanded), static_cast<long long>(b.report.made),
           b.pathLength, a.seconds * 1e3, b.seconds * 1e3, a.seconds / b.seconds,
           same ? "" : "  (the two forms differ!)");
    printf("%-16s %9s %9s %9s %14lld %14lld %9s\n", "  nodes kept", "", "", "",
           static_cast<long long>(a.report.kept), static_cast<long long>(b.report.kept), "");
  }
  const auto walled = measured.find("block64-walled/indexed");
  if (walled != measured.end()) {
    const Measured& m = walled->second;
    printf("%-16s %9lld %9lld %9s %14s %14.3f  (no path%s)\n", "block64-walled",
           static_cast<long long>(m.report.expanded), static_cast<long long>(m.report.made), "-",
           "-", m.seconds * 1e3, m.report.exhausted ? ", bound reached" : "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  return 0;
}
