// Motive drive: seeds, need reductions, drive weights, propagation,
// acceptance of later records and goal-value subsumption.
#include "network/kavra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/homeostat.h"
#include "network/tests/operation_driver.h"
#include "network/tests/records_drive.h"
#include "network/tests/scenario_checks.h"
#include "network/tests/test_util.h"

namespace {

typedef Kavra::Mediator Mediator;
typedef records_drive::MotiveAccum MotiveAccum;
typedef records_drive::RecordsDrive RecordsDrive;

// A mediator of `net` with the given effective enablement and, unless a
// test adds enablings, all its enablement (1.0) in the base.
Mediator* Wire(Kavra& net, Kavra::Neuron* cause, Kavra::Motor* response,
               Kavra::Neuron* effect, double effective) {
  Mediator* m = net.newMediator(1.0);
  m->addEvent(Kavra::CAUSE_EVENT, cause);
  if (response != NULL) m->addEvent(Kavra::RESPONSE_EVENT, response);
  m->addEvent(Kavra::EFFECT_EVENT, effect);
  m->effectiveEnablement = effective;
  m->effectiveEnablementValid = true;
  return m;
}

// An enabling of `value` as the network keeps one, so that a file holds it.
void AddEnabling(const Kavra& net, Kavra::EnablingSet& set, double value) {
  Kavra::Enabling* e = new Kavra::Enabling();
  e->value = value;
  e->timerIndex = 0;
  e->needs.alloc(net.numNeeds);
  set.insert(e);
}

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() : k(1, 2, 1, 3) {
    k.setNeed(0, 1.0);
    for (int i = 0; i < 4; i++) {
      std::vector<float> c(1, static_cast<float>(i));
      r[i] = k.newReceptor(c, 0);
    }
  }

  Mediator* wire(Kavra::Neuron* cause, Kavra::Motor* response,
                 Kavra::Neuron* effect, double effective) {
    return Wire(k, cause, response, effect, effective);
  }

  void addEnabling(Kavra::EnablingSet& set, double value) {
    AddEnabling(k, set, value);
  }

  Kavra k;
  Kavra::Receptor* r[4];
};

TEST(DriveSeedTest, SeedsReduceEachNeedAtMostByItsValue) {
  struct Case {
    std::vector<double> needs;
    std::vector<double> goals;
    double motive;
  } cases[] = {
      {{0.5}, {1.0}, 0.5},             // a need cannot fall below 0
      {{1.0, 1.0}, {1.0, 1.0}, 1.0},   // 2.0 over two needs
      {{1.0, 1.0}, {3.0, 3.0}, 1.0},   // still 2.0
      {{0.8}, {-1.0}, -0.2},           // the rise is capped at 1 - 0.8
      {{0.0}, {1.0}, 0.0},             // nothing to reduce: no seed
      {{0.7, 0.0}, {0.0, 0.0}, 0.0},   // no goal values: no seed
  };
  for (const Case& c : cases) {
    int n = (int)c.needs.size();
    Kavra k(1, 1, n, 1);
    std::vector<float> s(1, 0.0f);
    Kavra::Receptor* seed = k.newReceptor(s, 0);
    for (int i = 0; i < n; i++) {
      k.setNeed(i, c.needs[i]);
      seed->goals.values.set(i, c.goals[i]);
    }
    k.drive();
    EXPECT_NEAR(c.motive, seed->motive, 1e-12) << c.needs[0] << " " << c.goals[0];
    EXPECT_EQ(0.0, k.motors[0]->motive);
  }
}

TEST_F(DriveTest, NoGoalValuesDriveNothing) {
  wire(r[0], k.motors[0], r[1], 0.9);
  wire(r[1], NULL, r[2], 0.9);
  k.drive();
  for (Kavra::Receptor* x : k.receptors) EXPECT_EQ(0.0, x->motive);
  for (Kavra::Motor* x : k.motors) EXPECT_EQ(0.0, x->motive);
  for (Mediator* x : k.mediators) EXPECT_EQ(0.0, x->motive);
}

