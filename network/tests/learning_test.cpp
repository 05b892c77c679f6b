// Learning: event ages, mediator creation, duplicates, generalization,
// pruning under MAX_MEDIATORS and the memory-clearing operations.
#include "network/kavra.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <math.h>
#include <stdlib.h>

#include <atomic>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "network/homeostat.h"
#include "network/tests/kavra_test_peer.h"

// Live heap bytes of this test program, to show that a pruned network's
// memory stays flat. Sanitizer builds keep their own allocator and skip
// the byte count.
static std::atomic<long long> liveBytes(0);

#if defined(__SANITIZE_ADDRESS__)
#define KAVRA_COUNTS_BYTES 0
#else
#define KAVRA_COUNTS_BYTES 1

void* operator new(size_t size) {
  void* p = malloc(size > 0 ? size : 1);
  if (p == NULL) throw std::bad_alloc();
  liveBytes += static_cast<long long>(malloc_usable_size(p));
  return p;
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p == NULL) return;
  liveBytes -= static_cast<long long>(malloc_usable_size(p));
  free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
#endif

namespace {

typedef Kavra::Mediator Mediator;
typedef Kavra::LearningEvent LearningEvent;

// A network whose firings the tests set by hand before each learn phase.
class LearningTest : public ::testing::Test {
 protected:
  LearningTest() : k(1, 2, 1, 21) {
    for (int i = 0; i < 3; i++) {
      std::vector<float> c(1, static_cast<float>(i));
      r[i] = k.newReceptor(c, 0);
    }
  }

  // One learn phase after which exactly the given receptors and motor
  // count as fired.
  void learnWith(std::vector<int> receptors, int motor = -1,
                 Kavra::Neuron* extra = NULL) {
    for (Kavra::Receptor* x : k.receptors) x->firingStrength = 0.0;
    for (Kavra::Motor* x : k.motors) x->firingStrength = 0.0;
    for (Mediator* x : k.mediators) x->firingStrength = 0.0;
    for (int i : receptors) r[i]->firingStrength = 1.0;
    if (motor >= 0) k.motors[motor]->firingStrength = 1.0;
    if (extra != NULL) extra->firingStrength = 1.0;
    k.learn();
  }

  bool hasEvent(size_t list, Kavra::Neuron* n) {
    for (LearningEvent* e : k.learningEvents[list]) {
      if (e->neuron == n) return true;
    }
    return false;
  }

  Mediator* find(Kavra::Neuron* cause, Kavra::Neuron* response,
                 Kavra::Neuron* effect) {
    for (Mediator* m : k.mediators) {
      if (m->cause == cause && m->response == response && m->effect == effect) {
        return m;
      }
    }
    return NULL;
  }

