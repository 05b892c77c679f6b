// Sensor modes, masking, the sense phase, linking and goal-value learning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/fileio.h"
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/tests/test_util.h"

namespace {

typedef Kavra::Receptor Receptor;

// Only the character 1 sets a flag, so "101" gives true, false, true and the empty string gives a
// mask with no flags.
std::vector<bool> Mask(const char* flags) {
  std::vector<bool> m;
  for (const char* p = flags; *p; p++) m.push_back(*p == '1');
  return m;
}

// Runs one sense phase on the given sensor values.
void Sense(Kavra& k, std::vector<float> values) {
  // The sensors are set directly and the sense phase alone is run, so no drive or response step
  // can alter what the tests then read.
  k.sensors = values;
  k.sense();
}

TEST(SensingTest, FirstSenseAddsTheDefaultModeAndOneReceptor) {
  Kavra k(3, 1, 1, 1);
  // Set before the first sense, because the default mode is made during that phase and takes its
  // resolution from here.
  k.SENSOR_RESOLUTION = 0.5f;
  Sense(k, {1, 2, 3});
  ASSERT_EQ(1u, k.sensorModes.size());
  EXPECT_EQ(Mask("111"), k.sensorModes[0]->mask);
  EXPECT_EQ(0.5f, k.sensorModes[0]->resolution);
  ASSERT_EQ(1u, k.receptors.size());
  EXPECT_EQ(1.0, k.receptors[0]->firingStrength);
  EXPECT_EQ(std::vector<float>({1, 2, 3}), k.receptors[0]->centroid);
}

TEST(SensingTest, MatchesWithinResolutionOrTheFloor) {
  struct Case {
    float resolution;
    float offset;  // squared distance = offset^2
    bool fires;    // the first receptor fires again
  };
  // The offsets are square roots because matching compares squared distance: sqrt(0.009) squares
  // to 0.009, inside 0.01, while sqrt(0.011) squares to 0.011, outside it.
  const Case cases[] = {
      {0.0f, std::sqrt(0.00005f), true},   // below the 0.0001 floor
      {0.0f, std::sqrt(0.0002f), false},   // above it: a new receptor
      {0.01f, std::sqrt(0.009f), true},    // within the resolution
      {0.01f, std::sqrt(0.011f), false},
  };
  for (const Case& c : cases) {
    Kavra k(1, 1, 1, 1);
    k.SENSOR_RESOLUTION = c.resolution;
    Sense(k, {0.5f});
    Sense(k, {0.5f + c.offset});
    EXPECT_EQ(c.fires ? 1u : 2u, k.receptors.size()) << c.resolution << " " << c.offset;
    // The last receptor is the one that fires in both outcomes: the sole receptor when it matched
    // again, the newly made one when it did not.
    EXPECT_EQ(1.0, k.receptors.back()->firingStrength);
    if (!c.fires) {
      EXPECT_EQ(0.0, k.receptors.front()->firingStrength);
    }
  }
}

// A mask relates to the other modes flag by flag, so it has one flag per
// sensor; another length is refused and adds nothing.
TEST(SensingTest, AddSensorModeRefusesMasksOfAnotherLength) {
  Kavra k(3, 1, 1, 1);
  for (const char* flags : {"", "11", "1101"}) {
    std::vector<bool> m = Mask(flags);
    EXPECT_EQ(-1, k.addSensorMode(m, 0.1f)) << flags;
    EXPECT_EQ(-1, k.addSensorMode(m)) << flags;
  }
  EXPECT_TRUE(k.sensorModes.empty());
  EXPECT_TRUE(k.centroidTrees.empty());
  std::vector<bool> m = Mask("101");
  // A mask of the right length still gets index 0, so the refused ones used up no index.
  EXPECT_EQ(0, k.addSensorMode(m));
}

TEST(SensingTest, AddSensorModeFindsIdenticalModes) {
  Kavra k(3, 1, 1, 1);
  std::vector<bool> m = Mask("110");
  EXPECT_EQ(0, k.addSensorMode(m, 0.1f));
  EXPECT_EQ(0, k.addSensorMode(m, 0.1f));
  EXPECT_EQ(1, k.addSensorMode(m, 0.2f));  // other resolution: a new mode
  EXPECT_TRUE(k.sensorModes[1]->subsets.empty());
  EXPECT_TRUE(k.sensorModes[1]->supersets.empty());
  EXPECT_EQ(2u, k.centroidTrees.size());
  // This makes receptors, and from then on the set of modes is frozen: even a mask and resolution
  // that already exist give -1 instead of their index, and the default resolution can't be
  // changed.
  Sense(k, {1, 1, 1});
  EXPECT_EQ(-1, k.addSensorMode(m, 0.1f));
  EXPECT_EQ(-1, k.addSensorMode(m, 0.3f));
  EXPECT_FALSE(k.setSensorResolution(0.5f));
  EXPECT_EQ(0.0f, k.SENSOR_RESOLUTION);
}

TEST(SensingTest, SetSensorResolutionBeforeReceptors) {
  Kavra k(2, 1, 1, 1);
  std::vector<bool> m = Mask("10");
  // The mode copies the resolution in force when it is added, here 0, so the later change to 0.25
  // does not reach it.
  k.addSensorMode(m);
  EXPECT_TRUE(k.setSensorResolution(0.25f));
  EXPECT_EQ(0.25f, k.SENSOR_RESOLUTION);
  EXPECT_EQ(0.0f, k.sensorModes[0]->resolution);  // kept
}

// Adds the masks in order and returns the modes' subset and superset lists.
struct Links {
  std::vector<std::vector<int> > subsets, supersets;
};

// The lists are copied out because the network, and its modes with it, is gone when this returns.
// The numbers in them are mode indexes, in order of addition.
Links AddModes(const std::vector<const char*>& masks) {
  Kavra k(3, 1, 1, 1);
  for (const char* m : masks) {
    std::vector<bool> mask = Mask(m);
    k.addSensorMode(mask);
  }
  Links l;
  for (Kavra::SensorMode* s : k.sensorModes) {
    l.subsets.push_back(s->subsets);
    l.supersets.push_back(s->supersets);
  }
  return l;
}

TEST(SensingTest, ModeLinksFollowTheOrderOfAddition) {
  typedef std::vector<std::vector<int> > Lists;
  {
    Links l = AddModes({"111", "100"});
    // The lists read from the mode's own side: subsets holds the modes that this mode is a subset
    // of, supersets those it is a superset of. Mode 1 (100) lies within mode 0 (111), so mode 1
    // has 0 in subsets and mode 0 has 1 in supersets.
    EXPECT_EQ(Lists({{}, {0}}), l.subsets);
    EXPECT_EQ(Lists({{1}, {}}), l.supersets);
  }
  {
    // {a}, {a,b}, {b,c}, {b}: {b} is a subset of {a,b} and of {b,c}.
    Links l = AddModes({"100", "110", "011", "010"});
    EXPECT_EQ(Lists({{1}, {}, {}, {1, 2}}), l.subsets);
    EXPECT_EQ(Lists({{}, {0, 3}, {3}, {}}), l.supersets);
  }
  {
    // {a,b}, {a,b,c}, then {a}: the relation to {a,b,c} is implied.
    Links l = AddModes({"110", "111", "100"});
    // Mode 2 meets mode 0 first and links to it; mode 0 already links to mode 1, so no direct link
    // from 2 to 1 is added.
    EXPECT_EQ(Lists({{1}, {}, {0}}), l.subsets);
    EXPECT_EQ(Lists({{2}, {0}, {}}), l.supersets);
  }
  {
    // {a,b,c}, {a,b}, then {a}: linked to both.
    Links l = AddModes({"111", "110", "100"});
    // Here mode 2 meets the widest mode first, when it has no link yet that could imply the
    // relation, so both links are made.
    EXPECT_EQ(Lists({{}, {0}, {0, 1}}), l.subsets);
    EXPECT_EQ(Lists({{1, 2}, {2}, {}}), l.supersets);
  }
  {
    // A superset added last: the smaller mode is compared first, before
    // any link could imply the relation, so it is linked to both.
    Links l = AddModes({"100", "110", "111"});
    EXPECT_EQ(Lists({{1, 2}, {2}, {}}), l.subsets);
    EXPECT_EQ(Lists({{}, {0}, {0, 1}}), l.supersets);
  }
}

// Mode 0 sees all three sensors and mode 1 only the first, so mode 1 is a subset of mode 0 and a
// first sense makes one receptor for each, in mode order.
class LinkTest : public ::testing::Test {
 protected:
  LinkTest() : k(3, 1, 1, 1) {
    std::vector<bool> all = Mask("111"), first = Mask("100");
    k.addSensorMode(all);
    k.addSensorMode(first);
  }
  Kavra k;
};

TEST_F(LinkTest, CreatedReceptorsAreLinkedInPairs) {
  Sense(k, {1, 2, 3});
  ASSERT_EQ(2u, k.receptors.size());
  Receptor* r0 = k.receptors[0];
  Receptor* r1 = k.receptors[1];
  EXPECT_EQ(std::vector<float>({1, 0, 0}), r1->centroid);
  // Receptor links run the same way as the mode lists: the receptor of the narrower mode holds the
  // wider one in subSensorModes.
  EXPECT_EQ(std::vector<Receptor*>({r0}), r1->subSensorModes);
  EXPECT_EQ(std::vector<Receptor*>({r1}), r0->superSensorModes);
  EXPECT_TRUE(r0->subSensorModes.empty());
  EXPECT_TRUE(r1->superSensorModes.empty());
}

TEST_F(LinkTest, FoundAndCreatedAreLinkedTwoFoundAreNot) {
  Sense(k, {1, 2, 3});
  Receptor* r0 = k.receptors[0];
  Receptor* r1 = k.receptors[1];
  // The full pattern is 9 away from r0 in squared distance, so it needs a new receptor, while the
  // masked pattern is still {1, 0, 0} and matches r1 exactly.
  Sense(k, {1, 5, 3});  // mode 0 makes r2, mode 1 finds r1
  ASSERT_EQ(3u, k.receptors.size());
  Receptor* r2 = k.receptors[2];
  EXPECT_EQ(std::vector<Receptor*>({r0, r2}), r1->subSensorModes);
  EXPECT_EQ(std::vector<Receptor*>({r1}), r2->superSensorModes);
  Sense(k, {1, 2, 3});  // both found: nothing new
  EXPECT_EQ(3u, k.receptors.size());
  EXPECT_EQ(2u, r1->subSensorModes.size());
  EXPECT_EQ(1u, r0->superSensorModes.size());
  EXPECT_EQ(1.0, r0->firingStrength);
  EXPECT_EQ(1.0, r1->firingStrength);
  EXPECT_EQ(0.0, r2->firingStrength);
}

TEST_F(LinkTest, DeletingALinkedReceptorUnlinksBothSides) {
  Sense(k, {1, 2, 3});
  Sense(k, {1, 5, 3});
  Receptor* r1 = k.receptors[1];
  Receptor* r2 = k.receptors[2];
  // r2 must not be used after this; the checks go through r1 and the receptor count.
  k.deleteNeuron(r2);
  EXPECT_EQ(1u, r1->subSensorModes.size());
  Sense(k, {1, 5, 3});  // r2's pattern is no longer in the tree
  // Two receptors were left after the deletion, so a count of three shows that the pattern was
  // made anew and not found.
  EXPECT_EQ(3u, k.receptors.size());
}

TEST(SensingTest, ApplySensorModeMasks) {
  Kavra k(3, 1, 1, 1);
  std::vector<bool> m = Mask("101");
  k.addSensorMode(m);
  // The output starts with the wrong size and a stale value, to show that it is resized and
  // overwritten.
  std::vector<float> s = {4, 5, 6}, out = {9};
  k.applySensorMode(s, out, 0);
  EXPECT_EQ(std::vector<float>({4, 0, 6}), out);
  k.applySensorMode(s, 0);
  EXPECT_EQ(std::vector<float>({4, 0, 6}), s);
}

TEST(SensingTest, ApplySensorModeAddsTheDefaultMode) {
  Kavra k(2, 1, 1, 1);
  std::vector<float> s = {4, 5}, out;
  k.applySensorMode(s, out, 0);
  EXPECT_EQ(1u, k.sensorModes.size());
  EXPECT_EQ(s, out);
}

TEST(SensingTest, ModeIndexOutsideTheModesIsHarmless) {
  Kavra k(2, 1, 1, 1);
  std::vector<bool> m = Mask("11");
  k.addSensorMode(m);
  std::vector<float> s = {4, 5}, out;
  k.applySensorMode(s, out, 3);
  EXPECT_EQ(std::vector<float>({0, 0}), out);
  k.applySensorMode(s, out, -1);
  EXPECT_EQ(std::vector<float>({0, 0}), out);
  // A nonzero start makes it visible that the distance is set to 0 even when no receptor is
  // returned.
  float d = 7.0f;
  EXPECT_EQ(NULL, k.getCentroidReceptor(s, 3, d));
  EXPECT_EQ(0.0f, d);
}

TEST(SensingDeathTest, MaskingWithoutModesNeedsModeZero) {
  Kavra k(2, 1, 1, 1);
  std::vector<float> s = {4, 5}, out;
  // With no modes at all, only index 0 can stand for the default mode, so another index stops on
  // the assertion; once modes exist, an index outside them just gives zeros.
  EXPECT_DEATH(k.applySensorMode(s, out, 1), AssertionOf("sensorMode == 0"));
}

TEST(SensingTest, SensorDistanceIsTheSumOfSquares) {
  std::vector<float> a = {1, 2, 3}, b = {1, 0, 1};
  EXPECT_EQ(8.0f, Receptor::sensorDistance(&a, &b));
  EXPECT_EQ(8.0f, Receptor::patternDistance(&a, &b));
  // Positions that the second vector lacks read as 0.
  std::vector<float> shorter = {1};
  // The missing positions add 2 squared and 3 squared: 0 + 4 + 9 = 13.
  EXPECT_EQ(13.0f, Receptor::sensorDistance(&a, &shorter));
}

// The sum of squares in position order, float by float, as the distance
// must give it bit for bit however it is computed.
float SumInOrder(const std::vector<float>& a, const std::vector<float>& b) {
  float sum = 0.0f;
  for (size_t i = 0; i < a.size(); i++) {
    volatile float d = a[i] - (i < b.size() ? b[i] : 0.0f);
    volatile float t = d * d;
    sum = sum + t;
  }
  return sum;
}

TEST(SensingTest, SensorDistanceKeepsTheBitsOfTheSumInOrder) {
  // Sensor values of several kinds: bits (whole squares, exact in any
  // order), small and large whole numbers (totals near and past 2^24),
  // fractions (sums that round), and values that give inf and NaN.
  struct Kind {
    const char* name;
    float (*value)(uint32_t);
  };
  const Kind kinds[] = {
      {"bits", [](uint32_t r) { return float(r & 1); }},
      {"small whole", [](uint32_t r) { return float(r % 9) - 4.0f; }},
      {"large whole", [](uint32_t r) { return float(r % 4096) * 2.0f; }},
      {"near 2^24", [](uint32_t r) { return float(r % 3) * 1448.0f; }},
      {"fractions", [](uint32_t r) { return float(r % 1000) / 7.0f; }},
      {"halves", [](uint32_t r) { return float(r % 16) * 0.5f; }},
      {"huge", [](uint32_t r) { return (r & 1) ? 3e19f : -3e19f; }},
      {"nan", [](uint32_t r) { return (r % 5) ? 1.0f : std::nanf(""); }},
      {"inf", [](uint32_t r) { return (r % 7) ? 0.0f : INFINITY; }},
  };
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Kind& kind : kinds) {
    for (size_t n : {0, 1, 3, 4, 7, 8, 11, 12, 16, 33, 64, 100}) {
      for (int round = 0; round < 20; round++) {
        std::vector<float> a(n), b(n);
        for (size_t i = 0; i < n; i++) {
          a[i] = kind.value(next());
          b[i] = kind.value(next());
        }
        for (const std::vector<float>& other :
             {b, std::vector<float>(b.begin(), b.begin() + n / 2)}) {
          float want = SumInOrder(a, other);
          float got = Receptor::sensorDistance(&a, &other);
          if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << kind.name << " n " << n;
          } else {
            EXPECT_EQ(0, memcmp(&want, &got, sizeof want))
                << kind.name << " n " << n << ": " << want << " " << got;
          }
        }
      }
    }
  }
}