TEST_F(DriveTest, WeightsSplitTheEffectiveEnablementByShares) {
  Mediator* m = wire(r[0], k.motors[0], r[1], 0.6);
  m->baseEnablement = 0.5;
  addEnabling(m->responseEnablings, 0.2);
  addEnabling(m->effectEnablings, 0.3);
  m->effectiveEnablingWeight = 0.3;
  ValueSet needs;
  needs.alloc(1);
  RecordsDrive records(k);
  records.initDrive(m, needs);
  EXPECT_NEAR(0.12, records.weight(m, k.motors[0]), 1e-12);
  EXPECT_NEAR(0.18, records.weight(m, r[1]), 1e-12);
  EXPECT_NEAR(0.3, records.weight(m, r[0]), 1e-12);

  // The receptor that is m's effect passes motive to m.
  records.initDrive(r[1], needs);
  EXPECT_NEAR(0.7, records.weight(r[1], m), 1e-12);
  records.initDrive(r[0], needs);  // m's cause: no weight
  EXPECT_EQ(0.0, records.weight(r[0], m));
  records.initDrive(k.motors[0], needs);
  EXPECT_EQ(0u, records.weights(k.motors[0]));

  // A mediator with effective enablement 0.4 that is m2's effect.
  Mediator* x = wire(r[2], NULL, r[3], 0.4);
  Mediator* m2 = wire(r[1], NULL, x, 0.6);
  m2->effectiveEnablingWeight = 0.3;
  records.initDrive(x, needs);
  EXPECT_NEAR(0.42, records.weight(x, m2), 1e-12);

  // Without a response the weights of cause and effect sum to E.
  Mediator* plain = wire(r[2], NULL, r[3], 0.6);
  plain->baseEnablement = 0.25;
  addEnabling(plain->effectEnablings, 0.75);
  records.initDrive(plain, needs);
  EXPECT_NEAR(0.6 * 0.25, records.weight(plain, r[2]), 1e-12);
  EXPECT_NEAR(0.6 * 0.75, records.weight(plain, r[3]), 1e-12);
}

TEST_F(DriveTest, MediatorWithTheSameNeuronAsCauseAndEffectGetsNoWeightFromIt) {
  Mediator* loop = wire(r[0], k.motors[0], r[0], 0.6);
  ValueSet needs;
  needs.alloc(1);
  RecordsDrive records(k);
  records.initDrive(r[0], needs);
  EXPECT_EQ(0.0, records.weight(r[0], loop));
  EXPECT_EQ(1u, records.weights(r[0]));
}

TEST_F(DriveTest, MotiveFlowsWithTheSharesOfTheEffectiveEnablement) {
  // The mediator of the weights above, driven from its effect r1: m takes
  // 0.7 of r1's reduction, passes 0.3 of that to its cause and 0.12 to its
  // response.
  Mediator* m = wire(r[0], k.motors[0], r[1], 0.6);
  m->baseEnablement = 0.5;
  addEnabling(m->responseEnablings, 0.2);
  addEnabling(m->effectEnablings, 0.3);
  m->effectiveEnablingWeight = 0.3;
  r[1]->goals.values.set(0, 1.0);
  k.drive();
  EXPECT_NEAR(1.0, r[1]->motive, 1e-12);
  EXPECT_NEAR(0.7, m->motive, 1e-12);
  EXPECT_NEAR(0.7 * 0.3, r[0]->motive, 1e-12);
  EXPECT_NEAR(0.7 * 0.12, k.motors[0]->motive, 1e-12);
}

// Nets the operations make and nets as a file may hold them: the library's
// drive and the records' drive give every neuron the same motive.
TEST_F(DriveTest, HandMadeNetsDriveAsTheRecordsDriveThem) {
  struct Case {
    const char* name;
    bool reverseLists;   // notify lists out of rank order, as a file may
    double attenuation;
    bool subModes;
  } cases[] = {
      {"ranked", false, 0.0, false},        {"reversed", true, 0.0, false},
      {"reversed, attenuated", true, 0.25, false},
      {"sub-modes", false, 0.0, true},      {"attenuated", false, 0.25, true},
      {"full attenuation", false, 1.0, true},
      {"reversed, full attenuation", true, 1.0, false},
  };
  for (const Case& c : cases) {
    Kavra net(1, 2, 2, 3);
    net.setNeed(0, 1.0);
    net.setNeed(1, 0.4);
    net.DRIVE_ATTENUATION = c.attenuation;
    std::vector<bool> mask(1, true);
    ASSERT_EQ(0, net.addSensorMode(mask));
    Kavra::Receptor* q[4];
    for (int i = 0; i < 4; i++) {
      std::vector<float> v(1, static_cast<float>(i));
      q[i] = net.newReceptor(v, 0);
    }
    if (c.subModes) {
      q[1]->subSensorModes.push_back(q[3]);
      q[3]->superSensorModes.push_back(q[1]);
    }
    auto make = [&net](Kavra::Neuron* cause, Kavra::Motor* response,
                       Kavra::Neuron* effect, double effective, double eew) {
      Mediator* m = Wire(net, cause, response, effect, effective);
      m->baseEnablement = 0.5;
      m->effectiveEnablingWeight = eew;
      return m;
    };
    Mediator* loop = make(q[0], net.motors[0], q[0], 0.6, 0.2);
    Mediator* a = make(q[0], net.motors[1], q[1], 0.7, 0.1);
    Mediator* b = make(q[1], NULL, q[2], 0.5, 0.3);
    Mediator* up = make(a, NULL, b, 0.8, 0.0);
    AddEnabling(net, a->responseEnablings, 0.25);
    AddEnabling(net, b->effectEnablings, 0.1);
    q[2]->goals.values.set(0, 1.0);
    q[0]->goals.values.set(1, 0.3);
    up->goals.values.set(0, 0.9);
    loop->goals.values.set(1, -0.2);
    Kavra loaded;
    Kavra* driven = &net;
    if (c.reverseLists) {
      // Saved so, and loaded: the file keeps each list's order.
      net.forEachNeuron([](Kavra::Neuron* n) {
        std::reverse(n->notifyList.begin(), n->notifyList.end());
      });
      std::string bytes;
      ASSERT_TRUE(SavedBytes(net, &bytes));
      ASSERT_TRUE(LoadedBytes(loaded, bytes)) << c.name;
      driven = &loaded;
    }
    driven->drive();
    std::vector<uint64_t> byLibrary = scenario_checks::MotivesOf(*driven);
    records_drive::DriveByRecords(*driven);
    EXPECT_EQ(byLibrary, scenario_checks::MotivesOf(*driven)) << c.name;
    // The loop's cause entry weighs for both of its entries: last in rank
    // order (no motive from q0), first in the reversed list.
    EXPECT_EQ(c.reverseLists && c.attenuation < 1.0,
              driven->findByID(loop->id)->motive > 0.0)
        << c.name;
  }
}

