// What the world program's edition does differently in enablement,
// learning, response selection and the motive drive.
#include <vector>

#include <gtest/gtest.h>

#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/tests/records_drive.h"
#include "network/tests/scenario_checks.h"

namespace {

typedef Kavra::Mediator Mediator;

TEST(Respond50, PotentialsAreShiftedNormalisedAndBlendedWithChance) {
  Kavra k(1, 3, 1, 5);
  const double motives[3] = {0.2, -0.2, 0.6};
  for (int i = 0; i < 3; i++) k.motors[i]->motive = motives[i];
  // Shifted by the smallest (-0.2) and divided by the sum 1.2.
  const double normalised[3] = {0.4 / 1.2, 0.0, 0.8 / 1.2};
  Random probe(k.randomizer);
  double r = k.responseRandomness;
  ASSERT_EQ(0.01, r);
  k.respond();
  for (int i = 0; i < 3; i++) {
    double expected = probe.RAND_PROB() * r + (1 - r) * normalised[i];
    EXPECT_DOUBLE_EQ(expected, k.responsePotentials[i]);
  }
  EXPECT_EQ(2, k.response);
  EXPECT_EQ(1.0, k.motors[2]->firingStrength);
  EXPECT_EQ(0.0, k.motors[0]->firingStrength);
}

TEST(Respond50, TiesKeepTheLowerIndexAndOverridesAlwaysWin) {
  Kavra k(1, 3, 1, 5);
  k.responseRandomness = 0.0;
  k.motors[1]->motive = 0.5;
  k.motors[2]->motive = 0.5;
  k.respond();
  EXPECT_EQ(1, k.response);
  EXPECT_TRUE(k.overrideResponse(0));
  k.respond();
  EXPECT_EQ(0, k.response);
  EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
  EXPECT_FALSE(k.overrideResponse(3));
  // A direct write outside the responses is dropped.
  k.responseOverride = 7;
  k.respond();
  EXPECT_EQ(1, k.response);
  EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
}

TEST(Enable50, CauseBeginIsTheEarliestOfAllEffectEnablings) {
  Kavra k(1, 1, 1, 5);
  std::vector<float> a(1, 0.0f), b(1, 1.0f);
  Kavra::Receptor* ra = k.newReceptor(a, 0);
  Kavra::Receptor* rb = k.newReceptor(b, 0);
  Mediator* m = k.newMediator(0.5);
  m->addEvent(Kavra::CAUSE_EVENT, ra);
  m->addEvent(Kavra::EFFECT_EVENT, rb);
  m->causeFiring(1.0, 4);
  m->causeFiring(1.0, 9);  // the base is empty: nothing more is made
  ASSERT_EQ(3u, m->effectEnablings.enablings.size());
  // The earliest counts even without value.
  m->effectEnablings.enablings[0]->value = 0.0;
  m->effectEnablings.enablings[0]->causeBegin = 1;
  m->effectEnablings.enablings[1]->causeBegin = 2;
  k.eventClock = 12;
  m->effectFiring(0.0);
  EXPECT_EQ(1u, m->causeBegin);
  // With no enablings it is the current clock.
  m->retireEnablings(true);
  m->effectFiring(1.0);
  EXPECT_EQ(12u, m->causeBegin);
  // The rates are this edition's own.
  double E = m->getEnablement();
  m->updateEnablement(Kavra::FIRE, 1.0);
  EXPECT_DOUBLE_EQ(E + (1 - E) * k.ENABLEMENT_INCREASE_VELOCITY,
                   m->getEnablement());
}

TEST(Learn50, MotorEventsTakeTheLimitOfTheirList) {
  Kavra k(1, 1, 1, 5);
  k.motors[0]->firingStrength = 1.0;
  k.learn();  // clock 0
  k.motors[0]->firingStrength = 0.0;
  k.learn();  // clock 1: within the list 0 limit of 1
  ASSERT_EQ(1u, k.learningEvents[0].size());
  EXPECT_EQ(0, k.learningEvents[0][0]->needs.size());
  k.learn();  // clock 2
  EXPECT_TRUE(k.learningEvents[0].empty());
}

TEST(Drive50, EveryMediatorWithGoalValuesSeedsAndAddsThem) {
  Kavra k(1, 1, 1, 5);
  k.setNeed(0, 1.0);
  std::vector<float> a(1, 0.0f), b(1, 1.0f);
  Kavra::Receptor* ra = k.newReceptor(a, 0);
  Kavra::Receptor* rb = k.newReceptor(b, 0);
  Mediator* m = k.newMediator(1.0);
  m->addEvent(Kavra::CAUSE_EVENT, ra);
  m->addEvent(Kavra::EFFECT_EVENT, rb);
  m->effectiveEnablement = 0.5;
  // Covered by its cause, which would make it no seed in edition 5.2.
  m->goals.values.set(0, 0.4);
  ra->goals.values.set(0, 0.4);
  k.drive();
  EXPECT_NEAR(0.4, m->motive, 1e-12);
  // From m the cause gets (0.4 + its own 0.4) x 0.5.
  EXPECT_NEAR(0.4, ra->motive, 1e-12);
  m->goals.values.set(0, 0.8);
  k.drive();
  EXPECT_NEAR((0.8 + 0.4) * 0.5, ra->motive, 1e-12);
}

}  // namespace

