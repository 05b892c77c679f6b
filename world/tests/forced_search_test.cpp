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
#include "world/tests/forced_search_test_peer.h"
#include "world/tests/plain_forced_search.h"
#include "world/tests/run_program.h"
#include "world/tests/step_world.h"
#include "world/tests/terrain_test_peer.h"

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
  ForcedSearchTestPeer::Counts counts;
  EXPECT_TRUE(ForcedSearchTestPeer::search(*w, 0, path, true, -1, nullptr, &counts));
  EXPECT_EQ(std::vector<int>{WAIT}, path);
  EXPECT_EQ(0, counts.expanded);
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

  explicit Snapshot(const World& w) : nextId(Jozz::nextId), animate(w.animate) {
    for (const auto& j : w.jozzes) slots.push_back(j.get());
    for (const auto& j : w.jozzes) {
      poses.push_back(j->pose);
      flags.push_back(std::make_pair(j->gotFood, j->gotWater));
    }
    for (const JozzState& s : w.states) {
      const char* bytes = reinterpret_cast<const char*>(&s);
      states.push_back(std::vector<char>(bytes, bytes + sizeof s));
    }
    for (const auto& m : w.mushrooms) alive.push_back(m->alive);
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
  w.pathIndex = kPathNotSearched;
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

// An n x n flat terrain whose mushroom, at (n - 7, n - 7), stands inside a
// ring of walls two blocks high, 5 cells across: no path reaches it. The
// creature starts at (2, 3), and there is no pool (its thirst is met).
struct WalledIn {
  StepWorld s;
  explicit WalledIn(int n) : s(n, n) {
    const int lo = n - 9, hi = n - 5;
    for (int i = lo; i <= hi; i++) {
      for (int j = lo; j <= hi; j++) {
        if (i == lo || i == hi || j == lo || j == hi) s.terrain().cells[i][j].height = 2;
      }
    }
    TerrainTestPeer::labelRegions(s.terrain());
    s.terrain().build();
    s.addJozz(2, 3, HEADING_PLUS_X);
    s.addMushroom(n - 7, n - 7);
    resetWorld(s.w);
    animateJozz(s.w, 0);
  }
};

// What the plain search and the library's search did on one world, and
// whether they agree: the same result, the same path, the same nodes made
// and expanded, and every expanded node (its situation, depth, cost, order
// made and the creature's pose) the same to the bit.
void expectSameSearch(World& w, PlainSearch plain, const std::string& what,
                      bool compareNodes = true) {
  std::vector<int> plainPath, path;
  std::vector<SearchExpansion> plainTrace, trace;
  if (compareNodes) plain.trace = &plainTrace;
  const bool plainFound = plain.run(w, 0, plainPath);
  ForcedSearchTestPeer::Counts counts;
  const bool found = ForcedSearchTestPeer::search(w, 0, path, plain.sortByCost, plain.depthLimit,
                                                  compareNodes ? &trace : nullptr, &counts);
  EXPECT_EQ(plainFound, found) << what;
  EXPECT_EQ(plainPath, path) << what;
  EXPECT_EQ(plain.made, counts.made) << what;
  EXPECT_EQ(plain.expanded, counts.expanded) << what;
  EXPECT_LE(counts.kept, counts.made) << what;
  EXPECT_GT(counts.expanded, 0) << what;
  if (!compareNodes) return;
  ASSERT_EQ(plainTrace.size(), trace.size()) << what;
  for (size_t k = 0; k < trace.size(); k++) {
    ASSERT_TRUE(plainTrace[k] == trace[k]) << what << ": expansion " << k << " differs";
  }
}

TEST(ForcedSearch, ExpandsWhatThePlainSearchExpands) {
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
          PlainSearch plain;
          plain.sortByCost = sort;
          plain.depthLimit = depthLimit;
          const std::string what = worldName(s, seed) + (sort ? " sorted" : " in order made") +
                                   " depth limit " + std::to_string(depthLimit);
          expectSameSearch(*w, plain, what);
          plain.hashedClosedList = true;
          expectSameSearch(*w, plain, what + ", closed list hashed");
          compared++;
        }
      }
    }
  }
  EXPECT_GT(compared, 80);
}

