// Mushrooms and pools: placement draws, cells and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/tests/temp_dir.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/tests/record_text.h"
#include "world/tests/terrain_shapes.h"
#include "world/tests/value_text.h"

namespace {

const float kBlock = kTestBlock;
const float kYellow[3] = {1, 1, 0};
const float kBlue[3] = {0, 0, 1};

// `text` with its line `index` replaced.
std::string withLine(const std::string& text, size_t index, const std::string& value) {
  std::vector<std::string> lines = textLines(text);
  lines[index] = value;
  return joinLines(lines);
}

// Replays a placement with a second generator of the same seed: one draw from the world generator
// seeds a separate section, and that section picks the cell.
TEST(GroundObject, PlacementTakesOneDrawPerTry) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 5);
  Random world(17);
  Random expected(17);
  // On a flat terrain every cell is plain: the first try lands.
  const kavra_ulong s = expected.RAND();
  Random cells;
  cells.SRAND(s);
  // The column is drawn before the row; the other order could name a different cell from the same
  // seed.
  const int i = cells.RAND_CHOICE(4), j = cells.RAND_CHOICE(5);

  Mushroom m(kYellow, t.get(), &world);
  ASSERT_TRUE(m.placed);
  EXPECT_TRUE(m.alive);
  // The middle of the cell is expected: with blocks of 0.05, column 2 would give 2 * 0.05 + 0.025
  // = 0.125.
  EXPECT_FLOAT_EQ(m.position[0], i * kBlock + 0.5f * kBlock);
  EXPECT_FLOAT_EQ(m.position[1], kBlock);
  EXPECT_FLOAT_EQ(m.position[2], j * kBlock + 0.5f * kBlock);
  float p[3];
  m.getPosition(p);
  EXPECT_EQ(p[0], m.position[0]);
  EXPECT_EQ(p[2], m.position[2]);
  // The re-seeded section is undone: the generator is one draw further on.
  EXPECT_EQ(world.RAND(), expected.RAND());
  float c[3];
  m.getColour(c);
  EXPECT_EQ(c[1], 1);
  EXPECT_EQ(c[2], 0);
}

TEST(GroundObject, PlaceAtCell) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 4);
  Random world(3);
  Pool pool(kBlue, t.get(), &world);
  pool.placeAtCell(1, 2);
  // Half a block in from the cell's corner: (1 + 0.5) * 0.05 = 0.075 and (2 + 0.5) * 0.05 = 0.125.
  // The position and the pose must agree on it.
  EXPECT_FLOAT_EQ(pool.position[0], 0.075f);
  EXPECT_FLOAT_EQ(pool.position[1], 0.05f);
  EXPECT_FLOAT_EQ(pool.position[2], 0.125f);
  EXPECT_FLOAT_EQ(pool.pose.x, 0.075f);
  EXPECT_FLOAT_EQ(pool.pose.z, 0.125f);
  // On a raised cell the object stands on top of its column.
  t->cells[3][0].height = 2;
  t->build();
  pool.placeAtCell(3, 0);
  // A column of height 0 already has its top at one block, so height 2 gives (2 + 1) * 0.05 =
  // 0.15.
  EXPECT_FLOAT_EQ(pool.position[1], 0.15f);
}

TEST(GroundObject, OnlyPlainCellsAreTaken) {
  // Every cell but one is a landing: each try draws a cell until the plain
  // one comes up.
  std::unique_ptr<Terrain> t = flatTerrain(3, 3);
  for (auto& column : t->cells) {
    for (TerrainCell& c : column) c.kind = LANDING;
  }
  t->cells[2][1].kind = PLAIN;
  // One cell in nine is plain, so a thousand misses in a row are next to impossible, and the fixed
  // seed makes the run repeat exactly.
  Random world(99);
  Mushroom m(kYellow, t.get(), &world);
  ASSERT_TRUE(m.placed);
  int i, j;
  ASSERT_TRUE(t->cellAt(m.position[0], m.position[2], i, j));
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 1);
}

TEST(GroundObject, NoPlainCellMeansNotPlaced) {
  std::unique_ptr<Terrain> t = flatTerrain(2, 2);
  for (auto& column : t->cells) {
    for (TerrainCell& c : column) c.kind = RAMP;
  }
  Random world(5), expected(5);
  Pool pool(kBlue, t.get(), &world);
  EXPECT_FALSE(pool.placed);
  // A failed try costs one world draw, so the twin generator skips kPlacementTries draws before
  // the two are compared; one more or less would put them out of step.
  for (int n = 0; n < GroundObject::kPlacementTries; n++) expected.RAND();
  EXPECT_EQ(world.RAND(), expected.RAND());  // exactly 1000 draws
  EXPECT_STREQ(Pool::kCannotPlaceMessage, "Cannot place pool on terrain\n");
  EXPECT_STREQ(Mushroom::kCannotPlaceMessage, "Cannot place mushroom on terrain\n");
  // A terrain without cells has nothing to pick from, and the mushroom must come back unplaced.
  std::unique_ptr<Terrain> empty = flatTerrain(0, 0);
  Mushroom nowhere(kYellow, empty.get(), &world);
  EXPECT_FALSE(nowhere.placed);
}

