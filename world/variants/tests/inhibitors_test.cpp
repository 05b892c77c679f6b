// Response inhibitors and the goal operation with a periodic need in the
// world program's edition.
#include <vector>

#include <gtest/gtest.h>

#include "network/homeostat.h"
#include "network/kavra.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

TEST(Inhibitors, EachResponseOnceAndOnlyValidOnes) {
  Kavra k(2, 6, 1, 1);
  EXPECT_FALSE(k.inhibitResponse(6));
  EXPECT_FALSE(k.inhibitResponse(-1));
  EXPECT_TRUE(k.responseInhibitors.empty());
  EXPECT_TRUE(k.inhibitResponse(4));
  EXPECT_TRUE(k.inhibitResponse(0));
  EXPECT_TRUE(k.inhibitResponse(4));
  EXPECT_EQ((std::vector<int>{4, 0}), k.responseInhibitors);
  k.clearResponseInhibitors();
  EXPECT_TRUE(k.responseInhibitors.empty());
}

// Respond phases with given motives: response 0 has by far the highest
// potential, response 1 the next.
class RespondTest : public testing::Test {
 protected:
  RespondTest() : k(2, 4, 1, 3) {}
  Kavra::RESPONSE respondWith(std::vector<double> motives) {
    for (size_t i = 0; i < motives.size(); i++) k.motors[i]->motive = motives[i];
    k.respond();
    return k.response;
  }
  Kavra k;
};

TEST_F(RespondTest, InhibitedResponsesAreNeverChosen) {
  EXPECT_EQ(0, respondWith({10, 5, 0, 0}));
  k.inhibitResponse(0);
  EXPECT_EQ(1, respondWith({10, 5, 0, 0}));
  k.inhibitResponse(1);
  EXPECT_EQ(2, respondWith({10, 5, 1, 0}));
  EXPECT_EQ(3, respondWith({10, 5, 0, 4}));
  k.clearResponseInhibitors();
  EXPECT_EQ(0, respondWith({10, 5, 0, 4}));
}

TEST_F(RespondTest, EveryResponseInhibitedGivesZeroUnlessOverridden) {
  for (int r = 0; r < 4; r++) k.inhibitResponse(r);
  EXPECT_EQ(0, respondWith({0, 5, 10, 0}));
  k.responseOverride = 3;
  EXPECT_EQ(3, respondWith({0, 5, 10, 0}));
  EXPECT_EQ(NULL_RESPONSE, k.responseOverride);
  // The override wins over an inhibition, and the motor of it fires.
  k.clearResponseInhibitors();
  k.inhibitResponse(1);
  EXPECT_TRUE(k.overrideResponse(1));
  EXPECT_EQ(1, respondWith({0, 5, 10, 0}));
  EXPECT_EQ(1.0, k.motors[1]->firingStrength);
  EXPECT_EQ(0.0, k.motors[2]->firingStrength);
}

std::string savedText(Kavra& k) {
  TempText file;
  EXPECT_TRUE(k.save(file.fp));
  return file.text();
}

TEST(Inhibitors, SavedAsCountThenEntries) {
  Kavra k(2, 5, 1, 9);
  k.inhibitResponse(3);
  k.inhibitResponse(1);
  const std::string inhibited = savedText(k);
  k.clearResponseInhibitors();
  const std::string cleared = savedText(k);

  // The two files differ only in the list: "2 3 1" against a count of 0.
  size_t p = 0;
  while (p < cleared.size() && inhibited[p] == cleared[p]) p++;
  ASSERT_GT(p, 0u);
  EXPECT_EQ('\n', inhibited[p - 1]);
  EXPECT_EQ("2\n3\n1\n", inhibited.substr(p, 6));
  EXPECT_EQ("0\n", cleared.substr(p, 2));
  EXPECT_EQ(inhibited.substr(p + 6), cleared.substr(p + 2));

  // Loading replaces the list, in its order.
  TempText in(inhibited);
  Kavra back(2, 5, 1, 1);
  back.inhibitResponse(4);
  ASSERT_TRUE(back.load(in.fp));
  EXPECT_EQ((std::vector<int>{3, 1}), back.responseInhibitors);
  TempText none(cleared);
  ASSERT_TRUE(back.load(none.fp));
  EXPECT_TRUE(back.responseInhibitors.empty());
}

TEST(PeriodicGoal, AddsTheGoalAndKeepsThePeriodCounter) {
  Kavra k(2, 3, 2, 5);
  Homeostat* h = k.homeostats[1];
  // An earlier period has counted two respond phases.
  h->setPeriodicNeed(10, 0.1);
  k.respond();
  k.respond();
  ASSERT_EQ(2, h->periodicTimer);
  k.setNeed(1, 0.2);

  std::vector<Kavra::SENSOR> sensors = {0.5f, 0.25f};
  k.addGoal(1, sensors, 0, 2, 0.3, 5, 0.8);
  EXPECT_EQ(5, h->frequency);
  EXPECT_EQ(0.8, h->periodicNeed);
  EXPECT_EQ(2, h->periodicTimer);
  ASSERT_EQ(1, k.getNumGoals(1));
  EXPECT_EQ(0, k.getNumGoals(0));
  std::vector<Kavra::SENSOR> goalSensors;
  Kavra::SENSOR_MODE mode = -1;
  Kavra::RESPONSE response = -1;
  Kavra::NEED value = 0;
  bool enabled = false;
  ASSERT_TRUE(k.getGoalInfo(1, 0, goalSensors, mode, response, value, enabled));
  EXPECT_EQ(sensors, goalSensors);
  EXPECT_EQ(0, mode);
  EXPECT_EQ(2, response);
  EXPECT_EQ(0.3, value);
  EXPECT_TRUE(enabled);

  // Three more respond phases bring the counter to 5 and set the need.
  k.responseOverride = 0;  // not the goal's response
  k.respond();
  k.responseOverride = 0;
  k.respond();
  EXPECT_EQ(0.2, k.getNeed(1));
  k.responseOverride = 0;
  k.respond();
  EXPECT_EQ(0.8, k.getNeed(1));
  EXPECT_EQ(0, h->periodicTimer);
}

TEST(PeriodicGoalDeathTest, NeedIndexOutsideTheHomeostatsEndsTheProcess) {
  std::vector<Kavra::SENSOR> sensors = {0.5f, 0.25f};
  EXPECT_DEATH(
      {
        Kavra k(2, 3, 2, 5);
        k.addGoal(2, sensors, 0, 1, 0.3, 5, 0.8);
      },
      "need index 2 out of range");
  EXPECT_DEATH(
      {
        Kavra k(2, 3, 2, 5);
        k.addGoal(-1, sensors, 0, 1, 0.3, 5, 0.8);
      },
      "need index -1 out of range");
}

}  // namespace
