// T-maze terrain: the corridor, its walls and its letters.
#include "world/terrain/tmaze_terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "world/objects/jozz_state.h"

namespace {

const float kBlock = 0.05f;

TEST(TmazeTerrain, FiveByFiveHasOneTee) {
  for (kavra_ulong seed : {1u, 2u, 3u, 4u, 5u, 6u, 77u, 123456u}) {
    SCOPED_TRACE(seed);
    // The flat terrain draws one letter per cell; the first maze draw picks
    // the arm the corridor goes on from.
    Random predict(seed);
    for (int n = 0; n < 25; n++) predict.RAND_CHOICE(26);
    const bool firstDraw = predict.RAND_BOOL();

    TmazeTerrain t(seed, 5, 5, kBlock);
    ASSERT_TRUE(t.built());
    // Each of the ten tries adds the same T and nothing more; the first is
    // kept. Its arms end one cell from the edges.
    const std::pair<int, int> last = firstDraw ? std::make_pair(1, 3) : std::make_pair(3, 3);
    const std::pair<int, int> other = firstDraw ? std::make_pair(3, 3) : std::make_pair(1, 3);
    const std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 2}, {2, 3}, other, last};
    EXPECT_EQ(t.path, expected);

    // The nine remaining draws of the other tries, then the letters of the
    // rebuilt terrain: two per wall, one per corridor cell (made blank).
    for (int n = 0; n < 9; n++) predict.RAND_BOOL();
    for (int i = 0; i < 5; i++) {
      for (int j = 0; j < 5; j++) {
        const TerrainCell& c = t.cells[i][j];
        const bool corridor = std::find(expected.begin(), expected.end(),
                                        std::make_pair(i, j)) != expected.end();
        EXPECT_EQ(c.kind, PLAIN);
        EXPECT_EQ(c.height, corridor ? 0 : 1);
        if (corridor) {
          predict.RAND_CHOICE(26);
          EXPECT_EQ(c.letters, std::vector<int>{kBlankLetter});
        } else {
          const int a = predict.RAND_CHOICE(26), b = predict.RAND_CHOICE(26);
          EXPECT_EQ(c.letters, (std::vector<int>{a, b}));
        }
      }
    }
  }
}

TEST(TmazeTerrain, TooSmallTerrainsGetNoMaze) {
  for (int w : {2, 4, 5}) {
    for (int d : {3, 4}) {
      TmazeTerrain t(1, w, d, kBlock);
      EXPECT_FALSE(t.built());
      EXPECT_TRUE(t.path.empty());
      EXPECT_EQ(t.cells[0][0].height, 0);
    }
  }
  EXPECT_STREQ(TmazeTerrain::kTooSmallMessage, "Terrain dimensions too small for T-maze\n");
}

TEST(TmazeTerrain, CorridorsOverManySeedsAndSizes) {
  for (int w : {5, 6, 7, 9, 12, 20}) {
    for (int d : {5, 8, 13}) {
      for (kavra_ulong seed = 1; seed <= 8; seed++) {
        SCOPED_TRACE(testing::Message() << w << "x" << d << " seed " << seed);
        TmazeTerrain t(seed, w, d, kBlock);
        ASSERT_TRUE(t.built());
        ASSERT_GE(t.path.size(), 5u);
        const std::set<std::pair<int, int>> cells(t.path.begin(), t.path.end());
        ASSERT_EQ(cells.size(), t.path.size());  // no cell twice
        for (int i = 0; i < w; i++) {
          for (int j = 0; j < d; j++) {
            const TerrainCell& c = t.cells[i][j];
            const bool corridor = cells.count({i, j}) > 0;
            ASSERT_EQ(c.kind, PLAIN);
            ASSERT_EQ(c.height, corridor ? 0 : 1);
            ASSERT_EQ(c.letters.size(), corridor ? 1u : 2u);
            if (corridor) {
              ASSERT_EQ(c.letters[0], kBlankLetter);
            }
            for (int l : c.letters) ASSERT_TRUE(l >= 0 && l <= 26);
            if (i == 0 || j == 0 || i == w - 1 || j == d - 1) {
              ASSERT_FALSE(corridor);
            }
          }
        }
        // The corridor is one connected piece, and the height queries see
        // floor and walls.
        std::set<std::pair<int, int>> seen = {t.path[0]};
        std::vector<std::pair<int, int>> todo = {t.path[0]};
        while (!todo.empty()) {
          const auto [x, z] = todo.back();
          todo.pop_back();
          for (int dir = 0; dir < 4; dir++) {
            int nx, nz;
            cellInDirection(dir, x, z, nx, nz);
            if (cells.count({nx, nz}) && seen.insert({nx, nz}).second) todo.push_back({nx, nz});
          }
        }
        ASSERT_EQ(seen.size(), cells.size());
        float h;
        Vector3 n;
        const std::pair<int, int> end = t.path.back();
        t.getHeight((end.first + 0.5f) * kBlock, (end.second + 0.5f) * kBlock, h, n);
        EXPECT_FLOAT_EQ(h, kBlock);
        t.getHeight(0.5f * kBlock, 0.5f * kBlock, h, n);
        EXPECT_FLOAT_EQ(h, 2 * kBlock);
      }
    }
  }
}

TEST(TmazeTerrain, SameSeedSameMaze) {
  TmazeTerrain a(42, 11, 9, kBlock), b(42, 11, 9, kBlock), c(43, 11, 9, kBlock);
  EXPECT_EQ(a.path, b.path);
  bool lettersDiffer = false;
  for (int i = 0; i < 11; i++) {
    for (int j = 0; j < 9; j++) {
      EXPECT_EQ(a.cells[i][j].letters, b.cells[i][j].letters);
      EXPECT_EQ(a.cells[i][j].height, b.cells[i][j].height);
      lettersDiffer |= a.cells[i][j].letters != c.cells[i][j].letters;
    }
  }
  EXPECT_TRUE(lettersDiffer);
}

}  // namespace
