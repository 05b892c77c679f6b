// A network with a goal learns a small multi-step task, and does so the
// same way every time for a given seed.
//
// The task: a corridor of six cells with walls at both ends. The network
// senses its cell (one sensor per cell) and answers left, right or wait.
// Every episode starts in cell 0 with the need at 1; the goal is the last
// cell, which lowers the need to 0. A network without a goal has no
// motives and so chooses at random.
#include "network/kavra.h"

#include <gtest/gtest.h>

#include <vector>

#include "network/homeostat.h"

namespace {

const int kCells = 6;
const int kGoal = kCells - 1;
const int kLeft = 0;
const int kRight = 1;
const int kResponses = 3;  // left, right, wait
const int kMaxSteps = 200;

std::vector<float> cell(int pos) {
  std::vector<float> s(kCells, 0.0f);
  s[pos] = 1.0f;
  return s;
}

class Corridor {
 public:
  Corridor(RANDOM seed, bool withGoal) : net(kCells, kResponses, 1, seed) {
    if (withGoal) {
      std::vector<float> goal = cell(kGoal);
      net.addGoal(0, goal, 0, 1.0);
    }
  }

  // Steps from cell 0 to the goal (kMaxSteps when it is not reached). The
  // goal cell is sensed by one more cycle, which also lowers the need.
  int episode(std::vector<int>* responses = NULL) {
    int pos = 0;
    net.setNeed(0, 1.0);
    net.clearWorkingMemory();
    for (int steps = 0; steps < kMaxSteps; steps++) {
      std::vector<float> s = cell(pos);
      int r = net.cycle(s);
      if (responses != NULL) responses->push_back(r);
      if (pos == kGoal) return steps;
      if (r == kRight && pos < kCells - 1) pos++;
      if (r == kLeft && pos > 0) pos--;
    }
    return kMaxSteps;
  }

  // Mean steps of episodes [from, to) of a run of `to` episodes.
  double meanSteps(int from, int to) {
    double sum = 0.0;
    for (int e = 0; e < to; e++) {
      int steps = episode();
      if (e >= from) sum += steps;
    }
    return sum / (to - from);
  }

  Kavra net;
};

TEST(GoalSeekingTest, LearnsToReachTheGoalInFewerStepsThanChance) {
  for (RANDOM seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    Corridor trained(seed, true);
    Corridor random(seed, false);
    double learned = trained.meanSteps(20, 40);
    double chance = random.meanSteps(20, 40);
    // The shortest way is 5 steps; a random walk needs about 25 or more.
    EXPECT_LE(learned, 10.0);
    EXPECT_LT(learned * 2.5, chance);
    EXPECT_FALSE(trained.net.mediators.empty());
    // The need was met in the last episode.
    EXPECT_EQ(0.0, trained.net.getNeed(0));
  }
}

TEST(GoalSeekingTest, TrainedNetworkPrefersTheWayTowardTheGoal) {
  Corridor c(2, true);
  c.meanSteps(0, 30);
  c.net.setNeed(0, 1.0);
  c.net.clearWorkingMemory();
  // Two cycles in cell 1 after cell 0, as in an episode.
  std::vector<float> s0 = cell(0);
  c.net.cycle(s0);
  std::vector<float> s1 = cell(1);
  int r = c.net.cycle(s1);
  EXPECT_EQ(kRight, r);
  EXPECT_GT(c.net.getResponsePotential(kRight),
            c.net.getResponsePotential(kLeft));
  EXPECT_GT(c.net.motors[kRight]->motive, 0.0001);
}

TEST(GoalSeekingTest, SameSeedAndInputsGiveTheSameResponses) {
  Corridor a(11, true);
  Corridor b(11, true);
  a.net.RESPONSE_RANDOMNESS = 0.2;
  b.net.RESPONSE_RANDOMNESS = 0.2;
  std::vector<int> ra;
  std::vector<int> rb;
  for (int e = 0; e < 15; e++) {
    a.episode(&ra);
    b.episode(&rb);
  }
  EXPECT_EQ(ra, rb);
  EXPECT_EQ(a.net.mediators.size(), b.net.mediators.size());
  EXPECT_EQ(a.net.nextNeuronId, b.net.nextNeuronId);

  // Another seed takes another course.
  Corridor other(12, true);
  other.net.RESPONSE_RANDOMNESS = 0.2;
  std::vector<int> ro;
  for (int e = 0; e < 15; e++) other.episode(&ro);
  EXPECT_NE(ra, ro);
}

}  // namespace