TEST(SensingTest, ReceptorLearnsGoalValueFromTheNeedDelta) {
  Kavra k(1, 1, 1, 1);
  k.LEARN_RECEPTOR_GOAL_VALUE = true;
  k.setNeed(0, 0.7);
  k.setNeed(0, 0.2);  // delta -0.5
  Sense(k, {1});
  Receptor* r = k.receptors[0];
  // The new receptor starts at goal value 0 and the need fell by 0.5, so it learns 0.5 * 0.1 =
  // 0.05.
  EXPECT_NEAR(0.05, r->goals.values.get(0), 1e-12);
  EXPECT_EQ(1u, r->goals.updateCount);
  // Learning uses up the delta; with learning off, as in the next test, it stays at -0.5.
  EXPECT_EQ(0.0, k.homeostats[0]->needDelta);
}

TEST(SensingTest, GoalValuesAreNotLearnedByDefault) {
  Kavra k(1, 1, 1, 1);
  k.setNeed(0, 0.7);
  k.setNeed(0, 0.2);
  Sense(k, {1});
  EXPECT_EQ(0.0, k.receptors[0]->goals.values.get(0));
  EXPECT_EQ(0u, k.receptors[0]->goals.updateCount);
  EXPECT_DOUBLE_EQ(-0.5, k.homeostats[0]->needDelta);
}

