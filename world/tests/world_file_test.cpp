// The head and tail of the world file.
#include "world/simulation/world_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/random.h"
#include "world/tests/value_text.h"

namespace {

// Checks that the world file's first 633 lines and last nine hold fixed values at fixed places,
// that they survive a round trip, and that damaged text is refused. Each test writes a world to
// text, then reads back that text or a copy with a line changed. Loads go into a new World, so
// leftover defaults show whether a refused read stored anything.
struct SeededWorld : World {
  SeededWorld() {
    numJozzes = 2;
    numMushrooms = 3;
    numPools = 0;
    randomSeed = 1234;
    // A plain World has a null generator, and the head includes the generator's state, so one is
    // made here.
    random.reset(new Random(randomSeed));
    objectSeed = 99;
    tmazeTerrain = 0;
    // Above 2147483647, so it survives only if written and read as unsigned.
    terrainSeed = 4000000000u;
    terrainDimension = 7;
  }
};

TEST(WorldFileHead, IsSixHundredThirtyThreeLines) {
  SeededWorld w;
  const std::vector<std::string> head =
      textLines(writtenText([&](ValueWriter& o) { writeWorldHead(o, w); }));
  // Four values, 624 state words, the generator's index and four more values: 4 + 624 + 1 + 4 =
  // 633.
  ASSERT_EQ(633u, head.size());
  EXPECT_EQ("2", head[0]);
  EXPECT_EQ("3", head[1]);
  EXPECT_EQ("0", head[2]);
  EXPECT_EQ("1234", head[3]);
  EXPECT_EQ("1234", head[4]);   // the first state word of a generator seeded with 1234
  EXPECT_EQ("624", head[628]);  // the index of a freshly seeded generator
  EXPECT_EQ("99", head[629]);
  EXPECT_EQ("0", head[630]);
  EXPECT_EQ("4000000000", head[631]);
  EXPECT_EQ("7", head[632]);
}

TEST(WorldFileHead, RoundTripKeepsTheGeneratorsSequence) {
  SeededWorld w;
  for (int i = 0; i < 1000; i++) w.random->RAND();  // somewhere inside the state
  const std::string text = writtenText([&](ValueWriter& o) { writeWorldHead(o, w); });
  World back;
  ASSERT_TRUE(readsText(text, [&](ValueReader& in) { return readWorldHead(in, back); }));
  EXPECT_EQ(2, back.numJozzes);
  EXPECT_EQ(4000000000u, back.terrainSeed);
  ASSERT_NE(nullptr, back.random);
  // Compared before the draws below, which advance both generators past the saved state.
  EXPECT_EQ(text, writtenText([&](ValueWriter& o) { writeWorldHead(o, back); }));
  // 700 draws outnumber the 624 state words, so the sequences must also agree after the state is
  // regenerated.
  for (int i = 0; i < 700; i++) ASSERT_EQ(w.random->RAND(), back.random->RAND()) << i;
}

TEST(WorldFileHead, RefusesDamage) {
  SeededWorld w;
  const std::vector<std::string> good =
      textLines(writtenText([&](ValueWriter& o) { writeWorldHead(o, w); }));
  struct Case {
    size_t line;
    const char* value;
  } cases[] = {
      {0, "-1"},  {0, "1001"}, {1, "-2"},   {1, "10001"},      {2, "-1"},     {3, "-1"},
      {3, "abc"}, {4, "x"},    {4, "-5"},   {4, "4294967296"}, {628, "626"},  {628, "-1"},
      {629, ""},  {630, "2"},  {630, "-1"}, {632, "1"},        {632, "1025"}, {632, "nan"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> damaged = good;
    damaged[c.line] = c.value;
    const std::string text = joinLines(damaged);
    World back;
    back.numJozzes = 42;
    EXPECT_FALSE(readsText(text, [&](ValueReader& in) { return readWorldHead(in, back); }))
        << c.line << " = " << c.value;
    EXPECT_EQ(42, back.numJozzes);
    EXPECT_EQ(nullptr, back.random);
  }
  // A T-maze needs a dimension of at least 5.
  std::vector<std::string> tmaze = good;
  tmaze[630] = "1";
  tmaze[632] = "4";
  const std::string text = joinLines(tmaze);
  World back;
  EXPECT_FALSE(readsText(text, [&](ValueReader& in) { return readWorldHead(in, back); }));
  // Every truncation at a line end.
  std::string prefix;
  // The prefix holds n lines when read and grows afterwards: the first is empty, the longest has
  // 632 lines.
  for (size_t n = 0; n < good.size(); n++) {
    World cut;
    EXPECT_FALSE(readsText(prefix, [&](ValueReader& in) { return readWorldHead(in, cut); })) << n;
    prefix += good[n] + "\n";
  }
}

TEST(WorldFileTail, NineLinesAndTheirChecks) {
  World w;
  w.windowWidth = 640;
  w.windowHeight = 480;
  w.paneMode = TERRAIN_PANE;
  w.cameraPosition[0] = 0.1f;
  w.cameraPosition[1] = 0.5f;
  w.cameraPosition[2] = -0.25f;
  w.runState = MANUAL;
  w.runFlag = false;
  w.wireframe = true;
  const std::string text = writtenText([&](ValueWriter& o) { writeWorldTail(o, w); });
  // The expected text has 44 characters, so a cut at 46 would still reveal extra output.
  EXPECT_EQ("640\n480\n1\n0.100000\n0.500000\n-0.250000\n0\n0\n1\n", text.substr(0, 46));
  EXPECT_EQ(9u, textLines(text).size());  // 2 + 1 + 3 + 1 + 1 + 1 values
  World back;
  ASSERT_TRUE(readsText(text, [&](ValueReader& in) { return readWorldTail(in, back); }));
  // No line of the tail carries this value; the loaded world must have it without reading it.
  EXPECT_EQ(60, back.bandHeight);
  EXPECT_EQ(text, writtenText([&](ValueWriter& o) { writeWorldTail(o, back); }));

  const std::vector<std::string> good = textLines(text);
  struct Case {
    size_t line;
    const char* value;
  } cases[] = {{0, "0"}, {1, "-480"}, {2, "3"}, {3, "nan"}, {5, "inf"},
               {6, "3"}, {6, "-1"},   {7, "2"}, {8, "x"}};
  for (const Case& c : cases) {
    std::vector<std::string> damaged = good;
    damaged[c.line] = c.value;
    const std::string t = joinLines(damaged);
    World b;
    EXPECT_FALSE(readsText(t, [&](ValueReader& in) { return readWorldTail(in, b); }))
        << c.line << " = " << c.value;
    // 850 and BOTH_PANES are a new World's defaults; the undamaged lines would give 640 and
    // TERRAIN_PANE.
    EXPECT_EQ(850, b.windowWidth);
    EXPECT_EQ(BOTH_PANES, b.paneMode);
  }
}

}  // namespace
