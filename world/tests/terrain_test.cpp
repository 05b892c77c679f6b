// Block terrain: generation, ramps, heights through the polygon tree.
#include "world/terrain/terrain.h"

#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/tests/written_by.h"
#include "world/objects/jozz_state.h"
#include "world/terrain/tmaze_terrain.h"
#include "world/tests/terrain_shapes.h"
#include "world/tests/terrain_test_peer.h"

namespace {

const float kBlock = kTestBlock;

// The world's block terrain of one dimension.
std::unique_ptr<Terrain> worldTerrain(kavra_ulong seed, int dim, int extraRamps = 0) {
  return std::unique_ptr<Terrain>(new Terrain(seed, dim, dim, 5, 2, std::max(2, dim / 2),
                                              10, extraRamps, kBlock));
}

std::string mapOf(const Terrain& t) {
  return WrittenBy([&](FILE* out) { t.printMap(out); });
}

float heightAt(const Terrain& t, float x, float z, Vector3* normal = nullptr) {
  float h;
  Vector3 n;
  t.getHeight(x, z, h, n);
  if (normal != nullptr) *normal = n;
  return h;
}

TEST(Terrain, WithoutPlatformsItIsFlat) {
  std::unique_ptr<Terrain> t = flatTerrain(3, 3);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      const TerrainCell& c = t->cells[i][j];
      EXPECT_EQ(c.height, 0);
      EXPECT_EQ(c.kind, PLAIN);
      EXPECT_EQ(c.region, 0);
      EXPECT_EQ(c.group, -1);
      ASSERT_EQ(c.letters.size(), 1u);
      EXPECT_GE(c.letters[0], 0);
      EXPECT_LT(c.letters[0], 26);
    }
  }
  EXPECT_EQ(t->tree->polygons.size(), 9u);
  EXPECT_FLOAT_EQ(heightAt(*t, 0.5f * kBlock, 2.5f * kBlock), kBlock);
}

TEST(Terrain, PrintMap) {
  std::unique_ptr<Terrain> t = flatTerrain(2, 2);
  EXPECT_EQ(mapOf(*t), "p/0/0 p/0/0 \np/0/0 p/0/0 \n");
  // Rows are j, columns i: a 3 x 2 grid gives two lines of three entries.
  std::unique_ptr<Terrain> wide = flatTerrain(3, 2);
  wide->cells[2][1].height = 4;
  TerrainTestPeer::labelRegions(*wide);
  EXPECT_EQ(mapOf(*wide), "p/0/0 p/0/0 p/0/0 \np/0/0 p/0/0 p/1/4 \n");
}

TEST(Terrain, SameSeedSameTerrain) {
  for (int dim : {4, 7, 12}) {
    for (kavra_ulong seed : {1u, 99u, 4000000000u}) {
      std::unique_ptr<Terrain> a = worldTerrain(seed, dim), b = worldTerrain(seed, dim);
      for (int i = 0; i < dim; i++) {
        for (int j = 0; j < dim; j++) {
          const TerrainCell &x = a->cells[i][j], &y = b->cells[i][j];
          ASSERT_EQ(x.height, y.height);
          ASSERT_EQ(x.kind, y.kind);
          ASSERT_EQ(x.rampDirection, y.rampDirection);
          ASSERT_EQ(x.letters, y.letters);
        }
      }
      EXPECT_EQ(mapOf(*a), mapOf(*b));
    }
  }
  // And different seeds give different terrains.
  int differing = 0;
  for (kavra_ulong seed = 1; seed <= 10; seed++) {
    differing += mapOf(*worldTerrain(seed, 8)) != mapOf(*worldTerrain(seed + 100, 8));
  }
  EXPECT_GT(differing, 5);
}

TEST(Terrain, PlainCellHeightAndNormal) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 4);
  t->cells[1][2].height = 2;
  t->build();
  Vector3 n;
  EXPECT_FLOAT_EQ(heightAt(*t, 1.5f * kBlock, 2.5f * kBlock, &n), 0.15f);
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.y, 1);
  EXPECT_EQ(n.z, 0);
  ASSERT_EQ(t->cells[1][2].letters.size(), 3u);
  // Outside the terrain: height 0, facing up.
  EXPECT_EQ(heightAt(*t, -1, 0.1f, &n), 0);
  EXPECT_EQ(n.y, 1);
  EXPECT_EQ(heightAt(*t, 0.1f, 4 * 1.2f * kBlock), 0);
}