// A need that rises, or stays above 0, shrinks the goal value; a fall raises it. When the fall
// ends at 0, only the part not yet covered counts: from 0.2 with a fall of 0.5 the gap is 0.3,
// giving 0.23, while 0.7 already exceeds the fall and stays.
TEST(SensingTest, GoalValueUpdateRule) {
  struct Case {
    double g, need, delta, expected;
  };
  // LEARNING_DECREASE_VELOCITY 0.9, LEARNING_INCREASE_VELOCITY 0.1, first
  // update (c = 1).
  const Case cases[] = {
      {0.5, 0.3, 0.2, 0.5 - 0.5 * 0.9},     // need rose
      {0.5, 0.3, 0.0, 0.5 - 0.5 * 0.9},     // unchanged, need above 0
      {0.5, 0.0, 0.0, 0.5},                 // unchanged, need at 0
      {0.0, 0.2, -0.5, 0.05},               // need fell
      {0.2, 0.0, -0.5, 0.2 + 0.3 * 0.1},    // fell to 0, not covered
      {0.7, 0.0, -0.5, 0.7},                // fell to 0, covered
  };
  Kavra k(1, 1, 1, 1);
  for (const Case& c : cases) {
    // A fresh goal value for each case keeps every update the first one, as the expected numbers
    // assume.
    Kavra::GoalValue gv;
    gv.kavra = &k;
    gv.values.alloc(1);
    gv.values.set(0, c.g);
    ValueSet needs, deltas;
    needs.alloc(1);
    deltas.alloc(1);
    needs.set(0, c.need);
    deltas.set(0, c.delta);
    gv.update(needs, deltas);
    EXPECT_NEAR(c.expected, gv.values.get(0), 1e-12)
        << c.g << " " << c.need << " " << c.delta;
  }
}