  Kavra k;
  Kavra::Receptor* r[3];
};

TEST_F(LearningTest, EventsAgeOutByTheirLevelsLimits) {
  // Limits 1, 2, 4, 8; motor events take the limit of the highest level
  // with a response (8).
  learnWith({2}, 1);  // clock 0
  EXPECT_TRUE(hasEvent(0, r[2]));
  EXPECT_TRUE(hasEvent(0, k.motors[1]));
  LearningEvent* e = k.learningEvents[0][0];
  EXPECT_EQ(0u, e->begin);
  EXPECT_EQ(0u, e->end);
  EXPECT_DOUBLE_EQ(1.0, e->probability);
  EXPECT_EQ(1, e->needs.size());
  learnWith({});  // clock 1
  EXPECT_TRUE(hasEvent(0, r[2]));
  learnWith({});  // clock 2
  EXPECT_FALSE(hasEvent(0, r[2]));
  for (int clock = 3; clock <= 8; clock++) learnWith({});
  EXPECT_TRUE(hasEvent(0, k.motors[1]));
  learnWith({});  // clock 9
  EXPECT_FALSE(hasEvent(0, k.motors[1]));
  EXPECT_EQ(10u, k.eventClock);
}

TEST_F(LearningTest, EventsOfALevelWithoutALimitAreDropped) {
  learnWith({2}, 1);
  // The limits may be resized from outside after the net was built.
  k.maxLearningEffectEventIntervals.clear();
  learnWith({});
  EXPECT_TRUE(k.learningEvents[0].empty());
}

TEST_F(LearningTest, LevelZeroMediatorNeedsTheResponseOfTheNextTick) {
  learnWith({0});
  learnWith({1});  // no response was recorded one tick after r0
  EXPECT_TRUE(k.mediators.empty());

  learnWith({0});
  learnWith({1}, 1);  // response 1, chosen right after r0, recorded now
  // Probability 1 for firings of 1: the mediator is always made.
  Mediator* m = find(r[0], k.motors[1], r[1]);
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(0, m->level);
  EXPECT_NEAR(k.INITIAL_ENABLEMENT, m->getEnablement(), 1e-15);
  EXPECT_EQ(1u, k.mediators.size());
  // It is recorded as fired, for mediators above it.
  EXPECT_TRUE(hasEvent(1, m));

  // Learning the same sequence again leaves one mediator; the duplicate
  // made and dropped took an identifier.
  learnWith({0});
  uint64_t next = k.nextNeuronId;
  learnWith({1}, 1);
  EXPECT_EQ(1u, k.mediators.size());
  EXPECT_EQ(next + 1, k.nextNeuronId);
}

// The identifiers of the mediators on a notify list, in list order.
std::vector<uint64_t> notifyIds(Kavra::Neuron* n) {
  std::vector<uint64_t> ids;
  for (Kavra::Notify* e : n->notifyList) ids.push_back(e->mediator->id);
  return ids;
}

TEST(LearningDuplicateTest, DroppedDuplicateLeavesTheListsAsMakingAndDeletingIt) {
  // Two networks alike: in one learning meets a duplicate, in the other
  // the duplicate is made and deleted by hand.
  Kavra a(1, 1, 1, 4), b(1, 1, 1, 4);
  Kavra* nets[2] = {&a, &b};
  Kavra::Receptor* r[2][3];
  for (int n = 0; n < 2; n++) {
    for (int i = 0; i < 3; i++) {
      std::vector<float> c(1, static_cast<float>(i));
      r[n][i] = nets[n]->newReceptor(c, 0);
    }
    // r1 is the cause of two mediators and r0 of two: wiring another
    // entry into these lists reorders the entries of one kind.
    Kavra::Neuron* parts[4][2] = {{r[n][1], r[n][2]}, {r[n][1], r[n][0]},
                                  {r[n][0], r[n][2]}, {r[n][0], r[n][1]}};
    for (auto& p : parts) {
      Mediator* m = nets[n]->newMediator(0.1);
      m->addEvent(Kavra::CAUSE_EVENT, p[0]);
      m->addEvent(Kavra::RESPONSE_EVENT, nets[n]->motors[0]);
      m->addEvent(Kavra::EFFECT_EVENT, p[1]);
    }
  }
  // a: r0, response 0, r1 learned again.
  for (Kavra::Receptor* x : a.receptors) x->firingStrength = 0.0;
  r[0][0]->firingStrength = 1.0;
  a.learn();
  r[0][0]->firingStrength = 0.0;
  r[0][1]->firingStrength = 1.0;
  a.motors[0]->firingStrength = 1.0;
  a.learn();
  // b: the same duplicate made and deleted.
  b.learn();
  b.learn();
  Mediator* d = b.newMediator(b.INITIAL_ENABLEMENT);
  d->addEvent(Kavra::CAUSE_EVENT, r[1][0]);
  d->addEvent(Kavra::RESPONSE_EVENT, b.motors[0]);
  d->addEvent(Kavra::EFFECT_EVENT, r[1][1]);
  ASSERT_TRUE(b.isDuplicateMediator(d));
  b.deleteNeuron(d);

  EXPECT_EQ(4u, a.mediators.size());
  EXPECT_EQ(b.nextNeuronId, a.nextNeuronId);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(notifyIds(r[1][i]), notifyIds(r[0][i])) << "receptor " << i;
  }
  EXPECT_EQ(notifyIds(b.motors[0]), notifyIds(a.motors[0]));
}