TEST(GroundObject, RecordsRoundTrip) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 4);
  Random world(8);
  Mushroom eaten(kYellow, t.get(), &world);
  eaten.placeAtCell(3, 1);
  eaten.alive = false;
  const std::string text = recordText(eaten);
  EXPECT_EQ(text.substr(0, 2), "0\n");  // the alive flag first
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
  Mushroom other(kYellow, t.get(), &world);
  // Starts alive and on another cell, so matching values can only have come from the record.
  other.placeAtCell(0, 0);
  ASSERT_TRUE(loadsRecord(other, text));
  EXPECT_FALSE(other.alive);
  EXPECT_FLOAT_EQ(other.pose.x, eaten.pose.x);
  EXPECT_FLOAT_EQ(other.position[0], eaten.position[0]);
  EXPECT_FLOAT_EQ(other.position[2], eaten.position[2]);
  EXPECT_EQ(recordText(other), text);

  Pool pool(kBlue, t.get(), &world);
  pool.placeAtCell(2, 3);
  const std::string poolText = recordText(pool);
  // A pool writes no alive flag, hence one line fewer than a mushroom.
  EXPECT_EQ(std::count(poolText.begin(), poolText.end(), '\n'), 13);
  Pool pool2(kBlue, t.get(), &world);
  ASSERT_TRUE(loadsRecord(pool2, poolText));
  EXPECT_EQ(recordText(pool2), poolText);
}

TEST(GroundObject, DamagedRecordsAreRefused) {
  std::unique_ptr<Terrain> t = flatTerrain(4, 4);
  Random world(8);
  Mushroom source(kYellow, t.get(), &world);
  source.placeAtCell(1, 1);
  const std::string good = recordText(source);
  Mushroom target(kYellow, t.get(), &world);
  target.placeAtCell(2, 2);
  const std::string before = recordText(target);
  const std::vector<std::string> lines = textLines(good);
  std::vector<std::string> damaged;
  // `n` counts the lines kept, from 0 (an empty record) to one short of the whole.
  for (size_t n = 0; n < lines.size(); n++) {
    damaged.push_back(joinLines(std::vector<std::string>(lines.begin(), lines.begin() + n)));
  }
  // Line 0 is the alive flag, line 4 the x of the pose.
  const struct {
    int line;
    const char* value;
  } replacements[] = {{0, "2"}, {0, "-1"}, {4, "0.300000"}, {4, "nan"}, {4, "-0.06"}};
  // The flag must be 0 or 1 and x must lie on the terrain: four blocks of 0.05 end at 0.2, so 0.3
  // and -0.06 are outside.
  for (const auto& r : replacements) damaged.push_back(withLine(good, r.line, r.value));
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(loadsRecord(target, text));
    // One target takes all the damaged records in turn. It stands on (2, 2) and the source on (1,
    // 1), so a load that copied the position before failing would show here.
    EXPECT_EQ(recordText(target), before);
  }
}

TEST(GroundObject, PathForms) {
  TempDir dir;
  std::unique_ptr<Terrain> t = flatTerrain(4, 4);
  Random world(8);
  Pool pool(kBlue, t.get(), &world);
  const std::string path = dir.file("pool.txt");
  ASSERT_TRUE(pool.save(path.c_str()));
  Pool back(kBlue, t.get(), &world);
  back.placeAtCell(0, 3);
  ASSERT_TRUE(back.load(path.c_str()));
  EXPECT_EQ(recordText(back), recordText(pool));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(back.load(dir.file("none.txt").c_str()));
  Mushroom m(kYellow, t.get(), &world);
  // The folder `no` is not created, so the file cannot be opened. Failure is reported twice: by
  // the false result and by a message naming the path.
  EXPECT_FALSE(m.save(dir.file("no/dir.txt").c_str()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot load pool from file " + dir.file("none.txt") + "\n"),
            std::string::npos);
  EXPECT_NE(err.find("Cannot save mushroom to file " + dir.file("no/dir.txt") + "\n"),
            std::string::npos);
}

}  // namespace
