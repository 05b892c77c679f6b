// The creature: brain set-up, senses, placement, moving on the terrain and
// its record.
#include "world/objects/jozz.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/homeostat.h"
#include "world/tests/record_text.h"
#include "world/tests/terrain_shapes.h"
#include "world/tests/value_text.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

const float kBlock = kTestBlock;
const float kRed[3] = {1, 0, 0};

// What `write` prints to a stream.
std::string captured(const std::function<void(FILE*)>& write) {
  TempText file;
  // `write` must leave the stream open, since the text is read back through the same TempText
  // afterwards.
  write(file.fp);
  return file.text();
}

// Lines [from, to) as text.
std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
  // Only `to` is clipped to the number of lines; `from` must not exceed it, or the iterator range
  // would run backwards.
  to = std::min(to, lines.size());
  return joinLines(std::vector<std::string>(lines.begin() + from, lines.begin() + to));
}

// Compares bytes and not values, so even 0 and -0 count as different. That is what the tests of
// refused moves want: a pose nobody wrote to.
bool samePose(const Pose& a, const Pose& b) { return memcmp(&a, &b, sizeof(Pose)) == 0; }

float degreesBetween(const float a[3], const float b[3]) {
  // Dividing by both lengths means the vectors need not be of unit length. A zero vector gives 0 /
  // 0, and the resulting NaN fails the comparisons made with it.
  const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const double la = sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double lb = sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  double c = d / (la * lb);
  // Rounding can push the cosine of two parallel vectors just past 1, where acos would return NaN.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return static_cast<float>(acos(c) * 180 / M_PI);
}

// Holds the flat 5 x 5 terrain and the world generator that the creatures point to. The creatures
// are locals of the test bodies, so they are gone before the fixture's members are destroyed.
class JozzTest : public testing::Test {
 protected:
  JozzTest() : terrain(flatTerrain(5, 5)), world(11) {}

  std::unique_ptr<Jozz> make(kavra_ulong seed = 1, double hunger = 0.7, double thirst = 0.4) {
    // The creature gets plain pointers to the terrain and the generator; a test that wants another
    // terrain has to swap it in before calling this.
    return std::unique_ptr<Jozz>(new Jozz(kRed, terrain.get(), seed, &world, hunger, thirst));
  }

  std::unique_ptr<Terrain> terrain;
  Random world;
};

TEST_F(JozzTest, BrainSetUp) {
  std::unique_ptr<Jozz> j = make();
  Kavra& b = *j->brain;
  // Eleven sensors are three open flags (forward, right, left), three bits of terrain code and
  // five bits of object code.
  EXPECT_EQ(b.numSensors, 11);
  EXPECT_EQ(b.numResponses, 6);
  EXPECT_EQ(b.numNeeds, 2);
  // The brain's seed is not the seed 1 that make() passed for the creature.
  EXPECT_EQ(b.randomSeed, 4294967295u);
  ASSERT_EQ(b.sensorModes.size(), 3u);
  const std::vector<bool> all(11, true);
  // Modes 1 and 2 split the sensors between them without overlap: the open flags in one, the two
  // codes in the other. Mode 0 covers both.
  const std::vector<bool> open = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<bool> codes = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(b.sensorModes[0]->mask, all);
  EXPECT_EQ(b.sensorModes[1]->mask, open);
  EXPECT_EQ(b.sensorModes[2]->mask, codes);
  for (int m = 0; m < 3; m++) EXPECT_FLOAT_EQ(b.sensorModes[m]->resolution, 0.01f);
  EXPECT_TRUE(Jozz::isBrainShaped(b));

  // Eating on a platform with a mushroom (object code 26) ahead; drinking
  // with a pool (27) ahead.
  const struct {
    int need;
    std::vector<float> pattern;
    int response;
  } goals[] = {
      {HUNGER, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1}, EAT},
      {THIRST, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1}, DRINK},
  };
  for (const auto& g : goals) {
    ASSERT_EQ(b.getNumGoals(g.need), 1);
    std::vector<float> sensors;
    int mode, response;
    double value;
    bool enabled;
    ASSERT_TRUE(b.getGoalInfo(g.need, 0, sensors, mode, response, value, enabled));
    EXPECT_EQ(sensors, g.pattern);
    // Mode 2 masks out the three open flags, so the zeros that lead both goal patterns do not ask
    // for closed ways.
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(response, g.response);
    EXPECT_EQ(value, 1.0);
  }
  EXPECT_DOUBLE_EQ(j->getNeed(HUNGER), 0.7);
  EXPECT_DOUBLE_EQ(j->getNeed(THIRST), 0.4);
  EXPECT_EQ(j->sensors.size(), 11u);
  EXPECT_FALSE(j->gotFood);
  EXPECT_EQ(j->foodCycle, -1);
}