TEST_F(LearningTest, FiredMediatorsBecomeCausesAndEffectsOneLevelUp) {
  struct Case {
    uint64_t effectBegin;  // when the effect mediator's cause began
    bool causeHasResponse;
    bool made;
  } cases[] = {{2, true, true},    // the cause ended before: made
               {1, true, false},   // the cause had not ended before it
               {2, false, false}};  // cause and effect differ in response
  for (const Case& c : cases) {
    Kavra net(1, 1, 1, 6);
    std::vector<Kavra::Receptor*> rs;
    for (int i = 0; i < 3; i++) {
      std::vector<float> v(1, static_cast<float>(i));
      rs.push_back(net.newReceptor(v, 1));  // mode 1: never an effect
    }
    Mediator* cause = net.newMediator(0.5);
    cause->addEvent(Kavra::CAUSE_EVENT, rs[0]);
    if (c.causeHasResponse) cause->addEvent(Kavra::RESPONSE_EVENT, net.motors[0]);
    cause->addEvent(Kavra::EFFECT_EVENT, rs[1]);
    Mediator* effect = net.newMediator(0.5);
    effect->addEvent(Kavra::CAUSE_EVENT, rs[1]);
    effect->addEvent(Kavra::RESPONSE_EVENT, net.motors[0]);
    effect->addEvent(Kavra::EFFECT_EVENT, rs[2]);

    net.learn();  // clock 0
    cause->firingStrength = 1.0;
    cause->causeBegin = 0;
    net.learn();  // clock 1: the cause fires
    cause->firingStrength = 0.0;
    effect->firingStrength = 1.0;
    effect->causeBegin = c.effectBegin;
    net.motors[0]->firingStrength = 1.0;  // chosen at the end of clock 1
    net.learn();  // clock 2: the effect fires

    Mediator* up = NULL;
    for (Mediator* m : net.mediators) {
      if (m->cause == cause && m->effect == effect) up = m;
    }
    EXPECT_EQ(c.made, up != NULL) << c.effectBegin << c.causeHasResponse;
    if (up != NULL) {
      EXPECT_EQ(1, up->level);
      EXPECT_EQ(net.motors[0], up->response);  // required below level 3
      EXPECT_EQ(0u, up->causeBegin);
    }
  }
}

TEST_F(LearningTest, AMediatorJustMadeIsAnEffectInTheSamePhase) {
  // Firings of 1 give probability 1: every candidate is taken.
  learnWith({0});     // clock 0
  learnWith({1}, 0);  // clock 1: n1 = (r0, m0, r1), recorded at 1
  Mediator* n1 = find(r[0], k.motors[0], r[1]);
  ASSERT_NE(nullptr, n1);
  learnWith({2}, 1);  // clock 2: (r1, m1, r2), its cause began at 1
  ASSERT_NE(nullptr, find(r[1], k.motors[1], r[2]));
  EXPECT_EQ(2u, k.mediators.size());  // no level 1 yet: n1 ended at 1
  learnWith({0}, 0);  // clock 3: n3 = (r2, m0, r0), its cause began at 2
  Mediator* n3 = find(r[2], k.motors[0], r[0]);
  ASSERT_NE(nullptr, n3);
  // n3's event, appended in this phase, is reached when list 1 comes up:
  // n1 ended before n3's cause began, and response 1 followed n1.
  Mediator* up = find(n1, k.motors[1], n3);
  ASSERT_NE(nullptr, up);
  EXPECT_EQ(1, up->level);
  EXPECT_EQ(3u, up->creationTime);
  EXPECT_EQ(0u, up->causeBegin);  // when n1's cause began
  EXPECT_TRUE(hasEvent(2, up));
  EXPECT_EQ(4u, k.mediators.size());
}

