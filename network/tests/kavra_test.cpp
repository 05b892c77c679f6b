// Construction, parameters, derived tables, net building and clearing.
#include "network/kavra.h"

#include <gtest/gtest.h>

#include <vector>

#include "network/homeostat.h"
#include "network/tests/test_util.h"

namespace {

// A default-constructed object has usable parameters but zero counts, so initNet must still run
// before there are motors, homeostats or sensors. The parameter values checked here are the base
// for the worked numbers in the later tests.
TEST(KavraTest, DefaultConstructionHasParametersButNoNet) {
  Kavra k;
  EXPECT_EQ(0, k.numSensors);
  EXPECT_EQ(0, k.numResponses);
  EXPECT_EQ(0, k.numNeeds);
  EXPECT_TRUE(k.motors.empty());
  EXPECT_TRUE(k.homeostats.empty());
  EXPECT_TRUE(k.sensors.empty());
  EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
  EXPECT_EQ(-1.0, k.responseOverridePotential);
  // The expected value is 2^32 - 1. The cast fixes the type of the comparison whatever integer
  // type randomSeed has.
  EXPECT_EQ(4294967295ULL, static_cast<unsigned long long>(k.randomSeed));
  EXPECT_EQ(0u, k.nextNeuronId);

  EXPECT_DOUBLE_EQ(0.05, k.MIN_ENABLEMENT);
  EXPECT_DOUBLE_EQ(0.05, k.INITIAL_ENABLEMENT);
  EXPECT_DOUBLE_EQ(0.0, k.DRIVE_ATTENUATION);
  EXPECT_DOUBLE_EQ(0.1, k.FIRING_STRENGTH_LEARNING_DAMPER);
  EXPECT_DOUBLE_EQ(0.9, k.LEARNING_DECREASE_VELOCITY);
  EXPECT_DOUBLE_EQ(0.1, k.LEARNING_INCREASE_VELOCITY);
  EXPECT_DOUBLE_EQ(0.0, k.RESPONSE_RANDOMNESS);
  EXPECT_DOUBLE_EQ(10.0, k.UTILITY_ASYMPTOTE);
  EXPECT_EQ(2, k.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL);
  EXPECT_EQ(3, k.DEFAULT_NUM_EFFECT_EVENT_INTERVALS);
  EXPECT_EQ(200, k.MAX_MEDIATORS);
  EXPECT_EQ(3, k.MAX_MEDIATOR_LEVEL);
  EXPECT_EQ(3, k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL);
  EXPECT_EQ(3, k.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
  EXPECT_EQ(0.0f, k.SENSOR_RESOLUTION);
  EXPECT_EQ(2, k.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL);
  EXPECT_FALSE(k.LEARN_RECEPTOR_GOAL_VALUE);
}

TEST(KavraTest, DerivedTablesFromDefaults) {
  Kavra k;
  // The row index is the mediator level, and row L holds 2^L times 1, 2 and 3. Level 2, for
  // example, gives 4, 8 and 12.
  std::vector<std::vector<uint64_t> > intervals = {
      {1, 2, 3}, {2, 4, 6}, {4, 8, 12}, {8, 16, 24}};
  EXPECT_EQ(intervals, k.effectEventIntervals);
  ASSERT_EQ(4u, k.effectEventIntervalWeights.size());
  for (const std::vector<double>& row : k.effectEventIntervalWeights) {
    ASSERT_EQ(3u, row.size());
    // Weights fall off as the reciprocal of the interval and are scaled to sum to 1: 1, 1/2 and
    // 1/3 add up to 11/6, giving 6/11, 3/11 and 2/11. The factor 2^level cancels out, so all rows
    // expect the same weights.
    EXPECT_NEAR(6.0 / 11.0, row[0], 1e-12);
    EXPECT_NEAR(3.0 / 11.0, row[1], 1e-12);
    EXPECT_NEAR(2.0 / 11.0, row[2], 1e-12);
  }
  // With the response level at 3, all four levels get plain 2^level, and the default learning
  // factor of 2 does not show up.
  EXPECT_EQ(std::vector<uint64_t>({1, 2, 4, 8}),
            k.maxLearningEffectEventIntervals);
  EXPECT_TRUE(k.auditDefaultEffectEventIntervals());
}

// Levels up to MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL keep 2^level, while higher ones are also
// multiplied by the learning factor. With level 1 and factor 3 this gives 1, 2, then 4 * 3 = 12
// and 8 * 3 = 24.
TEST(KavraTest, MaxLearningIntervalsAboveTheResponseLevel) {
  Kavra k;
  k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = 1;
  k.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL = 3;
  // Assigning a parameter does not update the tables, so the derivation has to be called again by
  // hand.
  k.initMaxLearningEffectEventIntervals();
  EXPECT_EQ(std::vector<uint64_t>({1, 2, 12, 24}),
            k.maxLearningEffectEventIntervals);
}

TEST(KavraTest, SingleRowCanBeRederived) {
  Kavra k;
  // The arguments are the level and the number of intervals. Intervals and weights of that row are
  // replaced together, so they keep the same length.
  k.initEffectEventInterval(2, 2);
  EXPECT_EQ(std::vector<uint64_t>({4, 8}), k.effectEventIntervals[2]);
  ASSERT_EQ(2u, k.effectEventIntervalWeights[2].size());
  EXPECT_NEAR(2.0 / 3.0, k.effectEventIntervalWeights[2][0], 1e-12);
  EXPECT_NEAR(1.0 / 3.0, k.effectEventIntervalWeights[2][1], 1e-12);
  // Other rows are untouched; the audit now sees a short row.
  EXPECT_EQ(3u, k.effectEventIntervals[1].size());
  // Row 2 now has two entries while DEFAULT_NUM_EFFECT_EVENT_INTERVALS is still 3.
  EXPECT_FALSE(k.auditDefaultEffectEventIntervals());
  // A level outside the table changes nothing.
  k.initEffectEventInterval(9, 3);
  k.initEffectEventInterval(-1, 3);
  EXPECT_EQ(4u, k.effectEventIntervals.size());
}

// Each case breaks one condition of the consistency check.
TEST(KavraTest, AuditFailsOnEachBrokenCondition) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*breakIt)(Kavra& k);
  };
  const Case cases[] = {
      {"no intervals", [](Kavra& k) { k.DEFAULT_NUM_EFFECT_EVENT_INTERVALS = 0; }},
      {"no learning factor",
       [](Kavra& k) { k.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL = 0; }},
      {"level changed, tables not rederived",
       [](Kavra& k) { k.MAX_MEDIATOR_LEVEL = 4; }},
      {"weights table short", [](Kavra& k) { k.effectEventIntervalWeights.pop_back(); }},
      {"learning table short",
       [](Kavra& k) { k.maxLearningEffectEventIntervals.pop_back(); }},
      {"row of other length",
       [](Kavra& k) { k.effectEventIntervals[1].push_back(8); }},
      {"interval below 2^level", [](Kavra& k) { k.effectEventIntervals[3][0] = 7; }},
      {"weights do not sum to 1",
       [](Kavra& k) { k.effectEventIntervalWeights[2][0] += 0.001; }},
  };
  for (const Case& c : cases) {
    // A fresh object for each case keeps one broken condition from hiding whether the next is
    // detected.
    Kavra k;
    c.breakIt(k);
    EXPECT_FALSE(k.auditDefaultEffectEventIntervals()) << c.name;
  }
  Kavra k;
  // The sum of a row's weights may be slightly off 1: an error of 0.00005 passes, while the 0.001
  // in the table above fails.
  k.effectEventIntervalWeights[2][0] += 0.00005;  // within tolerance
  EXPECT_TRUE(k.auditDefaultEffectEventIntervals());
}