TEST(Terrain, RampsInEveryDirection) {
  // One ramp between heights 0 and 1 in each direction; its midpoint lies
  // at 1.5 blocks and its normal leans away from the way it rises.
  struct Case {
    int width, depth;
    std::vector<std::vector<int>> heights;  // [j][i]
    int xi, xj, yi, yj;                     // X and Y of the ramp
    int direction;
    int upperI, upperJ;
    float midX, midZ;  // in blocks
  } cases[] = {
      {3, 4, {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, 1, 1, 1, 2, 0, 1, 1, 1.5f, 2},
      {4, 3, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}, 1, 1, 2, 1, 1, 2, 1, 2, 1.5f},
      {3, 4, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, 1, 2, 1, 1, 2, 1, 2, 1.5f, 2},
      {4, 3, {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}}, 2, 1, 1, 1, 3, 1, 1, 2, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    std::unique_ptr<Terrain> t = flatTerrain(c.width, c.depth);
    shapeTerrain(*t, c.heights, c.xi, c.xj, c.yi, c.yj);
    EXPECT_EQ(t->cells[c.xi][c.xj].rampDirection, c.direction);
    EXPECT_EQ(t->cells[c.yi][c.yj].rampDirection, c.direction);
    const int lowerI = c.xi + c.yi - c.upperI, lowerJ = c.xj + c.yj - c.upperJ;
    EXPECT_TRUE(t->isUpperRampCell(c.upperI, c.upperJ));
    EXPECT_FALSE(t->isUpperRampCell(lowerI, lowerJ));
    // The higher cell has one letter fewer than its height plus one.
    EXPECT_EQ(t->cells[c.upperI][c.upperJ].letters.size(), 1u);
    EXPECT_EQ(t->cells[lowerI][lowerJ].letters.size(), 1u);
    Vector3 n;
    EXPECT_NEAR(heightAt(*t, c.midX * kBlock, c.midZ * kBlock, &n), 0.075f, 1e-6);
    int sx, sz;
    cellInDirection(c.direction, 0, 0, sx, sz);
    EXPECT_NEAR(n.x, -0.4472136f * sx, 1e-5);
    EXPECT_NEAR(n.y, 0.8944272f, 1e-5);
    EXPECT_NEAR(n.z, -0.4472136f * sz, 1e-5);
    // The landings at both ends; the ramp cells take their regions.
    int ni = -9, nj = -9, pi, pj, fi, fj;
    t->getRampEnds(c.upperI, c.upperJ, ni, nj, pi, pj, fi, fj);
    EXPECT_EQ(pi, lowerI);
    EXPECT_EQ(pj, lowerJ);
    ASSERT_TRUE(t->inside(ni, nj));
    ASSERT_TRUE(t->inside(fi, fj));
    EXPECT_EQ(t->cells[ni][nj].kind, LANDING);
    EXPECT_EQ(t->cells[fi][fj].kind, LANDING);
    EXPECT_EQ(t->cells[c.upperI][c.upperJ].region, t->cells[ni][nj].region);
    EXPECT_EQ(t->cells[lowerI][lowerJ].region, t->cells[fi][fj].region);
    // Joined: one group.
    TerrainTestPeer::labelGroups(*t);
    for (const auto& column : t->cells) {
      for (const TerrainCell& cell : column) EXPECT_EQ(cell.group, 0);
    }
    // Only the higher cell carries the slope: one polygon fewer than cells.
    EXPECT_EQ(t->tree->polygons.size(), static_cast<size_t>(c.width * c.depth - 1));
  }
}