TEST_F(LearningTest, CausesAreDrawnByWeightWithoutReplacement) {
  Random probe(k.randomizer);
  // Clock 0: r0 fires fully, r1 at half strength. Each is an effect
  // without candidates: one interval draw each.
  for (Kavra::Receptor* x : k.receptors) x->firingStrength = 0.0;
  r[0]->firingStrength = 1.0;
  r[1]->firingStrength = 0.5;
  k.learn();
  probe.RAND_INTERVAL(0.0, 0.0);
  probe.RAND_INTERVAL(0.0, 0.0);

  // Clock 1: r2 follows with response 0.
  learnWith({2}, 0);
  double p0 = 1.0;
  double p1 = pow(0.5, k.FIRING_STRENGTH_LEARNING_DAMPER);
  double total = p0 + p1;
  double x = probe.RAND_INTERVAL(0.0, total);
  Kavra::Receptor* first = x <= p0 ? r[0] : r[1];
  Kavra::Receptor* second = first == r[0] ? r[1] : r[0];
  double pFirst = first == r[0] ? p0 : p1;
  bool madeFirst = probe.RAND_CHANCE(pFirst);
  if (madeFirst) probe.RAND_CHOICE(1);  // the one motor event
  probe.RAND_INTERVAL(0.0, total - pFirst);  // only the other is left
  bool madeSecond = probe.RAND_CHANCE(total - pFirst);
  if (madeSecond) probe.RAND_CHOICE(1);
  probe.RAND_INTERVAL(0.0, 0.0);  // nothing left: the selection ends
  // Each new mediator is an effect without earlier level-0 events.
  if (madeFirst) probe.RAND_INTERVAL(0.0, 0.0);
  if (madeSecond) probe.RAND_INTERVAL(0.0, 0.0);

  std::vector<Mediator*> made(k.mediators.begin(), k.mediators.end());
  std::vector<Mediator*> expected;
  if (madeFirst) expected.push_back(find(first, k.motors[0], r[2]));
  if (madeSecond) expected.push_back(find(second, k.motors[0], r[2]));
  EXPECT_EQ(expected, made);
  EXPECT_FALSE(made.empty());
  EXPECT_EQ(probe.RAND(), k.randomizer.RAND());
}

TEST_F(LearningTest, WithoutRoomEveryLearnedMediatorIsPruned) {
  Mediator* instinct = k.newMediator(0.5);
  instinct->addEvent(Kavra::CAUSE_EVENT, r[2]);
  instinct->addEvent(Kavra::EFFECT_EVENT, r[2]);
  instinct->instinct = true;
  k.MAX_MEDIATORS = 0;
  learnWith({0});
  learnWith({1}, 0);
  ASSERT_EQ(1u, k.mediators.size());
  EXPECT_EQ(instinct, k.mediators.front());
  EXPECT_TRUE(k.learningEvents[1].empty());
}

TEST_F(LearningTest, GeneralizationCopiesTheMediatorToAMoreGeneralEffect) {
  // r2 stands for a mode that r1's mode properly contains.
  r[1]->superSensorModes.push_back(r[2]);
  r[2]->subSensorModes.push_back(r[1]);
  Mediator* m = k.newMediator(0.5);
  m->addEvent(Kavra::CAUSE_EVENT, r[0]);
  m->addEvent(Kavra::RESPONSE_EVENT, k.motors[0]);
  m->addEvent(Kavra::EFFECT_EVENT, r[1]);

  k.eventClock = 4;
  for (Kavra::Receptor* x : k.receptors) x->firingStrength = 1.0;
  // r0 and r2 fired this cycle; only r2 is more general than r1.
  LearningEvent* e0 = new LearningEvent();
  e0->neuron = r[0];
  e0->firingStrength = 1.0;
  e0->end = 4;
  e0->probability = 1.0;
  LearningEvent* e2 = new LearningEvent(*e0);
  e2->neuron = r[2];
  e2->firingStrength = 0.5;
  k.learningEvents[0].push_back(e0);
  k.learningEvents[0].push_back(e2);

  Kavra::GeneralizationEvent g;
  g.mediator = m;
  g.enablingValue = 1.0;  // always taken
  g.begin = 2;
  g.end = 4;
  g.needs.alloc(1);
  k.generalizeMediator(&g);

  Mediator* general = find(r[0], k.motors[0], r[2]);
  ASSERT_NE(nullptr, general);
  EXPECT_EQ(2u, k.mediators.size());
  EXPECT_EQ(2u, general->causeBegin);
  EXPECT_DOUBLE_EQ(0.5, general->firingStrength);
  EXPECT_TRUE(hasEvent(1, general));

  // Again: the copy exists already and is dropped.
  k.generalizeMediator(&g);
  EXPECT_EQ(2u, k.mediators.size());
}

