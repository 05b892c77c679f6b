// Enablings, firing, the enablement update and effective enablement.
#include "network/kavra.h"

#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "network/homeostat.h"

namespace {

typedef Kavra::Mediator Mediator;
typedef Kavra::Enabling Enabling;

// The shares of the timers at level 0, whose intervals are 1, 2 and 3: proportional to 1 /
// interval and scaled by 11/6 to sum to 1. Because they sum to 1, a cause firing of strength 1
// empties the base completely.
const double w0 = 6.0 / 11.0, w1 = 3.0 / 11.0, w2 = 2.0 / 11.0;

// A network whose receptors and mediators the tests wire by hand; the
// phases run on them directly.
class EnablementTest : public ::testing::Test {
 protected:
  EnablementTest() : k(2, 2, 1, 5) {
    for (int i = 0; i < 4; i++) {
      // The centroids run from (0, 0) to (3, 3), so the four receptors are distinct.
      std::vector<float> c(2, static_cast<float>(i));
      r[i] = k.newReceptor(c, 0);
    }
  }
  // Expiring enablings append events to the network's list, and the tests that run single phases
  // leave them there. They are freed here; clearing the list afterwards keeps dangling pointers
  // away from k, whose destructor runs after this body.
  ~EnablementTest() override {
    for (Kavra::GeneralizationEvent* g : k.generalizationEvents) delete g;
    k.generalizationEvents.clear();
  }

  // Builds a mediator whose whole enablement is in its base. A null response leaves it without
  // one, so its cause firing goes straight to the effect enablings. Passing a mediator as cause or
  // effect makes the new one its parent, one level higher.
  Mediator* wire(Kavra::Neuron* cause, Kavra::Motor* response,
                 Kavra::Neuron* effect, double base) {
    Mediator* m = k.newMediator(base);
    m->addEvent(Kavra::CAUSE_EVENT, cause);
    if (response != NULL) m->addEvent(Kavra::RESPONSE_EVENT, response);
    m->addEvent(Kavra::EFFECT_EVENT, effect);
    return m;
  }

  // Clears every firing, then fires the given receptors and motor.
  void fire(std::vector<int> receptors, int motor = -1) {
    // Only receptors and motors are reset; a mediator keeps the firing strength of its last
    // update.
    for (Kavra::Receptor* x : k.receptors) x->firingStrength = 0.0;
    for (Kavra::Motor* x : k.motors) x->firingStrength = 0.0;
    for (int i : receptors) r[i]->firingStrength = 1.0;
    if (motor >= 0) k.motors[motor]->firingStrength = 1.0;
  }

  // Makes the enablings look as if they came from an earlier phase. A parent's enabling that is
  // still new does not count as awaiting its effect, so tests that call the firing methods
  // directly settle first.
  static void settle(Mediator* m) {
    for (Enabling* e : m->responseEnablings.enablings) e->newInSet = false;
    for (Enabling* e : m->effectEnablings.enablings) e->newInSet = false;
  }