TEST(DriveDeathTest, GoalsOfAnotherSizeEndTheProcess) {
  Kavra k(1, 1, 2, 3);
  k.setNeed(0, 1.0);
  std::vector<float> s(1, 0.0f);
  Kavra::Receptor* seed = k.newReceptor(s, 0);
  seed->goals.values.values = {0.5};  // written directly
  EXPECT_DEATH(k.drive(), AssertionOf("size() == subSet.size()"));
}

TEST_F(DriveTest, MotiveFlowsFromTheGoalToTheResponseOfTheFiredCause) {
  // m: r0, then response 0, leads to the goal r1. r0 just fired, so 0.3 of
  // m's 0.5 waits for the response.
  Mediator* m = wire(r[0], k.motors[0], r[1], 0.5);
  m->baseEnablement = 0.2;
  addEnabling(m->responseEnablings, 0.3);
  r[1]->goals.values.set(0, 1.0);

  for (double attenuation : {0.0, 0.5}) {
    k.DRIVE_ATTENUATION = attenuation;
    double pass = 1.0 - attenuation;
    k.drive();
    EXPECT_NEAR(1.0, r[1]->motive, 1e-12);
    EXPECT_NEAR(pass, m->motive, 1e-12);
    EXPECT_NEAR(0.3 * pass * pass, k.motors[0]->motive, 1e-12);
    EXPECT_NEAR(0.2 * pass * pass, r[0]->motive, 1e-12);
    EXPECT_EQ(0.0, k.motors[1]->motive);
  }
}

TEST_F(DriveTest, FullAttenuationStopsAtWeightsButNotAtSubModes) {
  Kavra::Receptor* sub = r[2];
  r[1]->subSensorModes.push_back(sub);
  sub->superSensorModes.push_back(r[1]);
  Mediator* m = wire(r[0], NULL, r[1], 0.9);
  r[1]->goals.values.set(0, 0.6);
  k.DRIVE_ATTENUATION = 1.0;
  k.drive();
  EXPECT_NEAR(0.6, r[1]->motive, 1e-12);
  EXPECT_NEAR(0.6, sub->motive, 1e-12);
  EXPECT_EQ(0.0, m->motive);
  EXPECT_EQ(0.0, r[0]->motive);
}

TEST_F(DriveTest, LaterRecordMustImproveByMoreThanTheThreshold) {
  struct Case {
    double second;
    double expected;
  } cases[] = {{0.50005, 0.5}, {0.6, 0.6}, {0.4, 0.5}};
  for (const Case& c : cases) {
    Kavra net(1, 1, 1, 3);
    net.setNeed(0, 1.0);
    std::vector<float> a(1, 0.0f), g(1, 1.0f);
    Kavra::Receptor* cause = net.newReceptor(a, 0);
    Kavra::Receptor* goal = net.newReceptor(g, 0);
    goal->goals.values.set(0, 1.0);
    double effective[2] = {0.5, c.second};
    for (double e : effective) {
      Mediator* m = net.newMediator(1.0);
      m->addEvent(Kavra::CAUSE_EVENT, cause);
      m->addEvent(Kavra::EFFECT_EVENT, goal);
      m->effectiveEnablement = e;
    }
    net.drive();
    EXPECT_NEAR(c.expected, cause->motive, 1e-12) << c.second;
  }
}

