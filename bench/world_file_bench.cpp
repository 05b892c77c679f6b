// Saving and loading world files, beside plain I/O of the same bytes.
//
// Worlds of 1 and of 100 creatures with two mushrooms and two pools, on a
// 6 x 6 and a 16 x 16 block terrain, built from fixed seeds and run untimed
// until every brain holds its limit of 200 mediators. Save is saveWorld to
// a scratch file (in /dev/shm where there is one): the whole file written
// beside the old one, flushed, synced and renamed over it. Load is a world
// built from that file as -load builds it: the terrain made from its seed,
// the placement draws, every record read and checked (the world
// is taken down untimed). PlainWrite and
// PlainRead move the same bytes with one fwrite or fread. Bytes per second
// are reported, and at the end how many times plain I/O each one takes. At
// start each world's file size and MD5 are printed, so that two builds can
// be seen to write the same bytes.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/file_bench.h"
#include "network/kavra.h"
#include "world/objects/jozz.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"

namespace {

const int kWarmUpLimit = 100000;

struct SavedWorld {
  const char* name;
  int jozzes;
  int dimension;
  std::unique_ptr<World> world;
  std::string path;   // the saved file
  std::string bytes;  // its content
};

std::vector<SavedWorld>& worlds() {
  static std::vector<SavedWorld> all;
  return all;
}

WorldOptions batchOptions() {
  WorldOptions o;
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  return o;
}

bool brainsFull(const World& w) {
  for (const auto& j : w.jozzes) {
    if (static_cast<int>(j->brain->mediators.size()) < j->brain->MAX_MEDIATORS) return false;
  }
  return true;
}

void build(SavedWorld& s) {
  WorldOptions o = batchOptions();
  o.numJozzes = s.jozzes;
  o.numMushrooms = 2;
  o.numPools = 2;
  o.terrainDimension = s.dimension;
  o.randomSeed = 17;
  s.world.reset(new World(o));
  std::string error;
  if (!initWorld(*s.world, &error)) {
    fprintf(stderr, "%s", error.c_str());
    abort();
  }
  int steps = 0;
  while (!brainsFull(*s.world) && steps < kWarmUpLimit) {
    stepWorld(*s.world);
    steps++;
  }
  s.path = filebench::scratchPath(std::string("world_") + s.name);
  if (!saveWorld(*s.world, s.path.c_str())) abort();
  s.bytes = filebench::readWhole(s.path);
  printf("%s: %zu bytes after %d steps, md5 %s\n", s.name, s.bytes.size(), steps,
         sim::md5Hex(s.bytes).c_str());
}

void report(benchmark::State& state, const SavedWorld& s) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}

void save(benchmark::State& state, SavedWorld* s) {
  for (auto _ : state) {
    if (!saveWorld(*s->world, s->path.c_str())) state.SkipWithError("save failed");
  }
  report(state, *s);
}

void plainWrite(benchmark::State& state, SavedWorld* s) {
  for (auto _ : state) {
    if (!filebench::plainWrite(s->path, s->bytes)) state.SkipWithError("write failed");
  }
  report(state, *s);
}

// Each loaded world is taken down untimed.
void load(benchmark::State& state, SavedWorld* s) {
  for (auto _ : state) {
    WorldOptions o = batchOptions();
    o.loadFile = s->path;
    std::unique_ptr<World> loaded(new World(o));
    std::string error;
    if (!initWorld(*loaded, &error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
  }
  report(state, *s);
}

void plainRead(benchmark::State& state, SavedWorld* s) {
  std::string buf(s->bytes.size(), '\0');
  for (auto _ : state) {
    if (!filebench::plainRead(s->path, &buf)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buf.data());
  }
  report(state, *s);
}

}  // namespace

int main(int argc, char** argv) {
  const bool otherFormat = filebench::otherFormat(argc, argv);
  benchmark::Initialize(&argc, argv);
  worlds().push_back({"jozzes_1", 1, 6, nullptr, "", ""});
  worlds().push_back({"jozzes_100", 100, 16, nullptr, "", ""});
  std::vector<std::pair<std::string, std::string> > pairs;
  for (SavedWorld& s : worlds()) {
    build(s);
    const std::string n = s.name;
    benchmark::RegisterBenchmark(("SaveWorld/" + n).c_str(), save, &s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainWrite/" + n).c_str(), plainWrite, &s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LoadWorld/" + n).c_str(), load, &s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainRead/" + n).c_str(), plainRead, &s)
        ->Unit(benchmark::kMillisecond);
    pairs.push_back({"SaveWorld/" + n, "PlainWrite/" + n});
    pairs.push_back({"LoadWorld/" + n, "PlainRead/" + n});
  }
  filebench::runWithRatios(otherFormat, pairs);
  for (SavedWorld& s : worlds()) unlink(s.path.c_str());
  benchmark::Shutdown();
  return 0;
}