TEST(KavraTest, InitNetBuildsTheNet) {
  Kavra k;
  k.initNet(3, 2, 1, 7);
  EXPECT_EQ(std::vector<float>(3, 0.0f), k.sensors);
  EXPECT_EQ(3, k.numSensors);
  ASSERT_EQ(2u, k.motors.size());
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(i, k.motors[i]->response);
    // Motors take the first identifiers in response order, so id and response agree here.
    // Homeostats use up none, which is why nextNeuronId ends at 2.
    EXPECT_EQ(static_cast<uint64_t>(i), k.motors[i]->id);
    EXPECT_EQ(MOTOR, k.motors[i]->type);
    EXPECT_EQ(std::vector<double>(1, 0.0), k.motors[i]->goals.values.values);
  }
  EXPECT_EQ(std::vector<double>(2, 0.0), k.responsePotentials);
  EXPECT_EQ(2u, k.nextNeuronId);
  ASSERT_EQ(1u, k.homeostats.size());
  EXPECT_EQ(0, k.homeostats[0]->needIndex);
  EXPECT_EQ(&k, k.homeostats[0]->kavra);
  EXPECT_EQ(0u, k.eventClock);
  EXPECT_DOUBLE_EQ(1.0, k.motiveNormaliser);
  // There is one event list per level from 0 to MAX_MEDIATOR_LEVEL, hence 3 + 1.
  ASSERT_EQ(4u, k.learningEvents.size());
  for (auto& list : k.learningEvents) EXPECT_TRUE(list.empty());
  EXPECT_EQ(7u, k.randomSeed);
  EXPECT_TRUE(k.sensorModes.empty());
  EXPECT_TRUE(k.centroidTrees.empty());
  EXPECT_EQ(0, k.response);

  // The generator is seeded with the seed.
  Random expected;
  expected.SRAND(7);
  // Equal first draws also show that building the net consumes no random numbers.
  EXPECT_EQ(expected.RAND(), k.randomizer.RAND());
}