TEST_F(LearningTest, ReceptorsOfOtherModesAreCausesButNeverEffects) {
  std::vector<float> c(1, 5.0f);
  Kavra::Receptor* other = k.newReceptor(c, 1);
  learnWith({0});
  learnWith({}, 0, other);
  EXPECT_TRUE(k.mediators.empty());

  learnWith({}, -1, other);
  learnWith({1}, 0);
  EXPECT_NE(nullptr, find(other, k.motors[0], r[1]));
  EXPECT_EQ(1u, k.mediators.size());
}

TEST_F(LearningTest, ClearingLongTermMemoryKeepsInstinctsAndWhatTheyRestOn) {
  learnWith({0});
  learnWith({1}, 1);
  learnWith({2}, 0);
  Mediator* a = find(r[0], k.motors[1], r[1]);
  Mediator* b = find(r[1], k.motors[0], r[2]);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  Mediator* instinct = k.newMediator(0.5);
  instinct->addEvent(Kavra::CAUSE_EVENT, a);
  instinct->addEvent(Kavra::EFFECT_EVENT, r[2]);
  instinct->instinct = true;
  a->causeFiring(1.0, 0);

  k.clearLongTermMemory();
  EXPECT_EQ(NULL, find(r[1], k.motors[0], r[2]));
  std::vector<Mediator*> left(k.mediators.begin(), k.mediators.end());
  EXPECT_EQ(std::vector<Mediator*>({a, instinct}), left);
  EXPECT_EQ(3u, k.receptors.size());
  EXPECT_EQ(2u, k.motors.size());
  // Working memory went too: enablings back in the base, no events.
  EXPECT_TRUE(a->effectEnablings.enablings.empty());
  EXPECT_TRUE(a->responseEnablings.enablings.empty());
  EXPECT_NEAR(k.INITIAL_ENABLEMENT, a->baseEnablement, 1e-15);
  for (const std::vector<LearningEvent*>& list : k.learningEvents) {
    EXPECT_TRUE(list.empty());
  }
  EXPECT_EQ(4u, k.learningEvents.size());
}

// A busy little world: four sensor patterns in an order that depends on
// the response, so many mediators are learned.
class BusyWorld {
 public:
  explicit BusyWorld(int maxMediators) : net(2, 3, 1, 17), state(0) {
    net.MAX_MEDIATORS = maxMediators;
    net.RESPONSE_RANDOMNESS = 0.3;
    std::vector<float> goal = pattern(3);
    net.addGoal(0, goal, 0, 1.0);
  }
  static std::vector<float> pattern(int i) {
    return {static_cast<float>(i & 1), static_cast<float>(i >> 1)};
  }
  void step(int t) {
    if (t % 20 == 0) net.setNeed(0, 1.0);
    std::vector<float> s = pattern(state);
    int r = net.cycle(s);
    state = (state * 3 + r + t % 2) % 4;
  }
  // The same step with the phases run one by one and the learn phase's
  // pruning done afterwards by fresh worst-mediator selections, one per
  // deletion. Gives the number of selections and of mediators deleted.
  std::pair<int, int> stepPruningByHand(int t, int limit) {
    if (t % 20 == 0) net.setNeed(0, 1.0);
    net.sensors = pattern(state);
    net.sense();
    net.enable();
    net.learn();
    std::pair<int, int> counts(0, 0);
    size_t before = net.mediators.size();
    while ((int)net.mediators.size() > limit) {
      Mediator* worst = net.getWorstMediator(0);
      if (worst == NULL) break;
      counts.first++;
      net.deleteNeuron(worst);
    }
    counts.second = static_cast<int>(before - net.mediators.size());
    net.drive();
    net.respond();
    state = (state * 3 + net.response + t % 2) % 4;
    return counts;
  }
  Kavra net;
  int state;
};

std::vector<uint64_t> mediatorIds(const Kavra& k) {
  std::vector<uint64_t> ids;
  for (Mediator* m : k.mediators) ids.push_back(m->id);
  return ids;
}