TEST(SensingTest, TreeRecordsOfPatternsAndClients) {
  Kavra k(3, 1, 1, 1);
  Sense(k, {1, 2, 3});
  Receptor* r = k.receptors[0];
  FILE* fp = tmpfile();
  ASSERT_TRUE(fp != NULL);
  Receptor::savePattern(&r->centroid, fp);
  Receptor::saveClient(r, fp);
  uint64_t unknown = 777;
  myfwriteLongLong(&unknown, fp);
  // Three 4-byte floats and two 8-byte ids make 28 bytes. The pattern has no length in front of
  // it, so its size must come from the network given to the loader.
  EXPECT_EQ(3 * 4 + 8 + 8, static_cast<int>(ftell(fp)));
  rewind(fp);
  std::vector<float>* p =
      static_cast<std::vector<float>*>(Receptor::loadPattern(&k, fp));
  ASSERT_TRUE(p != NULL);
  EXPECT_EQ(r->centroid, *p);
  // A loaded pattern belongs to the caller and is released here, whereas a loaded client is the
  // network's own receptor and is not.
  Receptor::deletePattern(p);
  EXPECT_EQ(r, Receptor::loadClient(&k, fp));
  EXPECT_EQ(NULL, Receptor::loadClient(&k, fp));  // no such neuron
  EXPECT_EQ(NULL, Receptor::loadClient(&k, fp));  // end of file
  EXPECT_EQ(NULL, Receptor::loadPattern(&k, fp));
  Receptor::deletePattern(NULL);
  fclose(fp);
}

TEST(SensingTest, ClientThatIsNotAReceptorIsRefused) {
  Kavra k(1, 2, 1, 1);
  FILE* fp = tmpfile();
  // The id has to belong to an existing motor, so that the refusal comes from the neuron's kind
  // and not from a failed lookup.
  uint64_t motorId = 1;
  myfwriteLongLong(&motorId, fp);
  rewind(fp);
  EXPECT_EQ(NULL, Receptor::loadClient(&k, fp));
  fclose(fp);
}

}  // namespace