TEST(Terrain, RampSitesNeedAStepOfOneAndRoomAtBothEnds) {
  // Heights along i: 1 1 0 0 0 (one row of three).
  std::unique_ptr<Terrain> t = flatTerrain(5, 3);
  for (int j = 0; j < 3; j++) {
    t->cells[0][j].height = t->cells[1][j].height = 1;
  }
  TerrainTestPeer::labelRegions(*t);
  const int high = t->cells[0][0].region, low = t->cells[4][0].region;
  std::vector<RampSite> sites;
  EXPECT_FALSE(TerrainTestPeer::findRampSites(*t, high, low, sites));
  // X = (1, j) with Y = (2, j): behind X (0, j) is high, beyond Y (3, j) low.
  ASSERT_EQ(sites.size(), 3u);
  for (int j = 0; j < 3; j++) {
    EXPECT_EQ(sites[j].xi, 1);
    EXPECT_EQ(sites[j].yi, 2);
    EXPECT_EQ(sites[j].xj, j);
    EXPECT_EQ(sites[j].yj, j);
  }
  // From the low side: X = (2, j), Y = (1, j).
  EXPECT_FALSE(TerrainTestPeer::findRampSites(*t, low, high, sites));
  ASSERT_EQ(sites.size(), 3u);
  EXPECT_EQ(sites[0].xi, 2);
  // A step of two has no site.
  for (int j = 0; j < 3; j++) t->cells[0][j].height = t->cells[1][j].height = 2;
  TerrainTestPeer::labelRegions(*t);
  EXPECT_FALSE(
      TerrainTestPeer::findRampSites(*t, t->cells[0][0].region, t->cells[4][0].region, sites));
  EXPECT_TRUE(sites.empty());
  // Once a ramp joins the two, the pair reads as connected.
  for (int j = 0; j < 3; j++) t->cells[0][j].height = t->cells[1][j].height = 1;
  TerrainTestPeer::placeRamp(*t, 1, 0, 2, 0);
  TerrainTestPeer::labelRegions(*t);
  EXPECT_TRUE(
      TerrainTestPeer::findRampSites(*t, t->cells[0][1].region, t->cells[4][1].region, sites));
  std::vector<std::pair<int, int>> pairs;
  TerrainTestPeer::listRegionPairs(*t, false, pairs);
  EXPECT_TRUE(pairs.empty());
  TerrainTestPeer::listRegionPairs(*t, true, pairs);
  EXPECT_EQ(pairs.size(), 1u);
}

TEST(Terrain, ThreeByThreeHoldsNoRampAndStaysFlat) {
  // No cell of a 3 x 3 grid has room for a ramp, so every raised platform
  // is undone.
  for (kavra_ulong seed = 1; seed <= 30; seed++) {
    std::unique_ptr<Terrain> t = worldTerrain(seed, 3);
    for (const auto& column : t->cells) {
      for (const TerrainCell& c : column) {
        ASSERT_EQ(c.height, 0);
        ASSERT_EQ(c.kind, PLAIN);
      }
    }
  }
}

TEST(Terrain, PlatformAtTheSurroundingHeightNeedsNoRamp) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 4);
  std::vector<std::pair<int, int>> pairs;
  TerrainTestPeer::listRegionPairs(*t, false, pairs);
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(TerrainTestPeer::connect(*t));
  EXPECT_EQ(t->cells[3][3].group, 0);
}

TEST(Terrain, AnUnjoinablePlatformIsUndoneWithTheRampsItRemoved) {
  // Two levels joined by a ramp; then a 1 x 1 platform of another height,
  // which no ramp can ever reach (a ramp needs two cells of each region).
  std::unique_ptr<Terrain> t(new Terrain(1, 6, 3, 5, 1, 1, 0, 0, kBlock));
  shapeTerrain(*t, {{1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0}}, 2, 1, 3, 1);
  TerrainTestPeer::labelGroups(*t);
  const std::string before = mapOf(*t);
  const std::vector<std::vector<TerrainCell>> cells = t->cells;
  ASSERT_EQ(t->cells[2][1].kind, RAMP);

  // Draws: two sizes, i0, j0, then the height. Find a generator state whose
  // platform would stand at a new height.
  int tries = 0;
  for (kavra_ulong s = 1;; s++) {
    t->random->SRAND(s);
    Random predict = *t->random;
    predict.RAND_CHOICE(1);
    predict.RAND_CHOICE(1);
    const int i0 = predict.RAND_CHOICE(6), j0 = predict.RAND_CHOICE(3);
    const int h = predict.RAND_CHOICE(6);
    if (h != t->cells[i0][j0].height) break;
    ASSERT_LT(++tries, 1000);
  }
  EXPECT_FALSE(TerrainTestPeer::tryPlatform(*t));
  EXPECT_EQ(mapOf(*t), before);
  for (int i = 0; i < 6; i++) {
    for (int j = 0; j < 3; j++) {
      EXPECT_EQ(t->cells[i][j].kind, cells[i][j].kind);
      EXPECT_EQ(t->cells[i][j].rampDirection, cells[i][j].rampDirection);
      EXPECT_EQ(t->cells[i][j].height, cells[i][j].height);
    }
  }
}