// Worlds with no path, where both searches try every situation there is:
// the walled-in mushroom on a 13 x 13 terrain (the ring from 4 to 8), from
// a few starts and headings, the creature holding water or not (a pool
// outside the ring).
TEST(ForcedSearch, ExpandsWhatThePlainSearchExpandsWhereThereIsNoPath) {
  const struct {
    int x, z, heading;
    bool pool;
  } starts[] = {{2, 3, HEADING_PLUS_X, false}, {5, 10, HEADING_MINUS_Z, true},
                {0, 0, HEADING_MINUS_X, false}, {12, 6, HEADING_PLUS_Z, true},
                {9, 9, HEADING_PLUS_X, true}};
  for (const auto& start : starts) {
    WalledIn walled(13);
    World& w = walled.s.w;
    w.jozzes[0]->setCell(start.x, start.z, (start.heading + 2) % 4);
    if (start.pool) walled.s.addPool(1, 11);
    resetWorld(w);
    animateJozz(w, 0);
    const std::string what = "start " + std::to_string(start.x) + ", " + std::to_string(start.z);
    // With a pool there are twice the situations, and the linear list's
    // time goes with their square.
    if (!start.pool) expectSameSearch(w, PlainSearch(), what);
    PlainSearch hashed;
    hashed.hashedClosedList = true;
    expectSameSearch(w, hashed, what + ", closed list hashed");
  }
}

// A search that starts in the middle of a move (a world saved while a
// creature was moving): the root's pending move is none that a response
// leaves, and its situation is like no other.
TEST(ForcedSearch, ExpandsWhatThePlainSearchExpandsFromAMoveUnderWay) {
  const struct {
    int kind;
    float remaining;
  } moves[] = {{MOVE_FORWARD, 0.02f}, {MOVE_RIGHT, 45.0f}, {MOVE_LEFT, 30.0f}, {MOVE_LEFT, -0.0f}};
  for (const Shape& s : {Shape{1, 7}, Shape{0, 9}}) {
    for (const auto& move : moves) {
      std::unique_ptr<World> w = startedWorld(worldOptions(s.tmaze, s.dimension, 2));
      ASSERT_TRUE(w);
      w->states[0].moveKind = move.kind;
      w->states[0].moveRemaining = move.remaining;
      expectSameSearch(*w, PlainSearch(),
                       worldName(s, 2) + " move " + std::to_string(move.kind) + " " +
                           std::to_string(move.remaining));
    }
  }
}

// On larger worlds the plain search looks its closed list up by situation
// (the linear list would take hours); node by node all the same.
TEST(ForcedSearch, ExpandsWhatThePlainSearchExpandsOnLargeWorlds) {
  const struct {
    Shape shape;
    int seed;
  } worlds[] = {{{1, 63}, 1}, {{1, 127}, 2}, {{0, 64}, 2}, {{0, 128}, 7}, {{0, 512}, 3}};
  for (const auto& c : worlds) {
    std::unique_ptr<World> w = startedWorld(worldOptions(c.shape.tmaze, c.shape.dimension, c.seed));
    ASSERT_TRUE(w);
    PlainSearch plain;
    plain.hashedClosedList = true;
    expectSameSearch(*w, plain, worldName(c.shape, c.seed));
  }
  WalledIn walled(40);
  PlainSearch plain;
  plain.hashedClosedList = true;
  expectSameSearch(walled.s.w, plain, "walled in, 40 x 40");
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
      ASSERT_TRUE(ForcedSearchTestPeer::search(*w, 0, path, true, -1, &expansions));
      std::map<int, int64_t> lastSerial;
      int ties = 0;
      for (const SearchExpansion& e : expansions) {
        auto it = lastSerial.find(e.node.cost);
        if (it != lastSerial.end()) {
          EXPECT_LT(it->second, e.node.serial) << worldName(s, seed) << " cost " << e.node.cost;
          ties++;
        }
        lastSerial[e.node.cost] = e.node.serial;
      }
      EXPECT_GT(ties, 0);
    }
  }
  // On the smallest T-maze the root's five children all cost what it
  // costs: the first made, FORWARD, is expanded next.
  std::unique_ptr<World> w = startedWorld(worldOptions(1, 5, 1));
  std::vector<int> path;
  std::vector<SearchExpansion> expansions;
  ASSERT_TRUE(ForcedSearchTestPeer::search(*w, 0, path, true, -1, &expansions));
  ASSERT_GE(expansions.size(), 2u);
  EXPECT_EQ(kNoResponse, expansions[0].node.response);
  EXPECT_EQ(FORWARD, expansions[1].node.response);
  EXPECT_EQ(1, expansions[1].node.serial);
  EXPECT_EQ(expansions[0].node.cost, expansions[1].node.cost);
  EXPECT_EQ(10000 + 3, expansions[0].node.cost);  // 2 along the stem, 1 along the bar
}

