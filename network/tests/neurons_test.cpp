// The neuron store: identifiers, wiring, utility, deletion and selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/tests/test_util.h"

namespace {

// These tests build a small network, wire neurons into it by hand and check what the store keeps
// in step: the neuron vectors, the identifier index, notify lists, levels, utilities, goals and
// learning events. StoreTest gives its tests a fresh network whose sensor mode exists before a
// receptor is made for it. Mediators are wired by adding cause, optional response and effect, and
// those links are what deletion, level and parent searches follow. The notify order is also
// checked against a plain reference algorithm, and broken preconditions are checked with death
// tests.
typedef Kavra::Mediator Mediator;
typedef Kavra::Receptor Receptor;

// A net of 2 sensors, 2 responses and 1 need with one all-sensor mode.
class StoreTest : public ::testing::Test {
 protected:
  // The two motors take identifiers 0 and 1, so the first neuron a test makes gets 2.
  StoreTest() : k(2, 2, 1, 5) {
    std::vector<bool> all(2, true);
    k.addSensorMode(all);
  }

  Receptor* receptor(float a, float b) {
    std::vector<float> c = {a, b};
    return k.newReceptor(c, 0);
  }

  // A mediator of the given parts (response may be null).
  Mediator* mediator(Kavra::Neuron* cause, Kavra::Motor* response,
                     Kavra::Neuron* effect) {
    Mediator* m = k.newMediator(k.INITIAL_ENABLEMENT);
    m->addEvent(Kavra::CAUSE_EVENT, cause);
    if (response != NULL) m->addEvent(Kavra::RESPONSE_EVENT, response);
    m->addEvent(Kavra::EFFECT_EVENT, effect);
    return m;
  }

  // Compares addresses without reading through m, so the deletion test can ask about mediators
  // that are already gone.
  bool inMediators(Mediator* m) {
    return std::find(k.mediators.begin(), k.mediators.end(), m) !=
           k.mediators.end();
  }