TEST(KavraTest, CountConstructorEqualsInitNet) {
  Kavra a(2, 3, 2, 11);
  Kavra b;
  b.initNet(2, 3, 2, 11);
  EXPECT_EQ(b.numSensors, a.numSensors);
  EXPECT_EQ(b.motors.size(), a.motors.size());
  EXPECT_EQ(b.homeostats.size(), a.homeostats.size());
  // The normaliser is 2 for two needs, against 1 for the single need in the test above.
  EXPECT_DOUBLE_EQ(2.0, a.motiveNormaliser);
  EXPECT_EQ(b.randomizer.RAND(), a.randomizer.RAND());
}

TEST(KavraTest, NetWithoutResponsesIsValid) {
  Kavra k;
  k.initNet(1, 0, 1, 3);
  EXPECT_TRUE(k.motors.empty());
  EXPECT_TRUE(k.responsePotentials.empty());
  EXPECT_EQ(0u, k.nextNeuronId);
}

TEST(KavraTest, SecondInitNetReplacesTheNetAndKeepsParameters) {
  Kavra k(4, 5, 2, 1);
  k.MAX_MEDIATORS = 17;
  k.eventClock = 9;
  k.initNet(2, 1, 3, 8);
  EXPECT_EQ(2, k.numSensors);
  EXPECT_EQ(1u, k.motors.size());
  // Numbering restarts at 0 with the new net instead of continuing after the five old motors.
  EXPECT_EQ(0u, k.motors[0]->id);
  EXPECT_EQ(3u, k.homeostats.size());
  EXPECT_EQ(17, k.MAX_MEDIATORS);
  EXPECT_EQ(0u, k.eventClock);
}

// Unlike initNet, clear leaves eventClock alone, so the clock returns to 0 only when a net is
// built again.
TEST(KavraTest, ClearKeepsParametersTablesAndClock) {
  Kavra k(3, 2, 1, 7);
  k.eventClock = 42;
  k.UTILITY_ASYMPTOTE = 4.0;
  k.clear();
  EXPECT_EQ(0, k.numSensors);
  EXPECT_EQ(0, k.numResponses);
  EXPECT_EQ(0, k.numNeeds);
  EXPECT_TRUE(k.motors.empty());
  EXPECT_TRUE(k.homeostats.empty());
  EXPECT_TRUE(k.learningEvents.empty());
  EXPECT_TRUE(k.responsePotentials.empty());
  EXPECT_EQ(0u, k.nextNeuronId);
  // Identifier 0 belonged to the first motor, so the lookup must not return the removed neuron.
  EXPECT_EQ(NULL, k.findByID(0));
  EXPECT_EQ(42u, k.eventClock);
  EXPECT_DOUBLE_EQ(4.0, k.UTILITY_ASYMPTOTE);
  EXPECT_EQ(4u, k.effectEventIntervals.size());
  k.initNet(3, 2, 1, 7);
  EXPECT_EQ(0u, k.eventClock);
}