// Cells one can walk between: equal heights off ramps, or along a ramp's
// axis between the ramp and its partner or a landing of its own height.
bool canStep(const Terrain& t, int ai, int aj, int bi, int bj) {
  const TerrainCell &a = t.cells[ai][aj], &b = t.cells[bi][bj];
  if (a.kind != RAMP && b.kind != RAMP) return a.height == b.height;
  const TerrainCell& r = a.kind == RAMP ? a : b;
  const TerrainCell& o = a.kind == RAMP ? b : a;
  int sx, sz;
  cellInDirection(r.rampDirection, 0, 0, sx, sz);
  const bool alongAxis = (bi - ai == sx && bj - aj == sz) || (ai - bi == sx && aj - bj == sz);
  if (!alongAxis) return false;
  if (o.kind == RAMP) return o.rampDirection == r.rampDirection;
  return o.kind == LANDING && o.height == r.height;
}

TEST(Terrain, GeneratorPromisesOverManySeedsAndSizes) {
  for (int dim : {2, 3, 4, 5, 6, 8, 11, 16, 24}) {
    for (kavra_ulong seed = 1; seed <= 60; seed++) {
      SCOPED_TRACE(testing::Message() << "dim " << dim << " seed " << seed);
      std::unique_ptr<Terrain> t = worldTerrain(seed, dim, seed % 3 == 0 ? 0 : 2);
      const Terrain& tr = *t;
      int polygons = 0;
      for (int i = 0; i < dim; i++) {
        for (int j = 0; j < dim; j++) {
          const TerrainCell& c = tr.cells[i][j];
          ASSERT_GE(c.height, 0);
          ASSERT_LE(c.height, 5);
          ASSERT_GE(c.region, 0);
          // Letters: one per block, less the top of a ramp's higher cell.
          const size_t letters = c.height + 1 - (tr.isUpperRampCell(i, j) ? 1 : 0);
          ASSERT_EQ(c.letters.size(), letters);
          for (int l : c.letters) ASSERT_TRUE(l >= 0 && l < 26);
          if (c.kind != RAMP) {
            polygons++;
            ASSERT_FLOAT_EQ(heightAt(tr, (i + 0.5f) * kBlock, (j + 0.5f) * kBlock),
                            (c.height + 1) * kBlock);
            continue;
          }
          // Ramps: two cells in the ramp's direction, one block apart in
          // height, the higher one toward the rise, landings at both ends.
          if (tr.isUpperRampCell(i, j)) polygons++;
          int ni = -1, nj = -1, pi = -1, pj = -1, fi = -1, fj = -1;
          tr.getRampEnds(i, j, ni, nj, pi, pj, fi, fj);
          ASSERT_TRUE(tr.inside(ni, nj) && tr.inside(pi, pj) && tr.inside(fi, fj));
          const TerrainCell& p = tr.cells[pi][pj];
          ASSERT_EQ(p.kind, RAMP);
          ASSERT_EQ(p.rampDirection, c.rampDirection);
          ASSERT_EQ(tr.isUpperRampCell(i, j), !tr.isUpperRampCell(pi, pj));
          ASSERT_EQ(tr.cells[ni][nj].kind, LANDING);
          ASSERT_EQ(tr.cells[ni][nj].height, c.height);
          ASSERT_EQ(tr.cells[fi][fj].height, p.height);
          ASSERT_EQ(c.height - p.height, tr.isUpperRampCell(i, j) ? 1 : -1);
        }
      }
      EXPECT_EQ(tr.tree->polygons.size(), static_cast<size_t>(polygons));
      // Every cell can be reached from cell (0, 0). (Extra ramps, which the
      // world does not use, may cut a cell off: they are laid without
      // checking that the ground stays joined.)
      if (seed % 3 != 0) continue;
      std::vector<char> seen(dim * dim, 0);
      std::vector<std::pair<int, int>> todo = {{0, 0}};
      seen[0] = 1;
      while (!todo.empty()) {
        const auto [ci, cj] = todo.back();
        todo.pop_back();
        for (int d = 0; d < 4; d++) {
          int ni, nj;
          cellInDirection(d, ci, cj, ni, nj);
          if (!tr.inside(ni, nj) || seen[ni * dim + nj]) continue;
          if (!canStep(tr, ci, cj, ni, nj)) continue;
          seen[ni * dim + nj] = 1;
          todo.push_back({ni, nj});
        }
      }
      ASSERT_EQ(std::count(seen.begin(), seen.end(), 1), dim * dim);
    }
  }
}

