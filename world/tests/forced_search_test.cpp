// The forced-response search: the paths it finds, the order it expands
// nodes in, and the world it leaves behind.
#include "world/simulation/forced_search.h"

#include <gtest/gtest.h>
#include <string.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/tests/temp_dir.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/terrain/tmaze_terrain.h"
#include "world/tests/batch_options.h"
#include "world/tests/run_program.h"
#include "world/tests/step_world.h"

namespace {

typedef std::pair<int, int> Cell;

// Options of a batch world on a T-maze (tmaze 1: no pools) or a block
// terrain.
WorldOptions worldOptions(int tmaze, int dimension, kavra_ulong seed) {
  WorldOptions o = batchOptions(1, 1, tmaze == 1 ? 0 : 1, seed);
  o.tmazeTerrain = tmaze;
  o.terrainDimension = dimension;
  return o;
}

// A world as the first step of a training run finds it: reset, every
// creature's pending move finished.
std::unique_ptr<World> startedWorld(const WorldOptions& o) {
  std::unique_ptr<World> w(new World(o));
  std::string error;
  if (!initWorld(*w, &error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  resetTraining(*w);
  resetWorld(*w);
  for (int i = 0; i < static_cast<int>(w->jozzes.size()); i++) animateJozz(*w, i);
  return w;
}

struct Shape {
  int tmaze, dimension;
};
// Worlds small enough for the plain search too.
const Shape kSmallShapes[] = {{1, 5}, {1, 7}, {1, 9}, {1, 13}, {0, 4}, {0, 6}, {0, 9}, {0, 12}};
const Shape kLargerShapes[] = {{1, 17}, {1, 21}, {0, 16}, {0, 24}};

template <typename Object>
Cell cellOf(const Object& o) {
  float p[3];
  o.getPosition(p);
  return Cell(static_cast<int>(p[0] / kBlockSize), static_cast<int>(p[2] / kBlockSize));
}

std::string worldName(const Shape& s, int seed) {
  return std::string(s.tmaze ? "T-maze " : "block terrain ") + std::to_string(s.dimension) +
         " seed " + std::to_string(seed);
}

TEST(ForcedSearch, SmallestTmazeIsForwardForwardTurnEatWait) {
  bool turned[2] = {false, false};
  for (int seed = 1; seed <= 40 && !(turned[0] && turned[1]); seed++) {
    std::unique_ptr<World> w = startedWorld(worldOptions(1, 5, seed));
    ASSERT_TRUE(w);
    // The stem runs from (2, 1) to (2, 3) toward +z, where the creature
    // starts facing; the mushroom stands at one end of the bar. Facing +z,
    // +x lies to the left.
    ASSERT_EQ(Cell(2, 1), w->tmaze->path.front());
    const Cell food = w->tmaze->path.back();
    ASSERT_EQ(3, food.second);
    ASSERT_NE(2, food.first);
    const int turn = food.first == 3 ? LEFT : RIGHT;
    turned[turn == LEFT] = true;
    std::vector<int> path;
    EXPECT_TRUE(searchForcedPath(*w, 0, path)) << seed;
    EXPECT_EQ((std::vector<int>{FORWARD, FORWARD, turn, EAT, WAIT}), path) << seed;
  }
  EXPECT_TRUE(turned[0] && turned[1]);
}

TEST(ForcedSearch, HoldingFoodAndWaterTheWayIsJustWait) {
  std::unique_ptr<World> w = startedWorld(worldOptions(0, 6, 4));
  ASSERT_TRUE(w);
  w->jozzes[0]->gotFood = true;
  w->jozzes[0]->gotWater = true;
  std::vector<int> path = {EAT};
  SearchReport report;
  EXPECT_TRUE(searchForcedPath(*w, 0, path, SearchSettings(), &report));
  EXPECT_EQ(std::vector<int>{WAIT}, path);
  EXPECT_EQ(0, report.expanded);
}

// What a search must leave exactly as it was.
struct Snapshot {
  std::vector<Jozz*> slots;
  std::vector<Pose> poses;
  std::vector<std::vector<char>> states;
  std::vector<bool> alive;
  std::vector<std::pair<bool, bool>> flags;
  int nextId;
  bool animate;
  std::string file;

  explicit Snapshot(const World& w) : slots(w.jozzes), nextId(Jozz::nextId), animate(w.animate) {
    for (const Jozz* j : w.jozzes) {
      poses.push_back(j->pose);
      flags.push_back(std::make_pair(j->gotFood, j->gotWater));
    }
    for (const JozzState& s : w.states) {
      const char* bytes = reinterpret_cast<const char*>(&s);
      states.push_back(std::vector<char>(bytes, bytes + sizeof s));
    }
    for (const Mushroom* m : w.mushrooms) alive.push_back(m->alive);
    TempDir dir;
    EXPECT_TRUE(saveWorld(w, dir.file("snapshot.world").c_str()));
    file = readWholeFile(dir.file("snapshot.world"));
  }

  void expectSame(const Snapshot& o, const std::string& what) const {
    EXPECT_EQ(slots, o.slots) << what;
    ASSERT_EQ(poses.size(), o.poses.size()) << what;
    for (size_t k = 0; k < poses.size(); k++) {
      EXPECT_EQ(0, memcmp(&poses[k], &o.poses[k], sizeof(Pose))) << what << " creature " << k;
    }
    EXPECT_EQ(states, o.states) << what;
    EXPECT_EQ(alive, o.alive) << what;
    EXPECT_EQ(flags, o.flags) << what;
    EXPECT_EQ(nextId, o.nextId) << what;
    EXPECT_EQ(animate, o.animate) << what;
    EXPECT_EQ(file, o.file) << what;
  }
};

TEST(ForcedSearch, LeavesTheWorldAsItWas) {
  for (const Shape& s : kSmallShapes) {
    for (int seed = 1; seed <= 6; seed++) {
      WorldOptions o = worldOptions(s.tmaze, s.dimension, seed);
      if (s.tmaze == 0) {
        // Other creatures stand in the way; one mushroom is gone already.
        o.numJozzes = 2;
        o.numMushrooms = 2;
      }
      std::unique_ptr<World> w = startedWorld(o);
      ASSERT_TRUE(w);
      if (s.tmaze == 0) w->mushrooms[1]->alive = false;
      w->animate = true;  // the search does not animate, whatever the world does
      const Snapshot before(*w);
      for (int i = 0; i < static_cast<int>(w->jozzes.size()); i++) {
        std::vector<int> path;
        searchForcedPath(*w, i, path);
        Snapshot(*w).expectSame(before, worldName(s, seed) + " creature " + std::to_string(i));
      }
    }
  }
}

// Replays the path through the world step, as forced training does: the
// brain performs each response, the response that gives food (or water)
// is made in the cell before the target, facing it, and the trial ends
// with the path's last step.
void expectReplay(World& w, const std::vector<int>& path, const std::string& what) {
  w.numTrainingTrials = 1;
  w.forcedResponseTrain = true;
  w.pathIndex = -1;
  const Cell food = w.mushrooms.empty() ? Cell(-1, -1) : cellOf(*w.mushrooms[0]);
  for (size_t k = 0; k < path.size(); k++) {
    ASSERT_EQ(0, w.trial) << what << " step " << k;
    const bool hadFood = w.jozzes[0]->gotFood;
    const bool hadWater = w.jozzes[0]->gotWater;
    stepWorld(w);
    if (k == 0) {
      EXPECT_EQ(path, w.forcedPath) << what;
    }
    const JozzState& s = w.states[0];
    ASSERT_EQ(path[k], s.response) << what << " step " << k;
    int x, z;
    cellInDirection(s.heading, s.cellX, s.cellZ, x, z);
    if (!hadFood && w.jozzes[0]->gotFood) {
      EXPECT_EQ(EAT, path[k]) << what;
      EXPECT_EQ(MUSHROOM, s.objectAhead) << what;
      EXPECT_EQ(food, Cell(x, z)) << what;
      EXPECT_EQ(Cell(x, z), Cell(s.aheadX, s.aheadZ)) << what;
    }
    if (!hadWater && w.jozzes[0]->gotWater && !w.pools.empty()) {
      EXPECT_EQ(DRINK, path[k]) << what;
      EXPECT_EQ(POOL, s.objectAhead) << what;
      EXPECT_EQ(cellOf(*w.pools[0]), Cell(x, z)) << what;
    }
  }
  EXPECT_EQ(1, w.trial) << what;
}

TEST(ForcedSearch, PathsReplayToTheTargets) {
  std::vector<Shape> shapes(std::begin(kSmallShapes), std::end(kSmallShapes));
  shapes.insert(shapes.end(), std::begin(kLargerShapes), std::end(kLargerShapes));
  for (const Shape& s : shapes) {
    const int seeds = s.dimension > 13 ? 2 : 5;
    for (int seed = 1; seed <= seeds; seed++) {
      std::unique_ptr<World> w = startedWorld(worldOptions(s.tmaze, s.dimension, seed));
      ASSERT_TRUE(w);
      std::vector<int> path;
      // Every block terrain is one connected ground, and objects stand on
      // plain cells: the targets can be reached.
      ASSERT_TRUE(searchForcedPath(*w, 0, path)) << worldName(s, seed);
      ASSERT_GE(path.size(), 2u);
      EXPECT_EQ(WAIT, path.back());
      expectReplay(*w, path, worldName(s, seed));
    }
  }
}

TEST(ForcedSearch, IndexedSearchExpandsWhatThePlainOneExpands) {
  int compared = 0;
  for (const Shape& s : kSmallShapes) {
    for (int seed = 1; seed <= 4; seed++) {
      WorldOptions o = worldOptions(s.tmaze, s.dimension, seed);
      if (s.tmaze == 0 && seed % 2 == 0) {
        o.numJozzes = 2;
        o.numMushrooms = 3;
        o.numPools = 2;
      }
      std::unique_ptr<World> w = startedWorld(o);
      ASSERT_TRUE(w);
      for (const bool sort : {true, false}) {
        for (const int depthLimit : {-1, 7}) {
          if (!sort && s.dimension > 7) continue;  // breadth first is slow
          std::vector<int> paths[2];
          std::vector<SearchExpansion> expansions[2];
          SearchReport reports[2];
          bool found[2];
          for (int k = 0; k < 2; k++) {
            SearchSettings settings;
            settings.sortByCost = sort;
            settings.depthLimit = depthLimit;
            settings.closedSet =
                k == 0 ? SearchSettings::LINEAR_CLOSED_LIST : SearchSettings::INDEXED;
            reports[k].expansions = &expansions[k];
            found[k] = searchForcedPath(*w, 0, paths[k], settings, &reports[k]);
          }
          const std::string what = worldName(s, seed) + (sort ? " sorted" : " in order made") +
                                   " depth limit " + std::to_string(depthLimit);
          EXPECT_EQ(found[0], found[1]) << what;
          EXPECT_EQ(paths[0], paths[1]) << what;
          EXPECT_EQ(reports[0].made, reports[1].made) << what;
          EXPECT_EQ(reports[0].expanded, reports[1].expanded) << what;
          EXPECT_LE(reports[1].kept, reports[0].kept) << what;
          EXPECT_TRUE(expansions[0] == expansions[1]) << what;
          EXPECT_GT(expansions[0].size(), 0u) << what;
          compared++;
        }
      }
    }
  }
  EXPECT_GT(compared, 80);
}

// Nodes of equal cost are expanded in the order they were made: if a later
// expansion had the same cost and an earlier serial, it stood in the open
// list when the first was taken and should have gone first.
TEST(ForcedSearch, EqualCostsAreTakenFirstMadeFirstOut) {
  for (const Shape& s : kLargerShapes) {
    for (int seed = 1; seed <= 4; seed++) {
      std::unique_ptr<World> w = startedWorld(worldOptions(s.tmaze, s.dimension, seed));
      ASSERT_TRUE(w);
      std::vector<int> path;
      std::vector<SearchExpansion> expansions;
      SearchReport report;
      report.expansions = &expansions;
      ASSERT_TRUE(searchForcedPath(*w, 0, path, SearchSettings(), &report));
      std::map<int, int64_t> lastSerial;
      int ties = 0;
      for (const SearchExpansion& e : expansions) {
        auto it = lastSerial.find(e.cost);
        if (it != lastSerial.end()) {
          EXPECT_LT(it->second, e.serial) << worldName(s, seed) << " cost " << e.cost;
          ties++;
        }
        lastSerial[e.cost] = e.serial;
      }
      EXPECT_GT(ties, 0);
    }
  }
  // On the smallest T-maze the root's five children all cost what it
  // costs: the first made, FORWARD, is expanded next.
  std::unique_ptr<World> w = startedWorld(worldOptions(1, 5, 1));
  std::vector<int> path;
  std::vector<SearchExpansion> expansions;
  SearchReport report;
  report.expansions = &expansions;
  ASSERT_TRUE(searchForcedPath(*w, 0, path, SearchSettings(), &report));
  ASSERT_GE(expansions.size(), 2u);
  EXPECT_EQ(kNoResponse, expansions[0].response);
  EXPECT_EQ(FORWARD, expansions[1].response);
  EXPECT_EQ(1, expansions[1].serial);
  EXPECT_EQ(expansions[0].cost, expansions[1].cost);
  EXPECT_EQ(10000 + 3, expansions[0].cost);  // 2 along the stem, 1 along the bar
}

TEST(ForcedSearch, InTheOrderMadeWithoutSorting) {
  std::unique_ptr<World> w = startedWorld(worldOptions(1, 5, 2));
  std::vector<int> path;
  std::vector<SearchExpansion> expansions;
  SearchReport report;
  report.expansions = &expansions;
  ASSERT_TRUE(searchForcedPath(*w, 0, path, SearchSettings{false}, &report));
  for (size_t k = 1; k < expansions.size(); k++) {
    EXPECT_LT(expansions[k - 1].serial, expansions[k].serial);
    EXPECT_LE(expansions[k - 1].depth, expansions[k].depth);  // breadth first
  }
  // Breadth first finds a shortest path: still five responses.
  EXPECT_EQ(5u, path.size());
}

// The success node is recognised before the depth limit is looked at: the
// food is 4 responses away, so a limit of 4 still finds it and 3 does not.
TEST(ForcedSearch, DepthLimit) {
  const struct {
    int limit;
    bool found;
  } cases[] = {{3, false}, {4, true}, {-1, true}};
  for (const auto& c : cases) {
    std::unique_ptr<World> w = startedWorld(worldOptions(1, 5, 3));
    std::vector<int> path;
    EXPECT_EQ(c.found, searchForcedPath(*w, 0, path, true, c.limit)) << c.limit;
    EXPECT_EQ(c.found ? 5u : 0u, path.size()) << c.limit;
  }
}

// A mushroom walled in on a flat terrain: every reachable situation is
// tried, then the search gives up; with a smaller bound it gives up
// sooner.
TEST(ForcedSearch, UnreachableTargetEndsWithoutAPath) {
  const int n = 24;
  StepWorld s(n, n);
  for (int i = 15; i <= 19; i++) {
    for (int j = 15; j <= 19; j++) {
      if (i == 15 || i == 19 || j == 15 || j == 19) s.terrain().cells[i][j].height = 2;
    }
  }
  s.terrain().labelRegions();
  s.terrain().build();
  s.addJozz(2, 3, HEADING_PLUS_X);
  s.addMushroom(17, 17);
  resetWorld(s.w);  // no pools: thirst met
  animateJozz(s.w, 0);
  const Snapshot before(s.w);

  std::vector<int> path = {FORWARD};
  SearchReport report;
  EXPECT_FALSE(searchForcedPath(s.w, 0, path, SearchSettings(), &report));
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(report.exhausted);
  // Each situation at most once: cells outside the wall, 4 headings, and
  // the pending moves a response leaves (1 level step or none, turns of 90
  // degrees or none).
  const int64_t cells = n * n - 25;
  EXPECT_LE(report.expanded, cells * 4 * 6);
  EXPECT_GE(report.expanded, cells * 4);
  Snapshot(s.w).expectSame(before, "after the full search");

  SearchSettings bounded;
  bounded.maxExpansions = 100;
  EXPECT_FALSE(searchForcedPath(s.w, 0, path, bounded, &report));
  EXPECT_TRUE(report.exhausted);
  EXPECT_EQ(100, report.expanded);
  Snapshot(s.w).expectSame(before, "after the bounded search");

  // Forced training then leaves the brain to choose.
  s.w.numTrainingTrials = 2;
  s.w.forcedResponseTrain = true;
  s.w.jozzes[0]->brain->responseOverride = FORWARD;
  stepWorld(s.w);
  EXPECT_EQ(-2, s.w.pathIndex);
  EXPECT_EQ(NULL_RESPONSE, s.w.jozzes[0]->brain->responseOverride);
  stepWorld(s.w);
  EXPECT_EQ(-2, s.w.pathIndex);
  EXPECT_EQ(NULL_RESPONSE, s.w.jozzes[0]->brain->responseOverride);
}

TEST(SearchNode, Cost) {
  SearchTargets targets;
  targets.blockSize = kBlockSize;
  targets.mushroomCells = {Cell(4, 5), Cell(0, 9)};
  targets.poolCells = {Cell(2, 1)};
  targets.aliveSets = {{1, 1}, {0, 1}, {0, 0}};
  const struct {
    bool food, water;
    int aliveSet;
    bool pools;
    bool computed;
    int cost;
  } cases[] = {
      {true, true, 0, true, true, 0},
      {false, true, 0, true, true, 10000 + 3 + 2},   // the nearer mushroom
      {false, true, 1, true, true, 10000 + 1 + 6},   // only the far one is alive
      {false, true, 2, true, false, -1},             // none alive
      {true, false, 2, true, true, 10000 + 1 + 2},   // the pool
      {true, false, 0, false, false, -1},            // no pool at all
      {false, false, 0, true, true, 20000 + 1 + 2},  // the nearest of either kind
      {false, false, 2, true, false, -1},
      {true, true, 2, false, true, 0},
  };
  for (const auto& c : cases) {
    SearchTargets t = targets;
    if (!c.pools) t.poolCells.clear();
    SearchNode node;
    node.pose.x = 1.5f * kBlockSize;  // cell (1, 3)
    node.pose.z = 3.5f * kBlockSize;
    node.gotFood = c.food;
    node.gotWater = c.water;
    node.aliveSet = c.aliveSet;
    EXPECT_EQ(c.computed, node.computeCost(t)) << c.food << c.water << c.aliveSet;
    EXPECT_EQ(c.cost, node.cost) << c.food << c.water << c.aliveSet;
  }
}

TEST(SearchNode, SameStateComparesCellHeadingMoveAndFlags) {
  SearchNode a;
  a.cellX = 3;
  a.cellZ = 4;
  a.heading = 1;
  a.moveKind = MOVE_FORWARD;
  a.moveRemaining = 0.05f;
  SearchNode b = a;
  // Not compared: ramp directions, mushroom flags, depth, pose, cost.
  b.upRampDirection = 3;
  b.downRampDirection = 0;
  b.aliveSet = 2;
  b.depth = 9;
  b.pose.x = 1.0f;
  b.cost = 17;
  EXPECT_TRUE(a.sameState(b));
  const struct {
    const char* what;
    void (*change)(SearchNode&);
  } changes[] = {
      {"cell x", [](SearchNode& n) { n.cellX++; }},
      {"cell z", [](SearchNode& n) { n.cellZ--; }},
      {"heading", [](SearchNode& n) { n.heading = 2; }},
      {"move kind", [](SearchNode& n) { n.moveKind = MOVE_LEFT; }},
      {"move remaining", [](SearchNode& n) { n.moveRemaining = 0.0559f; }},
      {"food", [](SearchNode& n) { n.gotFood = true; }},
      {"water", [](SearchNode& n) { n.gotWater = true; }},
  };
  for (const auto& c : changes) {
    SearchNode d = a;
    c.change(d);
    EXPECT_FALSE(a.sameState(d)) << c.what;
    EXPECT_FALSE(d.sameState(a)) << c.what;
  }
}

}  // namespace