TEST(JozzSenses, SensorVectorFromTheState) {
  // Codes are spread with the lowest bit first: 26 is 16 + 8 + 2, giving 0, 1, 0, 1, 1. Letters
  // count from 'A' as 0, so 'C' is 2 and 'Z' is 25. Counted the same way, the blank face, 91,
  // would come to 91 - 65 = 26, the mushroom's code.
  const struct {
    int terrain, object;
    int closed[3];
    std::vector<float> expected;
  } cases[] = {
      {PLATFORM, EMPTY, {0, 0, 0}, {1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1}},     // 29
      {PLATFORM, 'C', {1, 0, 1}, {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},       // 2
      {WALL, 'Z', {1, 1, 1}, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1}},           // 25
      {RAMP_DOWN, MUSHROOM, {0, 1, 1}, {1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1}},  // 26
      {RAMP_UP, POOL, {0, 0, 1}, {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1}},       // 27
      {DROP_OFF, JOZZ, {1, 0, 0}, {0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1}},      // 28
      // A blank face has a code of its own, 30, not the mushroom's 26.
      {PLATFORM, kBlankFace, {0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}},
      {PLATFORM, 'A', {0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    JozzState s;
    s.terrainAhead = c.terrain;
    s.objectAhead = c.object;
    // The state says closed and the sensors say open, so these flags come out inverted: closed {1,
    // 0, 1} is sensed as 0, 1, 0.
    s.forwardClosed = c.closed[0];
    s.rightClosed = c.closed[1];
    s.leftClosed = c.closed[2];
    std::vector<float> sensors;
    Jozz::senseState(s, sensors);
    EXPECT_EQ(sensors, c.expected) << c.object;
  }
}

TEST_F(JozzTest, EatAndDrinkOnlyAtTheirObjects) {
  std::unique_ptr<Jozz> j = make();
  const struct {
    int object, forced;
    bool food, water;
  } cases[] = {
      {POOL, EAT, false, false},
      {MUSHROOM, DRINK, false, false},
      {EMPTY, EAT, false, false},
      {MUSHROOM, EAT, true, false},
      {POOL, DRINK, false, true},
  };
  for (const auto& c : cases) {
    // Cleared before each case, so that a success in an earlier case cannot pass for one in this
    // case.
    j->gotFood = j->gotWater = false;
    j->foodCycle = j->waterCycle = -1;
    JozzState s;
    s.objectAhead = c.object;
    // The override fixes the response, so the cases test what cycle() does with it and not what
    // the brain would choose. NULL_RESPONSE afterwards hands the choice back.
    j->brain->responseOverride = c.forced;
    EXPECT_EQ(j->cycle(s, 17), c.forced);
    j->brain->responseOverride = NULL_RESPONSE;
    EXPECT_EQ(j->gotFood, c.food);
    EXPECT_EQ(j->gotWater, c.water);
    // The cycle number passed to cycle(), 17, is kept only when the need is met; -1 stands for not
    // yet.
    EXPECT_EQ(j->foodCycle, c.food ? 17 : -1);
    EXPECT_EQ(j->waterCycle, c.water ? 17 : -1);
  }
  // The sensors given to the brain are kept.
  JozzState s;
  s.objectAhead = EMPTY;
  j->cycle(s, -1);
  // Sensors 6 and 7 are the two lowest bits of the code for EMPTY, 29 = 16 + 8 + 4 + 1, hence 1
  // and 0.
  EXPECT_EQ(j->sensors[6], 1.0f);
  EXPECT_EQ(j->sensors[7], 0.0f);
}

TEST_F(JozzTest, PlacementFromASeedLeavesTheWorldGenerator) {
  // Copied before any creature is made, to show afterwards that the world generator has not moved.
  Random expected = world;
  const int idBefore = Jozz::nextId;
  std::unique_ptr<Jozz> a = make(12345), b = make(12345);
  EXPECT_EQ(b->id, a->id + 1);
  EXPECT_EQ(a->id, idBefore);
  EXPECT_EQ(world.RAND(), expected.RAND());  // no draw taken from it
  Random cells;
  cells.SRAND(12345);
  // The creature's own seed decides column, row and orientation, drawn in that order. The ground
  // is flat, so the first cell drawn is taken, and two creatures with one seed share a pose though
  // their ids differ.
  const int x = cells.RAND_CHOICE(5), z = cells.RAND_CHOICE(5), o = cells.RAND_CHOICE(4);
  for (const Jozz* j : {a.get(), b.get()}) {
    EXPECT_FLOAT_EQ(j->pose.x, (x + 0.5f) * kBlock);
    EXPECT_FLOAT_EQ(j->pose.y, kBlock);
    EXPECT_FLOAT_EQ(j->pose.z, (z + 0.5f) * kBlock);
    EXPECT_EQ(j->startYaw, 90.0f * o);
    EXPECT_EQ(j->startPosition[0], j->pose.x);
  }
  EXPECT_TRUE(samePose(a->pose, b->pose));
}

TEST_F(JozzTest, SetCellFacesTheHeading) {
  // Stands for the whole loop below: yaw turns the forward vector to (-sin yaw, 0, cos yaw), so 90
  // degrees gives -x and 270 gives +x.
  std::unique_ptr<Jozz> j = make();
  // Orientation codes 0..3 give yaw 0, 90, 180, 270: facing +z, -x, -z, +x.
  const float forwards[4][3] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
  for (int o = 0; o < 4; o++) {
    j->setCell(2, 3, o);
    float f[3];
    j->getForward(f);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(f[k], forwards[o][k], 1e-5) << o;
    EXPECT_FLOAT_EQ(j->pose.x, 2.5f * kBlock);
    EXPECT_FLOAT_EQ(j->pose.z, 3.5f * kBlock);
  }
  const Pose before = j->pose;
  // Orientation codes end at 3.
  j->setCell(0, 0, 4);  // no such orientation: nothing happens
  EXPECT_TRUE(samePose(j->pose, before));
}

TEST_F(JozzTest, ForwardOnFlatGroundAndRefusedSteps) {
  // Raised cells: (2, 1) one block up, (2, 3) two blocks up.
  shapeTerrain(*terrain, {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0},
                          {0, 0, 2, 0, 0}, {0, 0, 0, 0, 0}});
  // In the height table above, rows are z and columns are x: the 1 in row 1, column 2 raises cell
  // (2, 1).
  std::unique_ptr<Jozz> j = make();
  // From the middle of column 2, one block along +x ends in the middle of column 3, at 3.5 blocks,
  // with the height and z unchanged.
  j->setCell(2, 2, 3);  // facing +x
  ASSERT_TRUE(j->forward(kBlock));
  EXPECT_NEAR(j->pose.x, 3.5f * kBlock, 1e-6);
  EXPECT_FLOAT_EQ(j->pose.z, 2.5f * kBlock);
  EXPECT_FLOAT_EQ(j->pose.y, kBlock);
  float up[3];
  j->getUp(up);
  EXPECT_NEAR(up[1], 1, 1e-6);

  // Toward a wall, off a raised cell, backward into a wall: each refused,
  // the pose left bit for bit.
  const struct {
    // The third case moves 0.02, less than the half block of 0.025 from the middle of a cell to
    // its edge. The centre stays in its cell, and the step must be refused for the feet alone.
    int x, z, orientation;
    float distance;
  } refused[] = {
      {2, 2, 2, kBlock},           // facing -z onto (2, 1), one block up
      {2, 2, 0, kBlock},           // facing +z onto (2, 3), two blocks up
      {2, 2, 2, 0.002f * 10},      // a partial step whose front feet climb
      {2, 1, 1, kBlock},           // off the raised cell, one block down
      {2, 2, 0, -kBlock},          // backward (facing +z) onto (2, 1)
  };
  for (const auto& r : refused) {
    j->setCell(r.x, r.z, r.orientation);
    const Pose before = j->pose;
    EXPECT_FALSE(j->forward(r.distance)) << r.x << "," << r.z << " " << r.orientation;
    // A refused move may not leave even a small rounding change behind, or repeated attempts would
    // make the creature drift.
    EXPECT_TRUE(samePose(j->pose, before));
  }
  // Turning in place never crosses into another cell.
  j->setCell(2, 2, 0);
  EXPECT_TRUE(j->right(90));
  float f[3];
  j->getForward(f);
  EXPECT_NEAR(f[0], -1, 1e-5);  // a right turn from +z faces -x
  // Turning left by 180 from -x ends at +x; the turns add up because each starts from the pose the
  // last one left.
  EXPECT_TRUE(j->left(180));
  j->getForward(f);
  EXPECT_NEAR(f[0], 1, 1e-5);
  // NaN is false in every ordered comparison, so a limit written as "refuse if too large" would
  // let it through.
  EXPECT_FALSE(j->forward(NAN));
}

class RampTest : public JozzTest {
 protected:
  // Along row 1: a lower landing (1, 1), the ramp (2, 1) and (3, 1) rising
  // toward +x, the upper landing (4, 1).
  RampTest() {
    // Replaces the base fixture's flat terrain before any creature exists, since a creature made
    // earlier would still point to the old one.
    terrain = std::unique_ptr<Terrain>(new Terrain(1, 6, 3, 0, 0, 0, 0, 0, kBlock));
    shapeTerrain(*terrain, {{0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}}, 2,
                 1, 3, 1);
  }
  // The ramp rises one block over two, a slope of 0.5, so its normal is (-0.5, 1, 0) divided by
  // sqrt(1.25).
  const float slopeNormal[3] = {-0.4472136f, 0.8944272f, 0};

  // The surface height along the ramp's slope at x.
  float slopeHeight(float x) const { return kBlock + (x - 2 * kBlock) * 0.5f; }
};

TEST_F(RampTest, DistancesAlongTheRampAreAccepted) {
  std::unique_ptr<Jozz> j = make();
  j->setCell(1, 1, 3);  // the lower landing, facing up the ramp
  // Landing to ramp (1.059 blocks), ramp to ramp (1.118 blocks along the
  // slope, one block across), ramp to landing (1.059).
  ASSERT_TRUE(j->forward(1.059f * kBlock));
  // The creature is still level at the start of this step, so the full distance counts across: 1.5
  // + 1.059 = 2.559 blocks.
  EXPECT_NEAR(j->pose.x, 2.559f * kBlock, 1e-6);
  // The surface there is 1 + 0.559 * 0.5 = 1.2795 blocks high. A level step would have stayed at
  // 1, so the move has to lift the body onto the slope.
  EXPECT_NEAR(j->pose.y, slopeHeight(j->pose.x), 1e-6);
  float up[3];
  j->getUp(up);
  EXPECT_LT(degreesBetween(up, slopeNormal), 0.01f);
  ASSERT_TRUE(j->forward(1.118f * kBlock));
  // The body is now tilted and moves along the slope: 1.118 * 0.8944 = 1 block across, from 2.559
  // to 3.559.
  EXPECT_NEAR(j->pose.x, 3.559f * kBlock, 1e-4);
  EXPECT_NEAR(j->pose.y, slopeHeight(j->pose.x), 1e-6);
  ASSERT_TRUE(j->forward(1.059f * kBlock));
  // Another 1.059 * 0.8944 = 0.947 blocks across ends near 4.506, on the upper landing, two blocks
  // high.
  EXPECT_GT(j->pose.x, 4 * kBlock);
  EXPECT_NEAR(j->pose.y, 2 * kBlock, 1e-6);
}

TEST_F(RampTest, TheBodyFollowsTheSlopeAndStaysThere) {
  std::unique_ptr<Jozz> j = make();
  for (int o = 0; o < 4; o++) {
    SCOPED_TRACE(o);
    // At x = 2.75 blocks the surface is 1 + 0.75 * 0.5 = 1.375 blocks high, whichever way the
    // creature faces.
    j->setStart(2.75f * kBlock, 1.5f * kBlock, 90.0f * o);  // on the slope
    float up[3];
    for (int n = 0; n < 5; n++) {
      // A move of zero distance still fits the body to the ground. The slope leans by atan(0.5) =
      // 26.6 degrees, under the limit of 30 per move, so the first call gets there and the other
      // four check that nothing drifts.
      ASSERT_TRUE(j->forward(0));
      j->getUp(up);
      EXPECT_LT(degreesBetween(up, slopeNormal), 0.01f) << n;
      EXPECT_NEAR(j->pose.y, slopeHeight(2.75f * kBlock), 1e-6);
    }
    // A turn on the slope keeps the body on it.
    ASSERT_TRUE(j->right(90));
    float after[3];
    j->getUp(after);
    EXPECT_LT(degreesBetween(after, up), 30.001f);
    EXPECT_LT(degreesBetween(after, slopeNormal), 0.01f);
  }
}

TEST_F(JozzTest, TiltIsAtMostThirtyDegreesPerMove) {
  std::unique_ptr<Jozz> j = make();
  j->setCell(2, 2, 0);
  float axis[3] = {1, 0, 0};
  j->pose.mergeRotation(70, axis);  // knocked over by 70 degrees
  const float vertical[3] = {0, 1, 0};
  float up[3];
  j->getUp(up);
  ASSERT_NEAR(degreesBetween(up, vertical), 70, 0.01);
  // Each zero move takes off up to 30 degrees: 70 - 30 = 40, then 10, and the last move has only
  // 10 left to remove.
  const float expected[] = {40, 10, 0};
  for (float e : expected) {
    // A copy, because getUp() overwrites `up` below.
    float before[3] = {up[0], up[1], up[2]};
    ASSERT_TRUE(j->forward(0));
    j->getUp(up);
    EXPECT_NEAR(degreesBetween(up, vertical), e, 0.01);
    EXPECT_LE(degreesBetween(up, before), 30.01f);
  }
}

TEST_F(JozzTest, ResetAndNeedsMet) {
  std::unique_ptr<Jozz> j = make(3, 0.6, 0.9);
  const Pose start = j->pose;
  j->forward(kBlock);
  j->gotFood = j->gotWater = true;
  j->foodCycle = 4;
  // A value other than the starting 0.6, so that reset() is seen to bring back the need given at
  // construction.
  j->setNeed(HUNGER, 0.1);
  j->reset();
  EXPECT_TRUE(samePose(j->pose, start));
  EXPECT_FALSE(j->gotFood);
  EXPECT_FALSE(j->gotWater);
  EXPECT_EQ(j->foodCycle, -1);
  EXPECT_DOUBLE_EQ(j->getNeed(HUNGER), 0.6);
  EXPECT_DOUBLE_EQ(j->getNeed(THIRST), 0.9);
  // Meeting a need sets its own flag and brings that need to zero; the other flag must stay as it
  // was.
  j->setNeedMet(THIRST);
  EXPECT_TRUE(j->gotWater);
  EXPECT_FALSE(j->gotFood);
  EXPECT_EQ(j->getNeed(THIRST), 0.0);
  j->setNeedMet(HUNGER);
  EXPECT_TRUE(j->gotFood);
  EXPECT_EQ(j->getNeed(HUNGER), 0.0);
}

// A creature built from a terrain alone takes an id like the others but has no brain and no
// generator. Its needs read 0, cycle() answers WAIT even in front of a mushroom, and saving fails.
TEST_F(JozzTest, LightCreature) {
  const int next = Jozz::nextId;
  Jozz light(terrain.get());
  EXPECT_EQ(light.id, next);
  EXPECT_EQ(Jozz::nextId, next + 1);
  EXPECT_EQ(light.brain, nullptr);
  EXPECT_EQ(light.random, nullptr);
  EXPECT_EQ(light.getNeed(HUNGER), 0.0);
  JozzState s;
  s.objectAhead = MUSHROOM;
  EXPECT_EQ(light.cycle(s, 1), WAIT);
  EXPECT_FALSE(light.gotFood);
  // Starts as true, so the false below must come from the failed save.
  bool ok = true;
  writtenText([&](ValueWriter& out) { light.save(out); }, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(JozzTest, RecordRoundTrip) {
  std::unique_ptr<Jozz> a = make(5);
  JozzState s;
  s.objectAhead = 'K';
  for (int n = 0; n < 20; n++) a->cycle(s, -1);  // a brain with something in it
  a->gotWater = true;
  a->waterCycle = 12;
  const std::string text = recordText(*a);
  const std::vector<std::string> l = textLines(text);
  // Thirteen lines of pose, five of the creature's own (id, two flags, two cycle numbers) and
  // seven at the end (colour, start position, start yaw); the brain lies between them.
  ASSERT_GT(l.size(), 13u + 5 + 7);
  EXPECT_EQ(l[13], std::to_string(a->id));
  EXPECT_EQ(l[14], "0");
  EXPECT_EQ(l[15], "1");
  EXPECT_EQ(l[16], "-1");
  EXPECT_EQ(l[17], "12");
  EXPECT_EQ(l[18], "8");  // the network file's format
  EXPECT_EQ(l[l.size() - 7], "1.000000");  // colour red
  // A start yaw is a multiple of 90, so the cast to int loses nothing.
  EXPECT_EQ(l[l.size() - 1], std::to_string(static_cast<int>(a->startYaw)) + ".000000");

  // Made with another seed and other needs, so agreement with the first creature has to come from
  // the record.
  std::unique_ptr<Jozz> b = make(77, 0.1, 0.1);
  ASSERT_TRUE(loadsRecord(*b, text));
  EXPECT_EQ(recordText(*b), text);
  EXPECT_EQ(b->id, a->id);
  EXPECT_TRUE(b->gotWater);
  EXPECT_DOUBLE_EQ(b->getNeed(HUNGER), 0.7);
  // The record holds rounded decimals, so the pose comes back close and not bit for bit; the text
  // comparison above is exact because it rounds both the same way.
  EXPECT_NEAR(b->pose.x, a->pose.x, 1e-6);
}

// A network file of another shape, in the world program's format.
std::string networkText(int sensors, int modes, bool otherMask = false) {
  Kavra k(sensors, 6, 2, 1);
  for (int m = 0; m < modes; m++) {
    std::vector<bool> mask(sensors);
    // The same split as the creature's own brain: mode 0 takes all sensors, mode 1 the first
    // three, mode 2 the rest.
    for (int s = 0; s < sensors; s++) mask[s] = m == 0 || (m == 1 ? s < 3 : s >= 3);
    // Sensor 3 then belongs to modes 1 and 2 alike: the counts still fit and only the mask is
    // wrong.
    if (otherMask && m == 1) mask[3] = true;
    k.addSensorMode(mask);
  }
  return captured([&](FILE* fp) { EXPECT_TRUE(k.save(fp)); });
}

TEST_F(JozzTest, DamagedRecordsAreRefusedAndLeaveTheCreature) {
  std::unique_ptr<Jozz> a = make(5);
  const std::string good = recordText(*a);
  const std::vector<std::string> l = textLines(good);
  // The last seven lines follow the brain, so this is the index of the first colour line; adding 3
  // gives the start x and adding 6 the start yaw.
  const size_t brainEnd = l.size() - 7;
  auto withLine = [&](size_t index, const std::string& value) {
    std::vector<std::string> copy = l;
    copy[index] = value;
    return joined(copy, 0, copy.size());
  };
  std::vector<std::string> damaged;
  // Truncations: every line of the creature's own fields, a spread of
  // lines inside the brain.
  for (size_t n = 0; n < l.size(); n += (n < 20 || n + 8 > l.size()) ? 1 : 37) {
    // Keeps the first `n` lines, beginning with none at all.
    damaged.push_back(joined(l, 0, n));
  }
  damaged.push_back(withLine(14, "2"));                    // a flag that is not 0 or 1
  damaged.push_back(withLine(16, "-2"));                   // a cycle number below -1
  damaged.push_back(withLine(3, "0.300000"));              // the creature off the terrain
  damaged.push_back(withLine(brainEnd + 3, "-1.000000"));  // its start off the terrain
  damaged.push_back(withLine(brainEnd, "nan"));
  damaged.push_back(withLine(brainEnd + 6, "inf"));
  // Brains of another shape.
  const std::string head = joined(l, 0, 18), tail = joined(l, brainEnd, l.size());
  // One sensor too many, one mode too few, and a mask that differs in a single place. Head and
  // tail stay valid and load with a fitting network at the end of this test, so the shape of the
  // brain alone causes these refusals.
  damaged.push_back(head + networkText(12, 3) + tail);
  damaged.push_back(head + networkText(11, 2) + tail);
  damaged.push_back(head + networkText(11, 3, true) + tail);

  std::unique_ptr<Jozz> target = make(9);
  const std::string before = recordText(*target);
  // Keeps the messages of the refused loads out of the test's output.
  testing::internal::CaptureStderr();
  for (const std::string& text : damaged) {
    EXPECT_FALSE(loadsRecord(*target, text)) << text.size();
    // Stops at the first change: the same target serves all the records, and once altered it would
    // make the later comparisons meaningless.
    ASSERT_EQ(recordText(*target), before);
  }
  testing::internal::GetCapturedStderr();
  // A network of the right shape loads.
  EXPECT_TRUE(loadsRecord(*target, head + networkText(11, 3) + tail));
}

TEST_F(JozzTest, Prints) {
  std::unique_ptr<Jozz> j = make();
  const std::string potentials = captured([&](FILE* fp) { j->printResponsePotentials(fp); });
  const std::vector<std::string> l = textLines(potentials);
  // A heading and one line for each of the six responses, in the order of their codes, as the
  // index r + 1 below relies on.
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0], "Jozz response potentials:");
  const char* names[6] = {"WAIT", "FORWARD", "RIGHT", "LEFT", "EAT", "DRINK"};
  for (int r = 0; r < 6; r++) {
    char expected[64];
    // The expected text is built with %f from the brain's own values, so printing must not alter
    // them.
    snprintf(expected, sizeof expected, "%s = %f", names[r], j->brain->responsePotentials[r]);
    EXPECT_EQ(l[r + 1], expected);
  }
  const std::string brain = captured([&](FILE* fp) { j->printBrain(fp); });
  EXPECT_EQ(brain.substr(0, 22), "Jozz brain:\n<network>\n");
  const std::string graph = captured([&](FILE* fp) { j->printBrainGraph(true, fp); });
  EXPECT_EQ(graph.substr(0, 26), "Jozz brain network graph:\n");
  EXPECT_NE(graph.find("Network"), std::string::npos);
}

}  // namespace