TEST(Terrain, RegionPairsAgreeWithTheSitesOfEveryPair) {
  for (int dim : {5, 8, 13}) {
    for (kavra_ulong seed = 1; seed <= 20; seed++) {
      std::unique_ptr<Terrain> t = worldTerrain(seed, dim);
      // Raise a platform on top so that unjoined pairs exist too.
      TerrainTestPeer::addPlatform(*t);
      std::vector<int> regions;
      for (const auto& column : t->cells) {
        for (const TerrainCell& c : column) regions.push_back(c.region);
      }
      std::sort(regions.begin(), regions.end());
      regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
      for (bool includeConnected : {false, true}) {
        std::vector<std::pair<int, int>> expected, pairs;
        std::vector<RampSite> sites;
        for (size_t a = 0; a < regions.size(); a++) {
          for (size_t b = a + 1; b < regions.size(); b++) {
            const bool connected =
                TerrainTestPeer::findRampSites(*t, regions[a], regions[b], sites);
            if ((!connected || includeConnected) && !sites.empty()) {
              expected.push_back({regions[a], regions[b]});
            }
          }
        }
        TerrainTestPeer::listRegionPairs(*t, includeConnected, pairs);
        ASSERT_EQ(pairs, expected) << dim << " " << seed;
      }
    }
  }
}

TEST(Terrain, CellAt) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 3);
  struct Case {
    float x, z;
    bool inside;
    int i, j;
  } cases[] = {
      {0.01f, 0.01f, true, 0, 0},   {0.19f, 0.14f, true, 3, 2},
      {-0.01f, 0.0f, true, 0, 0},   // truncated toward zero
      {0.2f, 0.0f, false, 0, 0},    {0.0f, 0.15f, false, 0, 0},
      {-0.05f, 0.0f, false, 0, 0},  {NAN, 0.0f, false, 0, 0},
      {0.0f, INFINITY, false, 0, 0}, {1e30f, 0.0f, false, 0, 0},
  };
  for (const Case& c : cases) {
    int i = -7, j = -7;
    EXPECT_EQ(t->cellAt(c.x, c.z, i, j), c.inside) << c.x << "," << c.z;
    if (c.inside) {
      EXPECT_EQ(i, c.i);
      EXPECT_EQ(j, c.j);
    }
  }
}