TEST(ForcedSearch, InTheOrderMadeWithoutSorting) {
  std::unique_ptr<World> w = startedWorld(worldOptions(1, 5, 2));
  std::vector<int> path;
  std::vector<SearchExpansion> expansions;
  ASSERT_TRUE(ForcedSearchTestPeer::search(*w, 0, path, false, -1, &expansions));
  for (size_t k = 1; k < expansions.size(); k++) {
    EXPECT_LT(expansions[k - 1].node.serial, expansions[k].node.serial);
    EXPECT_LE(expansions[k - 1].node.depth, expansions[k].node.depth);  // breadth first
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
// tried, then the search gives up, and forced training says so once and
// leaves the brain to choose.
TEST(ForcedSearch, UnreachableTargetEndsWithoutAPath) {
  const int n = 24;
  WalledIn walled(n);
  StepWorld& s = walled.s;
  const Snapshot before(s.w);

  std::vector<int> path = {FORWARD};
  ForcedSearchTestPeer::Counts counts;
  EXPECT_FALSE(ForcedSearchTestPeer::search(s.w, 0, path, true, -1, nullptr, &counts));
  EXPECT_TRUE(path.empty());
  // Each situation at most once: cells outside the wall, 4 headings, and
  // the pending moves a response leaves (1 level step or none, turns of 90
  // degrees or none).
  const int64_t cells = n * n - 25;
  EXPECT_LE(counts.expanded, cells * 4 * 6);
  EXPECT_GE(counts.expanded, cells * 4);
  Snapshot(s.w).expectSame(before, "after the full search");

  s.w.numTrainingTrials = 2;
  s.w.forcedResponseTrain = true;
  s.w.jozzes[0]->brain->responseOverride = FORWARD;
  testing::internal::CaptureStderr();
  stepWorld(s.w);
  EXPECT_EQ(kNoPath, s.w.pathIndex);
  EXPECT_EQ(NULL_RESPONSE, s.w.jozzes[0]->brain->responseOverride);
  for (int step = 0; step < 5; step++) stepWorld(s.w);
  EXPECT_EQ(kNoPath, s.w.pathIndex);
  EXPECT_EQ(NULL_RESPONSE, s.w.jozzes[0]->brain->responseOverride);
  EXPECT_EQ("No path reaches food and water: training goes on without forced responses\n",
            testing::internal::GetCapturedStderr());
}

// A search of some 510,000 expansions on a 224 x 224 block terrain: the
// search goes on until it finds the way (a path of 840 steps), and the path
// replays to the targets.
TEST(ForcedSearch, FindsPathsThatTakeManyExpansions) {
  const Shape shape = {0, 224};
  const int seed = 6;
  std::unique_ptr<World> w = startedWorld(worldOptions(shape.tmaze, shape.dimension, seed));
  ASSERT_TRUE(w);
  std::vector<int> path;
  ASSERT_TRUE(searchForcedPath(*w, 0, path)) << worldName(shape, seed);
  EXPECT_GT(path.size(), 500u);
  expectReplay(*w, path, worldName(shape, seed));
}

TEST(SearchNode, Cost) {
  SearchTargets targets;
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
    node.cellX = 1;
    node.cellZ = 3;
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
  // Not compared: ramp directions, mushroom flags, depth, cost.
  b.upRampDirection = 3;
  b.downRampDirection = 0;
  b.aliveSet = 2;
  b.depth = 9;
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