TEST(KavraTest, ParametersOutsideTheTableBoundsDoNotAllocateWildly) {
  // Levels whose power of two overflows an int and negative counts leave
  // the tables short instead; initNet then reports the mismatch.
  Kavra k;
  k.MAX_MEDIATOR_LEVEL = 1000000000;
  k.DEFAULT_NUM_EFFECT_EVENT_INTERVALS = -5;
  k.initEffectEventIntervals();
  k.initMaxLearningEffectEventIntervals();
  // Levels 0 to 30 are the ones whose power of two fits in a 32-bit int, which makes 31 rows the
  // upper bound.
  EXPECT_LE(k.effectEventIntervals.size(), 31u);
  for (auto& row : k.effectEventIntervals) EXPECT_TRUE(row.empty());
  EXPECT_FALSE(k.auditDefaultEffectEventIntervals());

  Kavra n;
  // A level of -7 asks for -6 rows, which must come out as none rather than as a huge unsigned
  // size.
  n.MAX_MEDIATOR_LEVEL = -7;
  n.initEffectEventIntervals();
  n.initMaxLearningEffectEventIntervals();
  EXPECT_TRUE(n.effectEventIntervals.empty());
  EXPECT_TRUE(n.maxLearningEffectEventIntervals.empty());
}

TEST(KavraTest, PrintVersion) {
  FILE* fp = tmpfile();
  ASSERT_TRUE(fp != NULL);
  Kavra::printVersion(fp);
  EXPECT_EQ("Kavra version 5.2\n", Contents(fp));
  fclose(fp);
  // The constant carries the "@(#)" marker that the Unix what utility looks for, and printVersion
  // prints the text without it.
  EXPECT_STREQ("@(#)Kavra version 5.2", KavraVersion);
}

TEST(KavraTest, NullIdsAgree) {
  EXPECT_EQ(0xFFFFFFFFFFFFFFFFULL, Kavra::NULL_ID);
  EXPECT_EQ(Kavra::NULL_ID, Homeostat::NULL_ID);
  // This is the largest 32-bit int, well away from motor responses, which count up from 0.
  EXPECT_EQ(2147483647, NULL_RESPONSE);
}

// ---- Assertions. ----

TEST(KavraDeathTest, InitNetChecksItsCounts) {
  struct Case {
    int sensors, responses, needs;
    // The text has to follow the asserted expression in initNet, so rewording that assertion means
    // changing it here too.
    const char* expr;
  };
  const Case cases[] = {
      {0, 1, 1, "numSensors > 0"},
      {1, -1, 1, "numResponses >= 0"},
      {1, 1, 0, "numNeeds > 0"},
  };
  for (const Case& c : cases) {
    Kavra k;
    EXPECT_DEATH(k.initNet(c.sensors, c.responses, c.needs, 1),
                 AssertionOf(c.expr))
        << c.expr;
  }
}

TEST(KavraDeathTest, InitNetChecksTheLevelParameters) {
  Kavra k;
  k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = 1;
  k.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL = 3;
  // The check fails because 1 + 1 is less than 3. EXPECT_DEATH runs the call in a child process,
  // so k is still usable afterwards, and raising the limit to 2 gives 3 >= 3.
  EXPECT_DEATH(k.initNet(1, 1, 1, 1),
               AssertionOf("(MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL + 1) >= "
                           "MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL"));
  k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = 2;
  k.initNet(1, 1, 1, 1);
  EXPECT_EQ(1u, k.motors.size());
}

TEST(KavraDeathTest, InitNetChecksTheDerivedTables) {
  Kavra k;
  k.MAX_MEDIATOR_LEVEL = 4;
  EXPECT_DEATH(k.initNet(1, 1, 1, 1),
               AssertionOf("(int)effectEventIntervals.size() == "
                           "MAX_MEDIATOR_LEVEL + 1"));
  // Rederiving only the interval tables moves the failure on to the learning table, so both
  // derivations must be run after a level change and before initNet.
  k.initEffectEventIntervals();
  EXPECT_DEATH(k.initNet(1, 1, 1, 1),
               AssertionOf("(int)maxLearningEffectEventIntervals.size() == "
                           "MAX_MEDIATOR_LEVEL + 1"));
  k.initMaxLearningEffectEventIntervals();
  k.initNet(1, 1, 1, 1);
  EXPECT_EQ(5u, k.learningEvents.size());
}

TEST(KavraDeathTest, CycleChecksTheSensorCount) {
  Kavra k(3, 2, 1, 7);
  // Sizes 2 and 4 lie on either side of the expected 3, so a check for only a minimum or a maximum
  // would not pass.
  std::vector<float> tooFew(2, 0.0f);
  std::vector<float> tooMany(4, 0.0f);
  EXPECT_DEATH(k.cycle(tooFew), AssertionOf("(int)sensors.size() == numSensors"));
  EXPECT_DEATH(k.cycle(tooMany), AssertionOf("(int)sensors.size() == numSensors"));
}

}  // namespace
