// Forced training's search against the terrain's size: the time and the
// memory of one forced-response search for the creature of a fresh training
// world, beside a plain breadth-first search over the terrain's cells.
//
// Worlds, each at 7, 16, 32, 64, 128, 256 and 512 cells a side:
//   tmaze/N   the T-maze (seed 1): the way to the mushroom at the corridor's end;
//   block/N   the world's block terrain (seed 4), a mushroom and a pool;
//   walled/N  a flat terrain whose mushroom stands in a ring of walls two
//             blocks high: there is no path, and the search tries every
//             situation the creature can reach before it says so;
// and two more block terrains: block/224s6, the first size at which a
// search needs more than 400,000 expansions, and block/320s1, a search of
// 392,256 expansions.
//
// For each world: the search's CPU time (the best of --rounds rounds, each
// repeating the search until it has taken 50 ms), the peak of the heap it
// takes above what the world holds (every allocation is counted), the path's
// length and a digest of it; then the same for the breadth-first search from
// the creature's cell over the cells a creature can step between (same
// height, or along a ramp), and the cells it reaches.
//
//   world_search_bench [--rounds=N] [--max=DIM]   the table (default 3 rounds, all sizes)
//   world_search_bench --list                     the worlds' names
//   world_search_bench --run NAME                 one world, one line: cpu, heap, path, digest
//
// --run is what bench/compare_search.sh calls to set two builds side by side.
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/random.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/simulation/forced_search.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/terrain/terrain.h"
#include "world/tests/terrain_test_peer.h"

// Every allocation goes through these, so that the live heap and its peak
// are known at any time.
namespace heap {
size_t live = 0;
size_t peak = 0;
void* take(size_t size) {
  void* p = malloc(size == 0 ? 1 : size);
  if (p == nullptr) return nullptr;
  live += malloc_usable_size(p);
  if (live > peak) peak = live;
  return p;
}
void give(void* p) {
  if (p == nullptr) return;
  live -= malloc_usable_size(p);
  free(p);
}
}  // namespace heap

