// The cycle as a whole: phase order, determinism and bounded growth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/tests/test_util.h"

namespace {

// A small world: the sensors show one of 4 places; response 1 moves to the
// next place, the others stay. Place 3 with response 2 feeds need 0.
struct Walk {
  int place = 0;
  std::vector<float> sensors() const {
    std::vector<float> s(3, 0.0f);
    // Place 0 shows as all zeros and place p sets sensor p - 1, so place 3 reads {0, 0, 1}, the
    // goal vector given in NewWalker.
    if (place > 0) s[place - 1] = 1.0f;
    return s;
  }
  void act(int response) {
    if (response == 1) place = (place + 1) % 4;
  }
};

// The caller owns the returned network and must delete it.
Kavra* NewWalker(RANDOM seed, double randomness) {
  Kavra* k = new Kavra();
  k->RESPONSE_RANDOMNESS = randomness;
  k->MAX_MEDIATORS = 40;
  k->initNet(3, 3, 1, seed);
  std::vector<float> goal = {0, 0, 1};
  k->addGoal(0, goal, 0, 2, 0.9);
  k->setPeriodicNeed(0, 5, 1.0);
  return k;
}

std::vector<int> RunWalk(Kavra* k, int cycles) {
  Walk walk;
  std::vector<int> responses;
  for (int i = 0; i < cycles; i++) {
    std::vector<float> s = walk.sensors();
    int r = k->cycle(s);
    // These checks are non-fatal because gtest's ASSERT macros need a function that returns void.
    EXPECT_GE(r, 0);
    EXPECT_LT(r, k->numResponses);
    responses.push_back(r);
    // The response decides what the next cycle senses, so a single differing response can change
    // the rest of a run.
    walk.act(r);
  }
  return responses;
}

std::string Dump(Kavra* k) {
  // The text has to be read before fclose, which also deletes a file made by tmpfile.
  FILE* fp = tmpfile();
  k->printBrief(fp);
  std::string text = Contents(fp);
  fclose(fp);
  return text;
}

TEST(CycleTest, SameSeedAndInputsGiveTheSameResponses) {
  for (double randomness : {0.0, 0.2}) {
    Kavra* a = NewWalker(12345, randomness);
    Kavra* b = NewWalker(12345, randomness);
    std::vector<int> ra = RunWalk(a, 400);
    EXPECT_EQ(ra, RunWalk(b, 400)) << randomness;
    EXPECT_EQ(a->mediators.size(), b->mediators.size());
    EXPECT_EQ(Dump(a), Dump(b));
    EXPECT_EQ(400u, a->eventClock);
    delete a;
    delete b;
  }
}

TEST(CycleTest, TheSeedMatters) {
  Kavra* a = NewWalker(1, 0.5);
  Kavra* b = NewWalker(2, 0.5);
  EXPECT_NE(RunWalk(a, 200), RunWalk(b, 200));
  delete a;
  delete b;
}

TEST(CycleTest, MediatorCountStaysBounded) {
  Kavra* k = NewWalker(7, 0.3);
  RunWalk(k, 600);
  EXPECT_GT(k->mediators.size(), 0u);
  EXPECT_LE(static_cast<int>(k->mediators.size()), k->MAX_MEDIATORS);
  // An index entry left behind by a removed mediator, or a neuron never entered, would break this
  // sum.
  EXPECT_EQ(k->receptors.size() + k->motors.size() + k->mediators.size(),
            k->neuronIndex.size());
  delete k;
}

TEST(CycleTest, OverrideForcesTheResponseForOneCycle) {
  Kavra k(3, 3, 1, 9);
  std::vector<float> s(3, 0.0f);
  EXPECT_TRUE(k.overrideResponse(2));
  EXPECT_EQ(2, k.cycle(s));
  EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
  EXPECT_EQ(1.0, k.motors[2]->firingStrength);
}

TEST(CycleTest, SenseRunsBeforeTheReceptorsFire) {
  // The sensory goal check of a cycle sees the sensors of that cycle.
  Kavra k(1, 2, 1, 3);
  std::vector<float> goal = {1};
  k.addGoal(0, goal, 0, 0.5);
  // The need starts at 0.8 and the goal takes off 0.5, so 0.3 is left only if the reading passed
  // to this one cycle is matched against the goal.
  k.setNeed(0, 0.8);
  std::vector<float> s = {1};
  k.cycle(s);
  EXPECT_NEAR(0.3, k.getNeed(0), 1e-12);
}

}  // namespace
