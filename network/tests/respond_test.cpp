// Response selection: potentials, the maximum with random ties, the
// roulette, overrides, and adding a response.
#include "network/kavra.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "network/homeostat.h"

namespace {

// A network whose motor motives the tests set before each respond phase.
class ResponseTest : public ::testing::Test {
 protected:
  ResponseTest() : k(1, 3, 1, 9) {}

  void setMotives(std::vector<double> motives) {
    for (size_t i = 0; i < motives.size(); i++) k.motors[i]->motive = motives[i];
  }

  Kavra k;
};

TEST_F(ResponseTest, MaximumBreaksTiesFromARandomStart) {
  setMotives({0.3, 0.7, 0.7});
  std::set<int> starts;
  for (int i = 0; i < 40; i++) {
    Random probe(k.randomizer);  // no potential is redrawn, no chance drawn
    int start = probe.RAND_CHOICE(3);
    starts.insert(start);
    k.respond();
    EXPECT_EQ(start == 2 ? 2 : 1, k.response) << "start " << start;
  }
  EXPECT_EQ(3u, starts.size());
  EXPECT_EQ(std::vector<double>({0.3, 0.7, 0.7}), k.responsePotentials);
}

TEST_F(ResponseTest, NoPotentialAboveNoneChoosesTheRandomStart) {
  setMotives({0.0, 0.00005, -0.5});
  for (int i = 0; i < 10; i++) {
    Random probe(k.randomizer);
    for (int j = 0; j < 3; j++) probe.RAND_PROB();  // one draw per response
    int start = probe.RAND_CHOICE(3);
    k.respond();
    EXPECT_EQ(start, k.response);
    EXPECT_EQ(std::vector<double>({0.0, 0.0, 0.0}), k.responsePotentials);
    // The chosen motor fires, the others do not.
    for (int j = 0; j < 3; j++) {
      EXPECT_EQ(j == start ? 1.0 : 0.0, k.motors[j]->firingStrength);
    }
  }
}

TEST_F(ResponseTest, FullRandomnessUsesTheRoulette) {
  k.RESPONSE_RANDOMNESS = 1.0;
  setMotives({0.5, 0.0, 0.25});
  std::set<int> chosen;
  for (int i = 0; i < 60; i++) {
    Random probe(k.randomizer);
    double p1 = probe.RAND_PROB();  // response 1 is redrawn
    EXPECT_TRUE(probe.RAND_CHANCE(1.0));
    double x = probe.RAND_INTERVAL(0.0, 0.5 + p1 + 0.25);
    int expected = x <= 0.5 ? 0 : (x <= 0.5 + p1 ? 1 : 2);
    k.respond();
    EXPECT_EQ(expected, k.response);
    EXPECT_DOUBLE_EQ(p1, k.responsePotentials[1]);
    chosen.insert(k.response);
  }
  EXPECT_EQ(3u, chosen.size());
}

TEST_F(ResponseTest, ConditionalOverrideWinsOnlyOverLowerPotentials) {
  struct Case {
    double threshold;
    int expected;
  } cases[] = {{0.5, 0}, {0.7, 2}, {-1.0, 2}};
  for (const Case& c : cases) {
    setMotives({0.6, 0.1, 0.1});
    ASSERT_TRUE(k.overrideResponseConditional(2, c.threshold));
    k.respond();
    EXPECT_EQ(c.expected, k.response) << c.threshold;
    EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
    EXPECT_EQ(-1.0, k.responseOverridePotential);
    EXPECT_EQ(0.6, k.getResponsePotential(0));  // not changed by the override
  }
}

TEST_F(ResponseTest, OverrideChecksTheResponseAndLastsOneCycle) {
  setMotives({0.9, 0.0, 0.0});
  EXPECT_TRUE(k.overrideResponse(1));
  EXPECT_FALSE(k.overrideResponse(3));
  EXPECT_FALSE(k.overrideResponse(-1));
  EXPECT_FALSE(k.overrideResponseConditional(3, 0.5));
  EXPECT_EQ(1, k.responseOverride);  // the earlier override stays
  k.respond();
  EXPECT_EQ(1, k.response);
  k.respond();
  EXPECT_EQ(0, k.response);

  EXPECT_TRUE(k.overrideResponse(2));
  k.clearResponseOverride();
  k.respond();
  EXPECT_EQ(0, k.response);
}

TEST_F(ResponseTest, OverrideWrittenOutsideTheResponsesIsDropped) {
  setMotives({0.0, 0.9, 0.0});
  for (int bad : {3, -1, -100}) {
    k.responseOverride = bad;
    k.respond();
    EXPECT_EQ(1, k.response) << bad;
    EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
  }
  k.responseOverride = 2;  // a direct, valid write is unconditional
  k.respond();
  EXPECT_EQ(2, k.response);
}

TEST_F(ResponseTest, PotentialTableShorterThanTheResponsesIsNotOverrun) {
  setMotives({0.2, 0.9, 0.4});
  k.responsePotentials.clear();  // written from outside
  ASSERT_TRUE(k.overrideResponseConditional(1, 0.5));
  k.respond();
  EXPECT_EQ(0, k.response);
  EXPECT_EQ(0.0, k.getResponsePotential(1));
}

TEST_F(ResponseTest, ChosenResponseCompletesAResponseGoal) {
  std::vector<float> s(1, 0.0f);
  k.setNeed(0, 0.8);
  k.addGoal(0, s, 0, 2, 0.5);
  // The sensory part is met: the goal value moves to motor 2, whose motive
  // makes it the response, and the need falls.
  EXPECT_EQ(2, k.cycle(s));
  EXPECT_NEAR(0.5, k.motors[2]->motive, 1e-12);
  EXPECT_NEAR(0.3, k.getNeed(0), 1e-12);
  // Another response leaves the need.
  k.setNeed(0, 0.8);
  k.overrideResponse(1);
  EXPECT_EQ(1, k.cycle(s));
  EXPECT_NEAR(0.8, k.getNeed(0), 1e-12);
}

TEST_F(ResponseTest, AddResponseMakesTheNextMotor) {
  Kavra six(1, 6, 1, 2);
  std::vector<float> s(1, 0.5f);
  six.cycle(s);  // makes a receptor
  uint64_t next = six.nextNeuronId;
  EXPECT_EQ(6, six.addResponse());
  EXPECT_EQ(7, six.numResponses);
  ASSERT_EQ(7u, six.motors.size());
  EXPECT_EQ(next, six.motors[6]->id);
  EXPECT_EQ(6, six.motors[6]->response);
  EXPECT_EQ(std::vector<double>(7, 0.0), six.responsePotentials);
  EXPECT_EQ(six.motors[6], six.findMotorByResponse(6));
  EXPECT_EQ(NULL, six.findMotorByResponse(7));
  EXPECT_EQ(0.0, six.getResponsePotential(7));
  EXPECT_EQ(0.0, six.getResponsePotential(-1));
  six.cycle(s);
  EXPECT_LT(six.response, 7);
}

TEST(ResponseNoMotorsTest, NoResponsesGiveResponseZero) {
  Kavra k(1, 0, 1, 4);
  std::vector<float> s(1, 0.0f);
  EXPECT_EQ(0, k.cycle(s));
  k.RESPONSE_RANDOMNESS = 1.0;
  EXPECT_EQ(0, k.cycle(s));
}

}  // namespace