void* operator new(size_t size) {
  void* p = heap::take(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return heap::take(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return heap::take(size); }
void operator delete(void* p) noexcept { heap::give(p); }
void operator delete(void* p, size_t) noexcept { heap::give(p); }
void operator delete[](void* p) noexcept { heap::give(p); }
void operator delete[](void* p, size_t) noexcept { heap::give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heap::give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heap::give(p); }

namespace {

enum Family { TMAZE, BLOCK, WALLED };
const char* const kFamilies[] = {"tmaze", "block", "walled"};
const int kSizes[] = {7, 16, 32, 64, 128, 256, 512};

struct Case {
  Family family;
  int dimension;
  kavra_ulong seed;
  std::string name;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  const kavra_ulong seeds[] = {1, 4, 1};
  for (int f = TMAZE; f <= WALLED; f++) {
    for (const int d : kSizes) {
      cases.push_back(Case{static_cast<Family>(f), d, seeds[f],
                           std::string(kFamilies[f]) + "/" + std::to_string(d)});
    }
  }
  cases.push_back(Case{BLOCK, 224, 6, "block/224s6"});
  cases.push_back(Case{BLOCK, 320, 1, "block/320s1"});
  return cases;
}

double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The world as the first step of a training run finds it.
std::unique_ptr<World> trainingWorld(const Case& c) {
  WorldOptions o;
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  o.randomSeed = c.seed;
  o.numTrainingTrials = 1;
  o.forcedResponseTrain = true;
  o.terrainDimension = c.dimension;
  o.tmazeTerrain = c.family == TMAZE ? 1 : 0;
  if (c.family == TMAZE) o.numPools = 0;
  std::unique_ptr<World> w(new World(o));
  std::string error;
  if (!initWorld(*w, &error)) {
    fprintf(stderr, "%s: %s", c.name.c_str(), error.c_str());
    return nullptr;
  }
  resetTraining(*w);
  resetWorld(*w);
  animateJozz(*w, 0);
  return w;
}

// A flat terrain, the creature at (1, 1) facing +x, the mushroom at
// (n - 3, n - 3) inside a ring of walls; no pool (thirst is met).
std::unique_ptr<World> walledWorld(int n) {
  std::unique_ptr<World> w(new World());
  w->animate = false;
  w->terrain.reset(new Terrain(1, n, n, 0, 0, 0, 0, 0, kBlockSize));
  w->random.reset(new Random(11));
  const int m = n - 3;
  for (int i = m - 1; i <= m + 1; i++) {
    for (int j = m - 1; j <= m + 1; j++) {
      if (i != m || j != m) w->terrain->cells[i][j].height = 2;
    }
  }
  TerrainTestPeer::labelRegions(*w->terrain);
  w->terrain->build();
  const float white[3] = {1, 1, 1};
  Jozz* jozz = new Jozz(white, w->terrain.get(), 1, w->random.get(), 1.0, 1.0);
  jozz->setCell(1, 1, 3);  // yaw 270: facing +x
  w->jozzes.emplace_back(jozz);
  w->states.push_back(JozzState());
  Random placement(3);
  Mushroom* mushroom = new Mushroom(white, w->terrain.get(), &placement);
  mushroom->placeAtCell(m, m);
  w->mushrooms.emplace_back(mushroom);
  resetWorld(*w);
  animateJozz(*w, 0);
  return w;
}

std::unique_ptr<World> worldOf(const Case& c) {
  return c.family == WALLED ? walledWorld(c.dimension) : trainingWorld(c);
}

// Whether a creature can step from cell (ci, cj) to its neighbour (ni, nj)
// in direction d: both on the same level, or one a ramp running that way
// whose other end is a block higher or lower.
bool canStep(const Terrain& t, int ci, int cj, int ni, int nj, int d) {
  const TerrainCell& c = t.cells[ci][cj];
  const TerrainCell& n = t.cells[ni][nj];
  auto along = [d](const TerrainCell& cell) {
    return cell.rampDirection == d || cell.rampDirection == (d + 2) % 4;
  };
  if (c.kind != RAMP && n.kind != RAMP) return c.height == n.height;
  if ((c.kind == RAMP && !along(c)) || (n.kind == RAMP && !along(n))) return false;
  return abs(c.height - n.height) <= 1;
}

// Breadth first over the cells from (x, z): the cells reached.
int cellsReached(const Terrain& t, int x, int z) {
  std::vector<int> distance(static_cast<size_t>(t.width) * t.depth, -1);
  std::vector<std::pair<int, int>> queue;
  queue.reserve(distance.size());
  distance[static_cast<size_t>(x) * t.depth + z] = 0;
  queue.push_back(std::make_pair(x, z));
  for (size_t head = 0; head < queue.size(); head++) {
    const int ci = queue[head].first, cj = queue[head].second;
    const int here = distance[static_cast<size_t>(ci) * t.depth + cj];
    for (int d = 0; d < 4; d++) {
      int ni, nj;
      cellInDirection(d, ci, cj, ni, nj);
      if (!t.inside(ni, nj)) continue;
      int& there = distance[static_cast<size_t>(ni) * t.depth + nj];
      if (there >= 0 || !canStep(t, ci, cj, ni, nj, d)) continue;
      there = here + 1;
      queue.push_back(std::make_pair(ni, nj));
    }
  }
  return static_cast<int>(queue.size());
}

struct Measure {
  double seconds = 0;  // CPU time of one run, the best round
  double heapMB = 0;   // peak heap above what was live before
};

// Runs f until it has taken at least 50 ms, `rounds` times.
template <typename F>
Measure measure(int rounds, F f) {
  Measure best;
  for (int round = 0; round < rounds; round++) {
    int runs = 0;
    const double start = cpuSeconds();
    double spent = 0;
    do {
      const size_t before = heap::live;
      heap::peak = heap::live;
      f();
      const double mb = static_cast<double>(heap::peak - before) / (1 << 20);
      if (mb > best.heapMB) best.heapMB = mb;
      runs++;
      spent = cpuSeconds() - start;
    } while (spent < 0.05);
    const double each = spent / runs;
    if (round == 0 || each < best.seconds) best.seconds = each;
  }
  return best;
}

struct Result {
  Measure search, bfs;
  size_t pathLength = 0;
  bool found = false;
  uint64_t digest = 0;
  int cells = 0;
};

Result runCase(const Case& c, int rounds) {
  Result r;
  std::unique_ptr<World> w = worldOf(c);
  if (!w) exit(1);
  std::vector<int> path;
  r.search = measure(rounds, [&] { r.found = searchForcedPath(*w, 0, path); });
  r.pathLength = path.size();
  r.digest = 1469598103934665603ull;
  for (const int response : path) {
    r.digest = (r.digest ^ static_cast<uint64_t>(response)) * 1099511628211ull;
  }
  int x, z;
  objectCell(*w->terrain, *w->jozzes[0], &x, &z);
  r.bfs = measure(rounds, [&] { r.cells = cellsReached(*w->terrain, x, z); });
  return r;
}

std::string pathText(const Result& r) {
  return r.found ? std::to_string(r.pathLength) : std::string("none");
}

int runOne(const std::string& name) {
  for (const Case& c : allCases()) {
    if (c.name != name) continue;
    const Result r = runCase(c, 1);
    printf("%s: cpu %.3f ms heap %.2f MB path %s digest %016llx\n", c.name.c_str(),
           r.search.seconds * 1e3, r.search.heapMB, pathText(r).c_str(),
           static_cast<unsigned long long>(r.found ? r.digest : 0));
    return 0;
  }
  fprintf(stderr, "no world named %s\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  int maxDimension = 512;
  for (int a = 1; a < argc; a++) {
    if (strcmp(argv[a], "--run") == 0 && a + 1 < argc) return runOne(argv[a + 1]);
    if (strcmp(argv[a], "--list") == 0) {
      for (const Case& c : allCases()) printf("%s\n", c.name.c_str());
      return 0;
    }
    if (strncmp(argv[a], "--rounds=", 9) == 0) {
      rounds = atoi(argv[a] + 9);
    } else if (strncmp(argv[a], "--max=", 6) == 0) {
      maxDimension = atoi(argv[a] + 6);
    } else {
      fprintf(stderr, "usage: %s [--rounds=N] [--max=DIM] | --list | --run NAME\n", argv[0]);
      return 2;
    }
  }
  if (rounds < 1) rounds = 1;
  printf("| world | path | search ms | search heap MB | cells reached | BFS ms | BFS heap MB |"
         " search / BFS time |\n");
  printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Case& c : allCases()) {
    if (c.dimension > maxDimension) continue;
    const Result r = runCase(c, rounds);
    printf("| %s | %s | %.3f | %.2f | %d | %.3f | %.2f | %.0fx |\n", c.name.c_str(),
           pathText(r).c_str(), r.search.seconds * 1e3, r.search.heapMB, r.cells,
           r.bfs.seconds * 1e3, r.bfs.heapMB, r.search.seconds / r.bfs.seconds);
    fflush(stdout);
  }
  return 0;
}