  Kavra k;
  Kavra::Receptor* r[4];
};

TEST_F(EnablementTest, CauseFiringMovesTheBaseIntoOneEnablingPerTimer) {
  k.setNeed(0, 0.4);
  Mediator* m = wire(r[0], NULL, r[1], 0.05);
  m->causeFiring(1.0, 7);
  EXPECT_EQ(0.0, m->baseEnablement);
  EXPECT_TRUE(m->responseEnablings.enablings.empty());
  std::vector<Enabling*>& set = m->effectEnablings.enablings;
  ASSERT_EQ(3u, set.size());
  const double weights[3] = {w0, w1, w2};
  for (int i = 0; i < 3; i++) {
    // A firing of strength 1 takes the whole 0.05: timer 0 gets 0.05 x 6/11, about 0.0273, and the
    // other two the rest.
    EXPECT_NEAR(0.05 * weights[i], set[i]->value, 1e-15);
    EXPECT_EQ(i, set[i]->timerIndex);
    EXPECT_EQ(0u, set[i]->age);
    EXPECT_EQ(7u, set[i]->causeBegin);
    EXPECT_TRUE(set[i]->newInSet);
    EXPECT_EQ(&m->effectEnablings, set[i]->set);
    ASSERT_EQ(1, set[i]->needs.size());
    // Each enabling carries the needs as they were when the cause fired.
    EXPECT_EQ(0.4, set[i]->needs.get(0));
  }
  // Firing the cause only moves enablement: base plus enablings still give 0.05.
  EXPECT_NEAR(0.05, m->getEnablement(), 1e-15);

  // A mediator with a response waits for it first.
  Mediator* withResponse = wire(r[0], k.motors[1], r[1], 0.05);
  withResponse->causeFiring(1.0, 7);
  EXPECT_EQ(3u, withResponse->responseEnablings.enablings.size());
  EXPECT_TRUE(withResponse->effectEnablings.enablings.empty());
}

TEST_F(EnablementTest, EffectFiringFiresEveryEnablingAndRaisesByEachRatio) {
  Mediator* m = wire(r[0], NULL, r[1], 0.05);
  m->causeFiring(1.0, 3);
  settle(m);
  m->effectFiring(1.0);

  double E = 0.05;
  // Each firing enabling closes a part of the gap to 1, its share times 0.1. From 0.05 the steps
  // lead to about 0.1018, 0.1263 and 0.1422. The shares are those from before the first step; they
  // are not recomputed as E grows.
  for (double ratio : {w0, w1, w2}) E = E + (1.0 - E) * ratio * 0.1;
  EXPECT_NEAR(E, m->getEnablement(), 1e-12);
  // The firing strength is the sum of the enabling values before learning, not the raised
  // enablement.
  EXPECT_NEAR(0.05, m->firingStrength, 1e-15);
  EXPECT_NEAR(1.0, m->utilityWeight, 1e-12);
  EXPECT_EQ(3u, m->causeBegin);
  // The fired enablings are emptied but stay in the set; taking them out is left to
  // retireEnablings.
  for (Enabling* e : m->effectEnablings.enablings) EXPECT_EQ(0.0, e->value);
  EXPECT_TRUE(k.generalizationEvents.empty());
}

TEST_F(EnablementTest, CauseBeginIsTheLatestOfTheEnablingsWithValue) {
  struct Case {
    bool laterKeepValue;
    uint64_t causeBegin;
  } cases[] = {{true, 5}, {false, 2}};
  for (const Case& c : cases) {
    Mediator* m = wire(r[0], NULL, r[1], 0.4);
    // The first firing moves half of 0.4 and leaves 0.2 in the base, the second moves that 0.2.
    // Entries 0 to 2 thus begin at 2 and entries 3 to 5 at 5.
    m->causeFiring(0.5, 2);
    m->causeFiring(1.0, 5);
    std::vector<Enabling*>& set = m->effectEnablings.enablings;
    ASSERT_EQ(6u, set.size());
    if (!c.laterKeepValue) {
      // With the later three emptied, only those that began at 2 have value left.
      for (int i = 3; i < 6; i++) set[i]->value = 0.0;
    }
    settle(m);
    m->effectFiring(1.0);
    EXPECT_EQ(c.causeBegin, m->causeBegin) << c.laterKeepValue;
  }
}

TEST_F(EnablementTest, UnansweredResponseEnablingExpiresInTheSamePhase) {
  Mediator* m = wire(r[0], k.motors[1], r[1], 0.5);
  fire({0});
  k.enable();
  ASSERT_EQ(3u, m->responseEnablings.enablings.size());

  // The response fires, the effect does not.
  fire({}, 1);
  k.enable();
  EXPECT_TRUE(m->responseEnablings.enablings.empty());
  // Timer 0 waits one cycle: it expired and was retired; timers 1 and 2
  // still wait, with age 2.
  std::vector<Enabling*>& set = m->effectEnablings.enablings;
  ASSERT_EQ(2u, set.size());
  EXPECT_EQ(1, set[0]->timerIndex);
  EXPECT_EQ(2u, set[0]->age);
  // Expiry pulls the enablement towards 0.05 by the share times 0.9: 0.5 - 0.45 x 6/11 x 0.9 is
  // about 0.279. Only timer 0 expired, so only its share counts.
  double expected = 0.5 + (0.05 - 0.5) * w0 * 0.9;
  EXPECT_NEAR(expected, m->getEnablement(), 1e-12);
  ASSERT_EQ(1u, k.generalizationEvents.size());
  EXPECT_EQ(m, k.generalizationEvents[0]->mediator);
  EXPECT_NEAR(0.5 * w0, k.generalizationEvents[0]->enablingValue, 1e-15);
}

TEST_F(EnablementTest, AResponseNotChosenReturnsTheShareToTheBase) {
  Mediator* m = wire(r[0], k.motors[1], r[1], 0.5);
  fire({0});
  k.enable();
  // The effect r1 fires as well, but no effect enabling was made because response 1 did not come.
  // The mediator therefore neither gains nor loses, and its 0.5 returns to the base.
  fire({1}, 0);  // the other response
  k.enable();
  EXPECT_TRUE(m->responseEnablings.enablings.empty());
  EXPECT_TRUE(m->effectEnablings.enablings.empty());
  EXPECT_NEAR(0.5, m->baseEnablement, 1e-15);
}

TEST_F(EnablementTest, UpdateFromANearZeroEnablementSetsTheBase) {
  Mediator* m = wire(r[0], NULL, r[1], 0.00005);
  Enabling* e = new Enabling();
  m->effectEnablings.insert(e);  // value 0
  m->updateEnablement(Kavra::FIRE, 1.0);
  // The only enabling has value 0, so there is nothing to scale up and the gain has to go into the
  // base: 0.00005 + 0.99995 x 0.1, about 0.1000.
  EXPECT_NEAR(0.00005 + (1 - 0.00005) * 0.1, m->baseEnablement, 1e-15);
  EXPECT_EQ(0.0, e->value);

  // The result never falls below the floor.
  m->updateEnablement(Kavra::EXPIRE, 2.0);
  EXPECT_NEAR(0.05, m->getEnablement(), 1e-15);
}

// A direct raise, a direct lowering and a complete firing through the enablings all have to leave
// 0.3.
TEST_F(EnablementTest, InstinctKeepsItsEnablement) {
  Mediator* m = wire(r[0], NULL, r[1], 0.3);
  m->instinct = true;
  m->updateEnablement(Kavra::FIRE, 1.0);
  m->updateEnablement(Kavra::EXPIRE, 1.0);
  m->causeFiring(1.0, 0);
  settle(m);
  m->effectFiring(1.0);
  EXPECT_NEAR(0.3, m->getEnablement(), 1e-15);
  // An instinct gives no generalization events when it expires.
  m->causeFiring(1.0, 0);
  for (int i = 0; i < 3; i++) m->effectFiring(0.0);
  EXPECT_TRUE(k.generalizationEvents.empty());
}

TEST_F(EnablementTest, AwaitedMediatorPassesItsFiringWithoutLearning) {
  Mediator* child = wire(r[0], NULL, r[1], 0.2);
  Mediator* parent = wire(r[2], NULL, child, 0.2);
  ASSERT_EQ(1, parent->level);
  // Both need running enablings: the parent's make it wait for the child, and the child's give it
  // something to fire with.
  parent->causeFiring(1.0, 0);
  child->causeFiring(1.0, 0);
  settle(parent);
  settle(child);
  double parentBefore = parent->getEnablement();

  child->effectFiring(1.0);
  EXPECT_NEAR(0.2, child->getEnablement(), 1e-15);  // not updated
  EXPECT_NEAR(0.2, child->firingStrength, 1e-15);
  // The parent fired with r = 1 and learned.
  EXPECT_NEAR(0.2, parent->firingStrength, 1e-15);
  EXPECT_GT(parent->getEnablement(), parentBefore);

  // Enablings made in this phase do not count as awaiting.
  Mediator* child2 = wire(r[0], NULL, r[3], 0.2);
  Mediator* parent2 = wire(r[2], NULL, child2, 0.2);
  parent2->causeFiring(1.0, 0);  // still new in its set
  child2->causeFiring(1.0, 0);
  settle(child2);
  child2->effectFiring(1.0);
  // Since the parent is not yet waiting, the child is updated like a mediator without parents.
  EXPECT_GT(child2->getEnablement(), 0.2);
}

TEST_F(EnablementTest, FiringMediatorQueuesTheCauseFiringOfItsParent) {
  Mediator* m = wire(r[0], NULL, r[1], 0.3);
  Mediator* q = wire(m, NULL, r[2], 0.3);
  // The clock differs between the two phases, so the checks can tell the time m's cause began, 5,
  // from the time m fired, 6.
  k.eventClock = 5;
  fire({0});
  k.enable();
  k.eventClock = 6;
  fire({1});
  k.enable();
  EXPECT_TRUE(k.pendingCauseFirings.empty());
  // Even timer 0 waits one cycle, so all three enablings are still present in the second phase and
  // their sum, 0.3, fires.
  EXPECT_NEAR(0.3, m->firingStrength, 1e-12);
  // Q's cause fired with the whole of m's enablement (r = 1), at the time
  // m's cause began.
  std::vector<Enabling*>& set = q->effectEnablings.enablings;
  ASSERT_EQ(3u, set.size());
  for (Enabling* e : set) EXPECT_EQ(5u, e->causeBegin);
  EXPECT_NEAR(0.0, q->baseEnablement, 1e-15);
}

TEST_F(EnablementTest, RetiringAgesEnablingsAndForceReturnsAll) {
  Mediator* m = wire(r[0], NULL, r[1], 0.4);
  m->causeFiring(1.0, 0);
  // Intervals 1, 2, 3: removed when the age passes them.
  m->retireEnablings(false);
  EXPECT_EQ(3u, m->effectEnablings.enablings.size());
  m->retireEnablings(false);
  EXPECT_EQ(2u, m->effectEnablings.enablings.size());
  m->retireEnablings(false);
  EXPECT_EQ(1u, m->effectEnablings.enablings.size());
  // After three calls the age is 3, so timers 0 and 1 are gone and timer 2, with interval 3,
  // remains. Retiring hands the values back without learning: the base holds 0.4 x 9/11, about
  // 0.327.
  EXPECT_NEAR(0.4 * (1 - w2), m->baseEnablement, 1e-15);
  m->retireEnablings(true);
  EXPECT_TRUE(m->effectEnablings.enablings.empty());
  EXPECT_NEAR(0.4, m->baseEnablement, 1e-15);
}

TEST_F(EnablementTest, TimersMissingFromAResizedTableExpireAtOnce) {
  Mediator* m = wire(r[0], NULL, r[1], 0.4);
  m->causeFiring(1.0, 0);
  settle(m);
  // The interval rows may be resized from outside between cycles.
  k.effectEventIntervals[0].resize(1);
  m->effectFiring(0.0);
  // Timers 1 and 2 no longer have an interval and expire, one event each. Timer 0 has age 0 and
  // interval 1, so it goes on waiting.
  EXPECT_EQ(2u, k.generalizationEvents.size());
  m->retireEnablings(false);
  ASSERT_EQ(1u, m->effectEnablings.enablings.size());
  EXPECT_EQ(0, m->effectEnablings.enablings[0]->timerIndex);

  // A level without a weight row makes no enablings and loses nothing.
  k.effectEventIntervalWeights.resize(0);
  Mediator* n = wire(r[2], NULL, r[3], 0.4);
  n->causeFiring(1.0, 0);
  EXPECT_TRUE(n->effectEnablings.enablings.empty());
  // The base may only give up what some enabling receives; taking the share without making
  // enablings would lose enablement.
  EXPECT_EQ(0.4, n->baseEnablement);
}

TEST_F(EnablementTest, ZeroEnablementGivesNoNaN) {
  // With the usual floor an enablement of 0 would not last. At 0, a share such as waiting value
  // over enablement is 0 / 0, which is NaN in floating point and would spread through later sums.
  k.MIN_ENABLEMENT = 0.0;
  Mediator* m = wire(r[0], NULL, r[1], 0.0);
  Mediator* parent = wire(r[2], NULL, m, 0.0);
  m->effectFiring(1.0);
  m->effectiveEnablementValid = false;
  parent->effectiveEnablementValid = false;
  m->updateEffectiveEnablement();
  EXPECT_EQ(0.0, m->effectiveEnablingWeight);
  EXPECT_EQ(0.0, m->effectiveEnablement);
  EXPECT_EQ(0.0, parent->firingStrength);
  EXPECT_FALSE(isnan(parent->getEnablement()));
}

TEST_F(EnablementTest, EffectiveEnablementCountsParentsAwaitingTheMediator) {
  Mediator* m = wire(r[0], NULL, r[1], 0.2);
  Mediator* parent = wire(r[2], NULL, m, 0.5);
  parent->causeFiring(0.5, 0);  // half of the parent waits for m
  // Clearing the marks forces a fresh computation. Updating m must first bring its parent up to
  // date, which the mark checked below shows.
  for (Mediator* x : k.mediators) x->effectiveEnablementValid = false;
  m->updateEffectiveEnablement();
  EXPECT_TRUE(parent->effectiveEnablementValid);
  EXPECT_NEAR(0.5, parent->effectiveEnablingWeight, 1e-12);
  EXPECT_NEAR(0.5, parent->effectiveEnablement, 1e-12);
  // Own enablement and the parent's waiting part combine like independent chances: 1 - 0.8 x (1 -
  // 0.25) = 0.4. The weight of m itself stays 0, as none of its own enablement is waiting.
  EXPECT_NEAR(1 - (1 - 0.2) * (1 - 0.5 * 0.5), m->effectiveEnablement, 1e-12);
  EXPECT_EQ(0.0, m->effectiveEnablingWeight);
}

TEST_F(EnablementTest, MediatorsLearnGoalValuesFromTheirLevelOn) {
  ValueSet before;
  before.alloc(1);
  before.set(0, 1.0);
  k.setNeed(0, 0.2);  // the need fell by 0.8

  Mediator* low = wire(r[0], NULL, r[1], 0.1);
  ASSERT_LT(low->level, k.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL);
  low->updateGoalValue(before);
  EXPECT_EQ(0u, low->goals.updateCount);
  EXPECT_EQ(0.0, low->goals.values.get(0));

  Mediator* high = wire(r[2], NULL, r[3], 0.1);
  // Wired on receptors alone it would have level 0; the level is set by hand to reach the learning
  // threshold of 2.
  high->level = 2;
  high->updateGoalValue(before);
  EXPECT_EQ(1u, high->goals.updateCount);
  // The goal value moves from 0 by a tenth of the drop of 0.8.
  EXPECT_NEAR(0.08, high->goals.values.get(0), 1e-12);
}

TEST_F(EnablementTest, ShortNeedSnapshotReadsAsNoChange) {
  Mediator* m = wire(r[0], NULL, r[1], 0.1);
  m->level = 2;
  m->goals.values.set(0, 0.5);
  k.setNeed(0, 0.4);
  ValueSet none;  // an enabling's needs from a damaged file
  // If the missing entry were read as 0, the need would seem to have risen by 0.4 since the
  // snapshot.
  m->updateGoalValue(none);
  // No change of a need that is not 0: the goal value decreases.
  EXPECT_EQ(1u, m->goals.updateCount);
  EXPECT_NEAR(0.5 - 0.5 * 0.9, m->goals.values.get(0), 1e-12);
}

TEST_F(EnablementTest, ForcedExpiryLowersTheEnablementOfTheChain) {
  Mediator* m = wire(r[0], k.motors[0], r[1], 0.5);
  Mediator* parent = wire(r[2], NULL, m, 0.5);
  // The parent waits for m with its full enablement, so when m can no longer fire, the parent's
  // enablings have to expire too.
  parent->causeFiring(1.0, 0);
  m->causeFiring(1.0, 0);
  k.expireResponseEnablings(0);
  double E = 0.5;
  // The three response enablings expire one after the other: 0.5 falls to about 0.279, 0.223 and
  // 0.195.
  for (double ratio : {w0, w1, w2}) E = E + (0.05 - E) * ratio * 0.9;
  EXPECT_NEAR(E, m->getEnablement(), 1e-12);
  EXPECT_LT(parent->getEnablement(), 0.5);
  EXPECT_EQ(0.0, parent->effectEnablings.getValue());
}

}  // namespace