TEST_F(DriveTest, MediatorCoveredAlongItsChainIsNoSeed) {
  Mediator* low = wire(r[2], NULL, r[3], 0.5);
  Mediator* m = wire(r[0], NULL, low, 0.5);
  m->goals.values.set(0, 0.5);

  r[0]->goals.values.set(0, 0.5);  // the cause covers it
  EXPECT_TRUE(m->goalValueSubsumed());
  r[0]->goals.values.set(0, 0.0);
  EXPECT_FALSE(m->goalValueSubsumed());
  r[3]->goals.values.set(0, 0.7);  // covered two links down
  EXPECT_TRUE(m->goalValueSubsumed());
  m->goals.values.set(0, 0.9);  // larger than everything on the chain
  EXPECT_FALSE(m->goalValueSubsumed());

  // Negative goal values are covered by values at most as large.
  m->goals.values.set(0, -0.4);
  r[2]->goals.values.set(0, -0.5);
  EXPECT_TRUE(m->goalValueSubsumed());
}

TEST_F(DriveTest, SubsumptionEndsOnAChainThatDoesNotDescend) {
  // Only a damaged net has mediators that are each other's effects.
  Mediator* a = wire(r[0], NULL, r[1], 0.5);
  Mediator* b = wire(r[2], NULL, r[3], 0.5);
  a->effect = b;
  b->effect = a;
  a->goals.values.set(0, 0.9);
  EXPECT_FALSE(a->goalValueSubsumed());
  a->effect = r[1];
  b->effect = r[3];
}

TEST_F(DriveTest, SubsumedMediatorNeitherSeedsNorAddsItsGoals) {
  Mediator* m = wire(r[0], NULL, r[1], 0.5);
  m->goals.values.set(0, 0.5);
  r[0]->goals.values.set(0, 0.5);
  ASSERT_TRUE(m->goalValueSubsumed());
  k.drive();
  // Only r0 seeds; m is not reached from r0 (it is m's cause).
  EXPECT_EQ(0.0, m->motive);
  EXPECT_NEAR(0.5, r[0]->motive, 1e-12);

  m->goals.values.set(0, 0.8);
  k.drive();
  EXPECT_NEAR(0.8, m->motive, 1e-12);
  // From m, r0 gets (0.8 + its own 0.5) x the weight 0.5 of the step.
  EXPECT_NEAR((0.8 + 0.5) * 0.5, r[0]->motive, 1e-12);
}

TEST(MotiveAccumTest, NeedReductionCapsFallsAndRises) {
  struct Case {
    double base, delta, reduction;
  } cases[] = {{0.5, -0.7, 0.5}, {0.5, -0.2, 0.2}, {0.5, 0.7, -0.5},
               {0.5, 0.2, -0.2}, {0.0, 0.0, 0.0},  {1.0, -1.0, 1.0}};
  for (const Case& c : cases) {
    ValueSet needs;
    needs.alloc(1);
    needs.set(0, c.base);
    MotiveAccum a;
    a.start(needs);
    a.delta.set(0, c.delta);
    EXPECT_NEAR(c.reduction, a.needReduction(), 1e-12) << c.base << " " << c.delta;
  }
}

TEST(MotiveAccumTest, DeriveScalesAndKeepsThePath) {
  ValueSet needs;
  needs.alloc(2);
  needs.set(0, 0.4);
  MotiveAccum a;
  a.start(needs);
  Kavra k(1, 2, 2, 1);
  EXPECT_TRUE(a.visit(k.motors[0]));
  EXPECT_FALSE(a.visit(k.motors[0]));
  ValueSet goals;
  goals.alloc(2);
  goals.set(0, 1.0);
  goals.set(1, 0.5);
  a.addGoals(goals);
  MotiveAccum b;
  b.derive(a, 0.5);
  EXPECT_EQ(0.5, b.weight);
  EXPECT_EQ(-0.5, b.delta.get(0));
  EXPECT_EQ(-0.25, b.delta.get(1));
  EXPECT_EQ(0.4, b.base.get(0));
  EXPECT_EQ(a.path, b.path);
  b.addGoals(goals);  // scaled by the weight
  EXPECT_EQ(-1.0, b.delta.get(0));
  b.reset();
  EXPECT_EQ(0.0, b.delta.get(0));
  EXPECT_EQ(1.0, b.weight);
  EXPECT_EQ(1u, b.path.size());
  a.takeDelta(b);
  EXPECT_EQ(0.0, a.delta.get(1));
}

TEST(MotiveAccumDeathTest, GoalsOfAnotherSizeEndTheProcess) {
  ValueSet needs;
  needs.alloc(2);
  ValueSet goals;
  goals.alloc(3);
  MotiveAccum a;
  a.start(needs);
  EXPECT_DEATH(a.addGoals(goals), AssertionOf("size() == subSet.size()"));
}

}  // namespace
