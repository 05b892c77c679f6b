// Building a world from its seeds: where the placement draws put every
// creature and object.
#include "world/simulation/world_setup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/random.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/terrain/terrain.h"
#include "world/terrain/tmaze_terrain.h"
#include "world/tests/batch_options.h"

namespace {

typedef std::pair<int, int> Cell;

// Seeds seed, seed + 1 and seed + 2 for the generator, the placement and
// the terrain.
WorldOptions seeded(int jozzes, int mushrooms, int pools, int dimension, kavra_ulong seed) {
  WorldOptions o = batchOptions(jozzes, mushrooms, pools, seed);
  o.terrainDimension = dimension;
  o.objectSeed = seed + 1;
  o.terrainSeed = seed + 2;
  return o;
}

template <typename Object>
Cell cellOf(const Object& o) {
  float p[3];
  o.getPosition(p);
  return Cell(static_cast<int>(p[0] / 0.05f), static_cast<int>(p[2] / 0.05f));
}

// The draws the placement makes, replayed with generators of our own: per
// creature try three colour draws and a placement seed, whose generator
// gives x, z and the orientation code; per object try one seed, whose
// generator gives i and j. Every cell of a 3 x 3 terrain is plain.
TEST(InitWorld, PlacementFollowsTheSeeds) {
  World w(seeded(3, 2, 2, 3, 20));
  const int firstId = Jozz::nextId;
  std::string error;
  ASSERT_TRUE(initWorld(w, &error)) << error;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) ASSERT_EQ(PLAIN, w.terrain->cells[i][j].kind);
  }

  Random placement(21);
  std::set<Cell> creatures;
  int id = firstId;
  for (const auto& jozz : w.jozzes) {
    for (;;) {
      float colour[3];
      for (float& c : colour) c = static_cast<float>(placement.RAND_INTERVAL(0.0, 1.0));
      Random cells(placement.RAND());
      const int x = cells.RAND_CHOICE(3);
      const int z = cells.RAND_CHOICE(3);
      const int orientation = cells.RAND_CHOICE(4);
      const int thisId = id++;
      if (creatures.count(Cell(x, z))) continue;
      creatures.insert(Cell(x, z));
      EXPECT_EQ(thisId, jozz->id);
      EXPECT_EQ(Cell(x, z), cellOf(*jozz));
      EXPECT_FLOAT_EQ((x + 0.5f) * 0.05f, jozz->startPosition[0]);
      EXPECT_FLOAT_EQ((z + 0.5f) * 0.05f, jozz->startPosition[2]);
      EXPECT_EQ(90.0f * orientation, jozz->startYaw);
      for (int k = 0; k < 3; k++) EXPECT_EQ(colour[k], jozz->colour[k]);
      break;
    }
  }
  std::set<Cell> mushrooms, pools;
  for (const auto& m : w.mushrooms) {
    for (;;) {
      Random cells(placement.RAND());
      const int i = cells.RAND_CHOICE(3);
      const Cell c(i, cells.RAND_CHOICE(3));
      if (creatures.count(c) || mushrooms.count(c)) continue;
      mushrooms.insert(c);
      EXPECT_EQ(c, cellOf(*m));
      EXPECT_TRUE(m->alive);
      EXPECT_EQ(1.0f, m->colour[0]);
      EXPECT_EQ(0.0f, m->colour[2]);
      break;
    }
  }
  for (const auto& p : w.pools) {
    for (;;) {
      Random cells(placement.RAND());
      const int i = cells.RAND_CHOICE(3);
      const Cell c(i, cells.RAND_CHOICE(3));
      if (mushrooms.count(c) || pools.count(c)) continue;
      pools.insert(c);
      EXPECT_EQ(c, cellOf(*p));
      EXPECT_EQ(1.0f, p->colour[2]);
      break;
    }
  }
  // Placement leaves the world's generator where seeding put it.
  Random fresh(20);
  EXPECT_EQ(fresh.RAND(), w.random->RAND());
  EXPECT_EQ(0, w.selectedJozz);
  ASSERT_EQ(3u, w.states.size());
  EXPECT_EQ(MOVE_FORWARD, w.states[2].moveKind);
  EXPECT_EQ(WAIT, w.states[2].response);
  EXPECT_FLOAT_EQ(0.075f, w.cameraPosition[0]);
  EXPECT_FLOAT_EQ(0.5f, w.cameraPosition[1]);
}