  Kavra k;
};

TEST_F(StoreTest, IdentifiersFollowTheMotors) {
  // Set before the receptor is made, because creationTime is taken from the clock at that moment.
  k.eventClock = 6;
  Receptor* r = receptor(1, 2);
  EXPECT_EQ(2u, r->id);
  EXPECT_EQ(6u, r->creationTime);
  EXPECT_EQ(RECEPTOR, r->type);
  EXPECT_EQ(std::vector<float>({1, 2}), r->centroid);
  // One goal value per need: with a single need, a single zero.
  EXPECT_EQ(std::vector<double>(1, 0.0), r->goals.values.values);
  Mediator* m = k.newMediator(0.3);
  EXPECT_EQ(3u, m->id);
  EXPECT_EQ(4u, k.nextNeuronId);
  EXPECT_EQ(m, k.mediators.back());
  EXPECT_EQ(r, k.receptors.back());
}

TEST_F(StoreTest, FindByIdentifier) {
  Receptor* r = receptor(1, 2);
  EXPECT_EQ(k.motors[1], k.findByID(1));
  EXPECT_EQ(r, k.findByID(r->id));
  EXPECT_EQ(NULL, k.findByID(Kavra::NULL_ID));
  EXPECT_EQ(NULL, k.findByID(99));
  // Copied first, since r must not be read once it is deleted.
  uint64_t id = r->id;
  k.deleteNeuron(r);
  EXPECT_EQ(NULL, k.findByID(id));
}

TEST_F(StoreTest, IndexCanBeRebuiltFromTheVectors) {
  Receptor* r = receptor(1, 2);
  Mediator* m = mediator(r, k.motors[0], r);
  // Empties only the index; the neurons stay in their vectors. The checks below cover a mediator,
  // a receptor and a motor, because the rebuild has to visit all three vectors.
  k.neuronIndex.clear();
  EXPECT_EQ(NULL, k.findByID(m->id));
  k.rebuildNeuronIndex();
  EXPECT_EQ(m, k.findByID(m->id));
  EXPECT_EQ(r, k.findByID(r->id));
  EXPECT_EQ(k.motors[0], k.findByID(0));
}

TEST_F(StoreTest, NewTreeHoldsACopyOfTheCentroid) {
  Receptor* r = receptor(0.5f, 0.25f);
  std::vector<float> probe = {0.5f, 0.25f};
  // Starts at a value no distance can have, so the 0 below shows that the call wrote it.
  float d = -1.0f;
  EXPECT_EQ(r, k.getCentroidReceptor(probe, 0, d));
  EXPECT_EQ(0.0f, d);
  r->centroid[0] = 9.0f;  // the tree's copy is separate
  EXPECT_EQ(r, k.getCentroidReceptor(probe, 0, d));
  EXPECT_EQ(0.0f, d);
  r->centroid[0] = 0.5f;
}

TEST_F(StoreTest, LevelFollowsMediatorParts) {
  Receptor* a = receptor(0, 0);
  Receptor* b = receptor(1, 1);
  Mediator* m0 = mediator(a, k.motors[0], b);
  EXPECT_EQ(0, m0->level);
  // With m0 as its cause the level is one above m0's: 0 + 1 = 1, and m2 on m1 gets 2. Receptors
  // and motors add nothing, which is why m0 itself is at 0.
  Mediator* m1 = mediator(m0, NULL, b);
  EXPECT_EQ(1, m1->level);
  Mediator* m2 = mediator(m1, NULL, a);
  EXPECT_EQ(2, m2->level);
  EXPECT_EQ(m1, m2->cause);
  EXPECT_EQ(NULL, m2->response);
  EXPECT_EQ(a, m2->effect);
}

TEST_F(StoreTest, NotifyListPutsEffectsFirst) {
  Receptor* r = receptor(0, 0);
  Receptor* x = receptor(1, 1);
  Mediator* m1 = mediator(r, k.motors[0], x);
  // r was wired as a cause first and as an effect second, so the effect entry has to move ahead of
  // the older one.
  Mediator* m2 = mediator(x, k.motors[0], r);
  ASSERT_EQ(2u, r->notifyList.size());
  EXPECT_EQ(Kavra::EFFECT_EVENT, r->notifyList[0]->eventType);
  EXPECT_EQ(m2, r->notifyList[0]->mediator);
  EXPECT_EQ(Kavra::CAUSE_EVENT, r->notifyList[1]->eventType);
  EXPECT_EQ(m1, r->notifyList[1]->mediator);

  // Mixed roles on one neuron: effects, then responses, then causes.
  Kavra::Motor* motor = k.motors[1];
  Mediator* c = k.newMediator(0.1);
  Mediator* e = k.newMediator(0.1);
  Mediator* p = k.newMediator(0.1);
  // The roles are added in the reverse of the wanted order, so each new entry has to pass those
  // already there.
  c->addEvent(Kavra::CAUSE_EVENT, motor);
  p->addEvent(Kavra::RESPONSE_EVENT, motor);
  e->addEvent(Kavra::EFFECT_EVENT, motor);
  ASSERT_EQ(3u, motor->notifyList.size());
  EXPECT_EQ(Kavra::EFFECT_EVENT, motor->notifyList[0]->eventType);
  EXPECT_EQ(Kavra::RESPONSE_EVENT, motor->notifyList[1]->eventType);
  EXPECT_EQ(Kavra::CAUSE_EVENT, motor->notifyList[2]->eventType);
}

// The exchange that orders a notify list, written out step by step.
void ReferenceExchange(std::vector<Kavra::Notify*>& list) {
  auto rank = [](Kavra::Notify* n) {
    return n->eventType == Kavra::EFFECT_EVENT     ? 0
           : n->eventType == Kavra::RESPONSE_EVENT ? 1
                                                   : 2;
  };
  for (size_t i = 1; i < list.size(); i++) {
    for (size_t j = i; j < list.size(); j++) {
      // Equal ranks are not swapped, yet they can still change order. With causes C1, C2 and an
      // effect E, the list C1 C2 E becomes E C2 C1, because E trades places with C1. A stable sort
      // would give E C1 C2 and fail the comparison.
      if (rank(list[j]) < rank(list[i - 1])) std::swap(list[i - 1], list[j]);
    }
  }
}

// Pointers are compared, not just event types, so the order among entries of one type has to match
// too. Even trials sort after each append, as wiring does; odd trials append 60 entries and sort
// once.
TEST(NotifyOrderTest, SortingGivesTheExchangeOrder) {
  Random rng;
  rng.SRAND(99);
  // The lists point into this vector, so it must not grow while they are in use.
  std::vector<Kavra::Notify> pool(200);
  for (int trial = 0; trial < 200; trial++) {
    std::vector<Kavra::Notify*> fast, reference;
    bool appendOnly = trial % 2 == 0;
    for (int n = 0; n < 60; n++) {
      Kavra::Notify* e = &pool[n];
      e->eventType = static_cast<Kavra::EVENT_TYPE>(rng.RAND_CHOICE(3));
      fast.push_back(e);
      reference.push_back(e);
      if (appendOnly) {
        Kavra::Mediator::sortNotifyList(fast);
        ReferenceExchange(reference);
        ASSERT_EQ(reference, fast) << trial << " " << n;
      }
    }
    // An unordered list (as a damaged file could hold) gets the full sort.
    Kavra::Mediator::sortNotifyList(fast);
    // In even trials both lists are already ordered here, so this also checks that sorting an
    // ordered list changes nothing.
    ReferenceExchange(reference);
    ASSERT_EQ(reference, fast) << trial;
  }
}

TEST_F(StoreTest, DeletingAReceptorDeletesEveryMediatorOnIt) {
  Receptor* r = receptor(0, 0);
  Receptor* x = receptor(1, 1);
  Mediator* m1 = mediator(r, k.motors[0], x);
  // Rests on m1 and not on r, so it goes only if deletion climbs from mediator to mediator.
  Mediator* m2 = mediator(m1, NULL, x);
  Mediator* other = mediator(x, k.motors[1], x);
  std::vector<float> goal = {0, 0};
  // The goal's pattern equals r's centroid, so the goal lands on r and makes no receptor of its
  // own; after the deletion x is the only one left.
  k.addGoal(0, goal, 0, 0.5);
  ASSERT_EQ(1, k.getNumGoals(0));
  uint64_t id1 = m1->id, id2 = m2->id;

  k.deleteNeuron(r);

  EXPECT_FALSE(inMediators(m1) || inMediators(m2));
  EXPECT_TRUE(inMediators(other));
  EXPECT_EQ(NULL, k.findByID(id1));
  EXPECT_EQ(NULL, k.findByID(id2));
  EXPECT_EQ(std::vector<Receptor*>({x}), k.receptors);
  // The parts that stay have forgotten the deleted mediators.
  for (Kavra::Notify* n : x->notifyList) EXPECT_EQ(other, n->mediator);
  EXPECT_TRUE(k.motors[0]->notifyList.empty());
  // The receptor's goal and its tree entry are gone.
  EXPECT_EQ(0, k.getNumGoals(0));
  std::vector<float> probe = {0, 0};
  float d = 0.0f;
  EXPECT_EQ(x, k.getCentroidReceptor(probe, 0, d));
  // The distance is squared: (1 - 0)² + (1 - 0)² = 2, with no root taken.
  EXPECT_FLOAT_EQ(2.0f, d);
}

TEST_F(StoreTest, DeletingAReceptorUnlinksItsModeLinks) {
  Receptor* whole = receptor(1, 1);
  Receptor* part = receptor(1, 0);
  // The link is entered on both sides. If deletion left whole's entry in place, whole would keep a
  // pointer to a receptor that is gone.
  whole->superSensorModes.push_back(part);
  part->subSensorModes.push_back(whole);
  k.deleteNeuron(part);
  EXPECT_TRUE(whole->superSensorModes.empty());
}

TEST_F(StoreTest, DeletingANeuronDropsItsLearningEvents) {
  Receptor* r = receptor(0, 0);
  Receptor* x = receptor(1, 1);
  Mediator* m = mediator(r, k.motors[0], x);
  auto event = [](Kavra::Neuron* n) {
    Kavra::LearningEvent* e = new Kavra::LearningEvent();
    e->neuron = n;
    return e;
  };
  k.learningEvents[0].push_back(event(r));
  k.learningEvents[0].push_back(event(x));
  // Events of r stand on both sides of x's, so removal must not stop at the first match or skip an
  // entry after erasing one.
  k.learningEvents[0].push_back(event(r));
  // This event goes as well, because m is deleted along with its cause r.
  k.learningEvents[1].push_back(event(m));
  k.deleteNeuron(r);
  ASSERT_EQ(1u, k.learningEvents[0].size());
  EXPECT_EQ(x, k.learningEvents[0][0]->neuron);
  EXPECT_TRUE(k.learningEvents[1].empty());
}

TEST_F(StoreTest, UtilityOfANewMediator) {
  Mediator* m = k.newMediator(0.05);
  // Utility is the mean of the enablement and weight / (weight + 10). A new mediator has weight 0,
  // so (0.05 + 0) / 2 = 0.025; after 4 and 6 the second term is 10 / 20 = 0.5.
  EXPECT_DOUBLE_EQ(0.025, m->utility);
  EXPECT_DOUBLE_EQ(0.0, m->utilityWeight);
  m->updateUtility(4.0);
  m->updateUtility(6.0);
  EXPECT_DOUBLE_EQ(10.0, m->utilityWeight);
  EXPECT_DOUBLE_EQ((0.05 + 0.5) * 0.5, m->utility);
}

TEST_F(StoreTest, UtilityWeightStaysWhenTheSumNoLongerGrows) {
  Mediator* m = k.newMediator(0.05);
  m->updateUtility(5.0);
  m->updateUtility(1e300);  // 1e300 + 10 == 1e300: the weight stays 5
  EXPECT_DOUBLE_EQ(5.0, m->utilityWeight);
  // Had the huge weight been taken, the quotient would round to exactly 1; with the weight still 5
  // it is 5 / 15.
  EXPECT_DOUBLE_EQ((0.05 + 5.0 / 15.0) * 0.5, m->utility);
}

TEST_F(StoreTest, EffectiveUtilityIsTheBestAlongTheParents) {
  Receptor* r = receptor(0, 0);
  Mediator* m0 = mediator(r, k.motors[0], r);
  Mediator* m1 = mediator(m0, NULL, r);
  m0->utility = 0.2;
  m1->utility = 0.7;
  // m1 counts as a parent because m0 is its cause. The maximum is worked out on each call, so
  // changing m1's utility below shows at once.
  EXPECT_DOUBLE_EQ(0.7, m0->getEffectiveUtility());
  m1->utility = 0.1;
  EXPECT_DOUBLE_EQ(0.2, m0->getEffectiveUtility());
}

TEST_F(StoreTest, ParentInstinct) {
  Receptor* r = receptor(0, 0);
  Mediator* m0 = mediator(r, k.motors[0], r);
  Mediator* m1 = mediator(m0, NULL, r);
  EXPECT_FALSE(m0->hasParentInstinct());
  m1->instinct = true;
  EXPECT_TRUE(m0->hasParentInstinct());
  EXPECT_TRUE(r->hasParentInstinct());
  // A mediator's own instinct does not count, and nothing is built on m1.
  EXPECT_FALSE(m1->hasParentInstinct());
}

TEST_F(StoreTest, WorstMediatorSkipsInstinctsWithoutDrawing) {
  Receptor* r = receptor(0, 0);
  Mediator* m0 = mediator(r, k.motors[0], r);
  Mediator* m1 = mediator(r, k.motors[1], r);
  m0->instinct = true;
  m1->instinct = true;
  // A copy of the generator: if the next draws of both agree, the search used up no random number,
  // which would have shifted every later choice of the network.
  Random before = k.randomizer;
  EXPECT_EQ(NULL, k.getWorstMediator(0));
  EXPECT_EQ(before.RAND(), k.randomizer.RAND());
}

TEST_F(StoreTest, WorstMediatorSkipsParentsOfInstincts) {
  Receptor* r = receptor(0, 0);
  Mediator* base = mediator(r, k.motors[0], r);
  Mediator* top = mediator(base, NULL, r);
  Mediator* plain = mediator(r, k.motors[1], r);
  top->instinct = true;
  // The lowest utility would make base the worst, but its parent top is an instinct, so plain is
  // chosen despite its 0.9.
  base->utility = 0.0;
  plain->utility = 0.9;
  EXPECT_EQ(plain, k.getWorstMediator(0));
  EXPECT_EQ(NULL, k.getWorstMediator(1));
}

TEST_F(StoreTest, BestMediatorTies) {
  Mediator* a = k.newMediator(0.1);
  Mediator* b = k.newMediator(0.1);
  // Greater by less than the tolerance still replaces the best.
  a->utility = 0.5;
  b->utility = 0.50005;
  // Repeated because a random pick between the two would hardly give b eight times running.
  for (int i = 0; i < 8; i++) EXPECT_EQ(b, k.getBestMediator(0));

  // A lower one within the tolerance joins the candidates: the draw picks.
  a->utility = 0.50005;
  b->utility = 0.5;
  Random copy = k.randomizer;
  // The copied generator foretells the draw. Candidates stand in the order they were met, so 0
  // means a, which was created first.
  Mediator* expected = copy.RAND_CHOICE(2) == 0 ? a : b;
  EXPECT_EQ(expected, k.getBestMediator(0));
  EXPECT_EQ(NULL, k.getBestMediator(1));
}

TEST_F(StoreTest, Duplicates) {
  Receptor* r = receptor(0, 0);
  Receptor* same = receptor(0, 0);
  Receptor* x = receptor(1, 0);
  EXPECT_TRUE(r->isDuplicate(same));
  EXPECT_FALSE(r->isDuplicate(x));
  EXPECT_TRUE(k.motors[0]->isDuplicate(k.motors[0]));
  EXPECT_FALSE(k.motors[0]->isDuplicate(k.motors[1]));
  Mediator* m1 = mediator(r, k.motors[0], x);
  Mediator* m2 = mediator(r, k.motors[0], x);
  Mediator* m3 = mediator(r, NULL, x);
  EXPECT_TRUE(m1->isDuplicate(m2));
  // A missing response is a difference, even with the same cause and effect.
  EXPECT_FALSE(m1->isDuplicate(m3));
}

TEST_F(StoreTest, ClearDeletesEverything) {
  Receptor* r = receptor(0, 0);
  mediator(r, k.motors[0], r);
  k.clear();
  EXPECT_TRUE(k.receptors.empty());
  EXPECT_TRUE(k.mediators.empty());
  EXPECT_TRUE(k.motors.empty());
  EXPECT_TRUE(k.neuronIndex.empty());
}

TEST_F(StoreTest, ClearCopesWithAMediatorOnMotorsOnly) {
  // No receptor is part of this mediator, so deleting the receptors and what rests on them does
  // not reach it.
  Mediator* m = k.newMediator(0.1);
  m->addEvent(Kavra::CAUSE_EVENT, k.motors[0]);
  m->addEvent(Kavra::EFFECT_EVENT, k.motors[1]);
  k.clear();
  EXPECT_TRUE(k.mediators.empty());
  EXPECT_TRUE(k.motors.empty());
}

TEST_F(StoreTest, DeathOnLevelAboveTheMaximum) {
  Receptor* r = receptor(0, 0);
  Mediator* m = mediator(r, k.motors[0], r);
  // Each round builds on the last mediator, taking m from level 0 to the maximum of 3; one more on
  // top would be level 4.
  for (int level = 1; level <= 3; level++) m = mediator(m, NULL, r);
  ASSERT_EQ(3, m->level);
  Mediator* top = k.newMediator(0.1);
  EXPECT_DEATH(top->addEvent(Kavra::CAUSE_EVENT, m),
               AssertionOf("level <= kavra->MAX_MEDIATOR_LEVEL"));
}

TEST_F(StoreTest, DeathOnASecondPart) {
  Receptor* r = receptor(0, 0);
  Mediator* m = mediator(r, k.motors[0], r);
  // GCC and Clang expand NULL to __null, so that is how the condition reads in the assertion's
  // message.
  EXPECT_DEATH(m->addEvent(Kavra::CAUSE_EVENT, r), AssertionOf("cause == __null"));
  EXPECT_DEATH(m->addEvent(Kavra::RESPONSE_EVENT, k.motors[1]),
               AssertionOf("response == __null"));
  EXPECT_DEATH(m->addEvent(Kavra::EFFECT_EVENT, r), AssertionOf("effect == __null"));
}

TEST(ReceptorDeathTest, CentroidMustHaveOneValuePerSensor) {
  Kavra k(3, 1, 1, 1);
  // Two values for a network of three sensors.
  std::vector<float> c(2, 0.0f);
  EXPECT_DEATH(k.newReceptor(c, 0),
               AssertionOf("(int)centroid.size() == kavra->numSensors"));
}

}  // namespace
