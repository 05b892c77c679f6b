/*
 * Checks how a JozzState is written and read back, which field values a load refuses, and the
 * helpers that turn a direction code into another direction or a neighbouring cell. saved() and
 * load() go through text, so whole states can be compared as strings, and load() reads against a
 * terrain of 4 x 5 cells. A record is fifteen lines, one per field in a fixed order; the tests
 * replace or cut lines and expect a refused load to change nothing.
 */
#include "world/objects/jozz_state.h"

#include <gtest/gtest.h>

#include <string>

#include "world/tests/value_text.h"

namespace {

std::string saved(const JozzState& s) {
  bool ok = false;
  std::string text = writtenText([&](ValueWriter& out) { s.save(out); }, &ok);
  EXPECT_TRUE(ok);
  return text;
}

bool load(const std::string& text, JozzState* s) {
  return readsText(text, [&](ValueReader& in) {
    // The lambda returns true whatever happens, so a refusal reaches the caller through the
    // reader's own state.
    s->load(in, 4, 5, kBlockSize);
    return true;
  });
}

TEST(JozzState, FreshStateAndCodes) {
  JozzState s;
  // The fourteenth line, the move kind, starts at 1 because 0 is not a valid kind.
  EXPECT_EQ("0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0.000000\n", saved(s));
  EXPECT_EQ(1, rightOf(0));
  EXPECT_EQ(0, rightOf(3));
  EXPECT_EQ(3, leftOf(0));
  // Directions wrap at four: behind 3 is (3 + 2) % 4 = 1.
  EXPECT_EQ(1, behind(3));
  // Direction d of (5, 5): (5, 4), (6, 5), (5, 6), (4, 5).
  const int expected[4][2] = {{5, 4}, {6, 5}, {5, 6}, {4, 5}};
  for (int d = 0; d < 4; d++) {
    int x, z;
    cellInDirection(d, 5, 5, x, z);
    EXPECT_EQ(expected[d][0], x);
    EXPECT_EQ(expected[d][1], z);
  }
  // The code just after 'Z', which is 90.
  EXPECT_EQ(91, kBlankFace);
}

TEST(JozzState, RoundTripInFieldOrder) {
  JozzState s;
  s.forwardClosed = 1;
  s.leftClosed = 1;
  s.terrainAhead = RAMP_DOWN;
  s.objectAhead = 'Q';
  s.response = 4;
  s.cellX = 3;
  s.cellZ = 4;
  s.heading = 2;
  s.upRampDirection = 2;
  s.downRampDirection = 0;
  s.aheadX = 3;
  // The cell ahead may lie one step off the terrain: from (3, 4), direction 2 leads to z = 5,
  // where the last row is 4.
  s.aheadZ = 5;
  s.moveKind = MOVE_LEFT;
  s.moveRemaining = 90.0f;
  const std::string text = saved(s);
  EXPECT_EQ("1\n0\n1\n4\n81\n4\n3\n4\n2\n2\n0\n3\n5\n3\n90.000000\n", text);
  JozzState back;
  ASSERT_TRUE(load(text, &back));
  EXPECT_EQ(text, saved(back));
}

// One field at a time out of range for a 4 x 5 terrain; the state keeps
// what it held.
TEST(JozzState, RefusesFieldsOutOfRange) {
  const char* fields[15] = {"0", "0", "0", "0", "3", "0", "1",  "1",
                            "0", "0", "2", "1", "0", "1", "0.0"};
  struct Case {
    int field;
    const char* value;
  } cases[] = {
      {0, "2"},    {1, "-1"},   {2, "7"},     {3, "5"},  {4, "4"},     {4, "64"}, {4, "92"},
      {5, "6"},    {5, "-100"}, {6, "4"},     {6, "-1"}, {7, "5"},     {8, "4"},  {9, "-1"},
      {10, "4"},   {11, "5"},   {11, "-2"},   {12, "6"}, {13, "0"},    {13, "4"}, {14, "-0.5"},
      {14, "nan"}, {14, "inf"}, {14, "90.5"}, {6, "x"},  {14, "1e39"},
      // A forward move of more than one ramp's length (field 13 is 1).
      {14, "0.100000"}, {14, "0.056000"}, {14, "45.000000"}, {14, "90.000000"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int f = 0; f < 15; f++) text += std::string(f == c.field ? c.value : fields[f]) + "\n";
    JozzState s;
    // The records hold 1 for this field, so a 2 afterwards shows that nothing was copied before
    // the bad value was met.
    s.cellX = 2;
    EXPECT_FALSE(load(text, &s)) << c.field << " = " << c.value;
    EXPECT_EQ(2, s.cellX);
  }
  std::string good;
  for (const char* f : fields) good += std::string(f) + "\n";
  JozzState s;
  ASSERT_TRUE(load(good, &s));
  EXPECT_EQ(2, s.downRampDirection);
  EXPECT_EQ(1, s.aheadX);
  // The longest forward move, and a whole turn, load as saved.
  for (const char* pending : {"1\n0.055900\n", "2\n90.000000\n", "3\n0.100000\n"}) {
    // A ramp cell's slope is sqrt(1.25) = 1.118 blocks long, or 0.0559 with blocks of 0.05. Turns
    // are in degrees, so kinds 2 and 3 may hold more.
    std::string text;
    for (int f = 0; f < 13; f++) text += std::string(fields[f]) + "\n";
    JozzState moving;
    ASSERT_TRUE(load(text + pending, &moving)) << pending;
    EXPECT_EQ(text + pending, saved(moving));
  }
  // Cut anywhere before the last value begins.
  for (size_t n = 0; n < good.size() - 4; n++) {
    // The record ends in "0.0" and a newline. The loop stops before cuts that would leave a lone
    // "0", which reads as a whole number.
    JozzState cut;
    EXPECT_FALSE(load(good.substr(0, n), &cut)) << n;
  }
}

}  // namespace