// Over many seeds: creatures on cells of their own, mushrooms off them and
// off each other, pools off mushrooms and each other but not off creatures.
TEST(InitWorld, WhoMayShareACell) {
  bool poolOnCreature = false;
  for (kavra_ulong seed = 1; seed <= 60; seed++) {
    World w(seeded(3, 2, 2, 5, seed));
    std::string error;
    ASSERT_TRUE(initWorld(w, &error)) << seed << ": " << error;
    std::set<Cell> creatures, mushrooms, pools;
    for (const auto& j : w.jozzes) EXPECT_TRUE(creatures.insert(cellOf(*j)).second) << seed;
    for (const auto& m : w.mushrooms) {
      EXPECT_FALSE(creatures.count(cellOf(*m))) << seed;
      EXPECT_TRUE(mushrooms.insert(cellOf(*m)).second) << seed;
    }
    for (const auto& p : w.pools) {
      EXPECT_FALSE(mushrooms.count(cellOf(*p))) << seed;
      EXPECT_TRUE(pools.insert(cellOf(*p)).second) << seed;
      if (creatures.count(cellOf(*p))) poolOnCreature = true;
    }
  }
  EXPECT_TRUE(poolOnCreature);
}

TEST(InitWorld, CountsAtTheEdges) {
  std::string error;
  World none(seeded(0, 2, 1, 4, 5));
  ASSERT_TRUE(initWorld(none, &error)) << error;
  EXPECT_EQ(-1, none.selectedJozz);
  EXPECT_TRUE(none.states.empty());

  World full(seeded(4, 0, 0, 2, 5));  // every cell of a 2 x 2 terrain
  ASSERT_TRUE(initWorld(full, &error)) << error;
  EXPECT_EQ(4u, full.jozzes.size());

  World over(seeded(5, 0, 0, 2, 5));
  EXPECT_FALSE(initWorld(over, &error));
  EXPECT_EQ("Cannot place jozz on terrain\n", error);
  EXPECT_TRUE(over.jozzes.empty());
  EXPECT_EQ(nullptr, over.terrain.get());

  World mushrooms(seeded(2, 3, 0, 2, 5));
  EXPECT_FALSE(initWorld(mushrooms, &error));
  EXPECT_EQ("Cannot place mushroom on terrain\n", error);

  World pools(seeded(0, 2, 3, 2, 5));
  EXPECT_FALSE(initWorld(pools, &error));
  EXPECT_EQ("Cannot place pool on terrain\n", error);
}

TEST(InitWorld, SeedsNotGivenTakeTheRandomSeed) {
  WorldOptions o = seeded(1, 1, 1, 4, 5);
  o.objectSeed = kSeedNotGiven;
  o.terrainSeed = kSeedNotGiven;
  World w(o);
  std::string error;
  ASSERT_TRUE(initWorld(w, &error));
  EXPECT_EQ(5u, w.objectSeed);
  EXPECT_EQ(5u, w.terrainSeed);
  o.randomSeed = kSeedNotGiven;
  World clock(o);
  ASSERT_TRUE(initWorld(clock, &error));
  EXPECT_NE(kSeedNotGiven, clock.randomSeed);
  EXPECT_EQ(clock.randomSeed, clock.objectSeed);
}

TEST(InitWorld, TmazeStartAndFood) {
  WorldOptions o = seeded(1, 1, 0, 7, 9);
  o.tmazeTerrain = 1;
  World w(o);
  std::string error;
  ASSERT_TRUE(initWorld(w, &error)) << error;
  ASSERT_NE(nullptr, w.tmaze);
  EXPECT_EQ(w.terrain.get(), static_cast<Terrain*>(w.tmaze));
  EXPECT_EQ(w.tmaze->path.front(), cellOf(*w.jozzes[0]));
  EXPECT_EQ(0.0f, w.jozzes[0]->startYaw);
  EXPECT_EQ(w.tmaze->path.back(), cellOf(*w.mushrooms[0]));

  WorldOptions small = o;
  small.terrainDimension = 4;
  World tooSmall(small);
  EXPECT_FALSE(initWorld(tooSmall, &error));
  EXPECT_EQ("Terrain dimensions too small for T-maze\n", error);
}

}  // namespace