namespace {

TEST(Drive50, GoalsOfAnotherSizeAreAddedOnceOverTheShorterSet) {
  ValueSet needs;
  needs.alloc(2);
  needs.set(0, 0.5);
  needs.set(1, 0.5);
  records_drive::MotiveAccum accum;
  accum.start(needs);
  accum.weight = 0.5;
  ValueSet goals;
  goals.alloc(1);
  goals.set(0, 0.4);
  accum.addGoals(goals);
  EXPECT_DOUBLE_EQ(-0.2, accum.delta.get(0));
  EXPECT_DOUBLE_EQ(0.0, accum.delta.get(1));
}

// Goal values of another size than the needs (a caller writing a neuron's
// goals directly) are summed whole to qualify a seed and added over the
// shorter set.
TEST(Drive50, GoalsOfAnotherSizeDriveAsTheRecordsDriveThem) {
  struct Case {
    std::vector<double> goals;
    double motive;  // of the seed
  } cases[] = {
      {{0.4}, 0.4 / 2},                  // the second need is not met
      {{0.4, 0.3, 5.0}, (0.4 + 0.3) / 2},  // the third value counts nowhere
      {{0.0, 0.0, 1.0}, 0.0},            // no reduction: no seed
      {{}, 0.0},
  };
  for (const Case& c : cases) {
    Kavra k(1, 1, 2, 3);
    k.setNeed(0, 0.5);
    k.setNeed(1, 0.5);
    std::vector<float> a(1, 0.0f), b(1, 1.0f);
    Kavra::Receptor* cause = k.newReceptor(a, 0);
    Kavra::Receptor* seed = k.newReceptor(b, 0);
    Mediator* m = k.newMediator(1.0);
    m->addEvent(Kavra::CAUSE_EVENT, cause);
    m->addEvent(Kavra::RESPONSE_EVENT, k.motors[0]);
    m->addEvent(Kavra::EFFECT_EVENT, seed);
    m->effectiveEnablement = 0.5;
    seed->goals.values.values = c.goals;
    cause->goals.values.values = {0.1};
    k.drive();
    EXPECT_DOUBLE_EQ(c.motive, seed->motive) << c.goals.size();
    std::vector<uint64_t> byLibrary = scenario_checks::MotivesOf(k);
    records_drive::DriveByRecords(k);
    EXPECT_EQ(byLibrary, scenario_checks::MotivesOf(k)) << c.goals.size();
  }
}

}  // namespace