// The ground polygon looked up by cell is the one the tree's search finds
// first, at every kind of point: on the grid lines and at the floats beside
// them, at cell centres, anywhere at random, outside the grid and beyond the
// tree, and at values that are not numbers.
void expectGroundAsTree(const Terrain& t, const std::string& what) {
  const float b = t.blockSize;
  std::vector<float> xs, zs;
  auto lines = [b](int cells, std::vector<float>& out) {
    for (int k = -2; k <= cells + 2; k++) {
      const float v = static_cast<float>(k) * b;
      out.push_back(v);
      out.push_back(nextafterf(v, -INFINITY));
      out.push_back(nextafterf(v, INFINITY));
      out.push_back((k + 0.5f) * b);
    }
  };
  lines(t.width, xs);
  lines(t.depth, zs);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> alongX(-0.3f * t.width * b, 1.3f * t.width * b);
  std::uniform_real_distribution<float> alongZ(-0.3f * t.depth * b, 1.3f * t.depth * b);
  for (int k = 0; k < 200; k++) {
    xs.push_back(alongX(random));
    zs.push_back(alongZ(random));
  }
  for (const float odd : {NAN, INFINITY, -INFINITY, 1e30f, -0.0f}) {
    xs.push_back(odd);
    zs.push_back(odd);
  }
  int points = 0, differ = 0, found = 0;
  for (const float x : xs) {
    for (const float z : zs) {
      const Polygon* expected = t.tree->first(x, z);
      if (expected != t.groundAt(x, z) && differ++ == 0) {
        ADD_FAILURE() << what << ": at (" << x << ", " << z << ")";
      }
      if (expected != nullptr) found++;
      points++;
    }
  }
  EXPECT_EQ(0, differ) << what << ", of " << points << " points";
  EXPECT_GT(found, points / 3) << what;
}

TEST(Terrain, GroundLookUpFindsWhatTheTreeFindsFirst) {
  for (const int dim : {4, 7, 12, 30, 64}) {
    for (const kavra_ulong seed : {1, 2, 3}) {
      std::unique_ptr<Terrain> t = worldTerrain(seed, dim, static_cast<int>(seed) * 2);
      expectGroundAsTree(*t, "block terrain " + std::to_string(dim) + " seed " +
                                 std::to_string(seed));
    }
  }
  TmazeTerrain maze(4, 11, 11, kBlock);
  expectGroundAsTree(maze, "T-maze");
  // Block sizes whose multiples round otherwise.
  for (const float block : {0.07f, 0.1f, 0.3f, 1.0f / 3}) {
    Terrain t(2, 16, 16, 5, 2, 8, 10, 3, block);
    expectGroundAsTree(t, "block size " + std::to_string(block));
  }

  // Hand-made oddities: a ramp cell at the high edge whose slope reaches
  // past the grid; a higher ramp cell whose partner is plain, so that the
  // slope and the partner's top overlap; two ramp cells that rise toward
  // each other, so that neither is the higher and no polygon covers them.
  std::unique_ptr<Terrain> t = flatTerrain(12, 6);
  t->cells[11][2].kind = RAMP;
  t->cells[11][2].rampDirection = 3;
  t->cells[3][2].kind = RAMP;
  t->cells[3][2].rampDirection = 0;
  t->cells[3][2].height = 1;
  t->cells[5][4].kind = RAMP;
  t->cells[5][4].rampDirection = 1;
  t->cells[6][4].kind = RAMP;
  t->cells[6][4].rampDirection = 3;
  t->build();
  EXPECT_EQ(nullptr, t->groundAt(5.5f * kBlock, 4.5f * kBlock));
  expectGroundAsTree(*t, "odd ramps");
  // A polygon added to the tree afterwards, off the grid lines, over the
  // two bare cells.
  std::unique_ptr<Polygon> extra(new Polygon({{0.26f, 0.5f, 0.205f}, {0.26f, 0.5f, 0.295f},
                                              {0.34f, 0.5f, 0.205f}}));
  ASSERT_TRUE(t->tree->insert(extra));
  EXPECT_NE(nullptr, t->groundAt(5.5f * kBlock, 4.5f * kBlock));
  expectGroundAsTree(*t, "a polygon added");
}

TEST(Terrain, OddParametersStayInsideTheGrid) {
  // Platforms larger than the grid and a negative size range.
  Terrain big(5, 3, 3, 2, 4, 6, 5, 2, kBlock);
  Terrain negative(5, 3, 3, 2, -3, -1, 5, 2, kBlock);
  Terrain empty(5, 0, 0, 2, 1, 1, 3, 1, kBlock);
  EXPECT_EQ(empty.cells.size(), 0u);
  EXPECT_EQ(heightAt(empty, 0, 0), 0);
}

}  // namespace