TEST(LearningPruneTest, PruningDeletesWhatFreshSelectionsDelete) {
  const int limit = 12;
  BusyWorld pruned(limit);
  BusyWorld byHand(1 << 30);
  bool several = false;  // a phase with more than one selection
  bool cascade = false;  // a deletion that took mediators resting on it
  for (int t = 0; t < 1500; t++) {
    pruned.step(t);
    std::pair<int, int> counts = byHand.stepPruningByHand(t, limit);
    several = several || counts.first > 1;
    cascade = cascade || counts.second > counts.first;
    ASSERT_EQ(mediatorIds(byHand.net), mediatorIds(pruned.net)) << t;
    ASSERT_EQ(byHand.net.response, pruned.net.response) << t;
  }
  EXPECT_TRUE(several);
  EXPECT_TRUE(cascade);
  EXPECT_EQ(byHand.net.randomizer.RAND(), pruned.net.randomizer.RAND());
}

// The memos kept from prune to prune follow deletions, new mediators and a
// caller's changes to utilities and instinct flags, however deep the parts.
TEST(LearningPruneTest, SelectionMemosStayThePlainWalksAnswers) {
  BusyWorld w(30);
  uint32_t seed = 99;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int deep = 0;  // checks made with a mediator of level 2 or more
  for (int t = 0; t < 2500; t++) {
    w.step(t);
    if (t % 7 == 0 && !w.net.mediators.empty()) {
      // A caller edits a mediator between cycles.
      std::vector<Mediator*> all(w.net.mediators.begin(),
                                 w.net.mediators.end());
      Mediator* m = all[next(all.size())];
      switch (next(3)) {
        case 0:
          m->utility = next(5) * 0.25;
          break;
        case 1:
          m->instinct = !m->instinct;
          break;
        default:
          w.net.deleteNeuron(m);
          break;
      }
    }
    for (Mediator* m : w.net.mediators) deep += m->level >= 2;
    Mediator* wrong = KavraTestPeer::firstWrongSelectMemo(w.net);
    ASSERT_EQ(NULL, wrong) << "cycle " << t << " mediator " << wrong->id;
  }
  EXPECT_GT(deep, 0);
}

// A prune drops the learning events of every mediator it deletes, those
// deleted with the worst ones included, and keeps the others in order.
TEST(LearningPruneTest, PruningLeavesNoEventOfADeletedMediator) {
  BusyWorld w(12);
  bool pruned = false;
  for (int t = 0; t < 1500; t++) {
    w.step(t);
    pruned = pruned || w.net.mediators.size() == 12;
    std::set<const Kavra::Neuron*> live(w.net.receptors.begin(),
                                        w.net.receptors.end());
    live.insert(w.net.motors.begin(), w.net.motors.end());
    live.insert(w.net.mediators.begin(), w.net.mediators.end());
    for (size_t list = 0; list < w.net.learningEvents.size(); list++) {
      uint64_t lastEnd = 0;
      for (const Kavra::LearningEvent* e : w.net.learningEvents[list]) {
        ASSERT_TRUE(live.count(e->neuron)) << "cycle " << t << " list " << list;
        ASSERT_LE(lastEnd, e->end) << "cycle " << t << " list " << list;
        lastEnd = e->end;
      }
    }
  }
  EXPECT_TRUE(pruned);
}

TEST(LearningPruneTest, MediatorCountAndMemoryStayFlatAtTheLimit) {
  const int limit = 40;
  BusyWorld w(limit);
  int t = 0;
  for (; t < 3000 && (int)w.net.mediators.size() < limit; t++) w.step(t);
  ASSERT_EQ(limit, (int)w.net.mediators.size()) << "the limit is reached";
  for (int i = 0; i < 1000; i++, t++) {
    w.step(t);
    ASSERT_LE((int)w.net.mediators.size(), limit);
  }
  long long early = 0;
  for (int i = 0; i < 2000; i++, t++) {
    w.step(t);
    if (liveBytes > early) early = liveBytes;
  }
  long long late = 0;
  for (int i = 0; i < 4000; i++, t++) {
    w.step(t);
    ASSERT_LE((int)w.net.mediators.size(), limit);
    if (liveBytes > late) late = liveBytes;
  }
  if (KAVRA_COUNTS_BYTES) {
    EXPECT_LE(late, early + early / 10);
  }
  EXPECT_LE(KavraTestPeer::driveWorkRecords(w.net), 64u);
}

}  // namespace
