// The world program's edition of the network object, neuron store,
// sensing and homeostats.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "network/homeostat.h"
#include "network/kavra.h"

namespace {

// Pins how the network object behaves at its edges: default parameters, odd counts, sensor vectors
// of the wrong length, deletion, goals and homeostat text. Each case builds its own Kavra, drives
// it through calls such as cycle, sense, addGoal or addEvent, and then reads the public fields
// directly. Cases that check written text go through a temporary file. Contents flushes that file
// and takes its length from the current position, so it must be called while the position is still
// at the end of the output.
std::string Contents(FILE* fp) {
  fflush(fp);
  long end = ftell(fp);
  std::string text(static_cast<size_t>(end), '\0');
  rewind(fp);
  text.resize(fread(&text[0], 1, text.size(), fp));
  return text;
}

TEST(Core50Test, ParametersAndTables) {
  Kavra k;
  EXPECT_DOUBLE_EQ(0.001, k.MIN_ENABLEMENT);
  EXPECT_DOUBLE_EQ(0.1, k.INITIAL_ENABLEMENT);
  EXPECT_DOUBLE_EQ(0.9, k.ENABLEMENT_DECREASE_VELOCITY);
  EXPECT_DOUBLE_EQ(0.1, k.ENABLEMENT_INCREASE_VELOCITY);
  EXPECT_DOUBLE_EQ(0.01, k.RESIDUAL_RESPONSE_RANDOMNESS);
  EXPECT_EQ(2, k.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL);
  EXPECT_EQ(1, k.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
  // One entry per mediator level. The default maximum level is 3, so levels 0 to 3 give four
  // entries.
  EXPECT_EQ(std::vector<uint64_t>({1, 2, 4, 16}),
            k.maxLearningEffectEventIntervals);
  EXPECT_EQ(0.01f, Kavra::DEFAULT_SENSOR_RESOLUTION);
  k.initNet(2, 2, 1, 5);
  EXPECT_DOUBLE_EQ(0.01, k.responseRandomness);
  EXPECT_TRUE(k.responseInhibitors.empty());
  EXPECT_EQ(sizeof(uint32_t), sizeof(RANDOM));
}

TEST(Core50Test, PrintVersion) {
  FILE* fp = tmpfile();
  Kavra::printVersion(fp);
  EXPECT_EQ("Kavra version 5.0\n", Contents(fp));
  fclose(fp);
}

TEST(Core50Test, InitNetWithBadCountsStaysSound) {
  Kavra k;
  k.initNet(-3, -1, -2, 1);
  // Negative counts act as zero here: -3 sensors, -1 responses and -2 needs leave no sensors,
  // motors or homeostats.
  EXPECT_EQ(0, k.numSensors);
  EXPECT_TRUE(k.motors.empty());
  EXPECT_TRUE(k.homeostats.empty());
  // Tables that no longer fit the level are derived again.
  Kavra t;
  t.MAX_MEDIATOR_LEVEL = 5;
  t.initNet(1, 1, 1, 1);
  // Levels 0 to 5 make six rows, so raising the maximum level before initNet resizes each of the
  // three tables.
  EXPECT_EQ(6u, t.effectEventIntervals.size());
  EXPECT_EQ(6u, t.maxLearningEffectEventIntervals.size());
  EXPECT_EQ(6u, t.learningEvents.size());
}

TEST(Core50Test, CycleTakesSensorVectorsOfAnyLength) {
  Kavra k(3, 2, 1, 7);
  std::vector<bool> all(3, true);
  k.addSensorMode(all);
  std::vector<float> tooMany = {1, 2, 3, 4, 5};
  k.cycle(tooMany);
  EXPECT_EQ(std::vector<float>({1, 2, 3}), k.sensors);
  std::vector<float> tooFew = {9};
  k.cycle(tooFew);
  // The missing places become 0 and do not keep the 2 and 3 of the cycle before.
  EXPECT_EQ(std::vector<float>({9, 0, 0}), k.sensors);
  std::vector<float> none;
  k.cycle(none);
  EXPECT_EQ(std::vector<float>(3, 0.0f), k.sensors);
  for (Kavra::Receptor* r : k.receptors) EXPECT_EQ(3u, r->centroid.size());
}

TEST(Core50Test, SenseAddsNoDefaultMode) {
  Kavra k(2, 2, 1, 7);
  std::vector<float> s = {1, 1};
  k.cycle(s);
  EXPECT_TRUE(k.sensorModes.empty());
  EXPECT_TRUE(k.receptors.empty());
}

TEST(Core50Test, AddSensorModeAlwaysAppends) {
  Kavra k(2, 1, 1, 1);
  std::vector<bool> m = {true, false};
  EXPECT_EQ(0, k.addSensorMode(m));
  EXPECT_EQ(1, k.addSensorMode(m));
  EXPECT_EQ(0.01f, k.sensorModes[1]->resolution);
}

TEST(Core50Test, GoalCheckRunsAfterEachModeFired) {
  Kavra k(2, 2, 1, 1);
  std::vector<bool> all = {true, true}, first = {true, false};
  k.addSensorMode(all);
  k.addSensorMode(first);
  std::vector<float> goal = {1, 0};
  k.addGoal(0, goal, 1, NULL_RESPONSE, 0.25);
  // The need starts at 1.0 so that the number of checks shows in the result: a single check would
  // leave 0.75.
  k.setNeed(0, 1.0);
  k.sensors = {1, 0};
  k.sense();
  // Checked once per mode: two times 0.25.
  EXPECT_DOUBLE_EQ(0.5, k.getNeed(0));
}

TEST(Core50Test, DeletingAReceptorLeavesNoDanglingLinksOrTreeEntry) {
  Kavra k(2, 1, 1, 1);
  std::vector<bool> all = {true, true}, first = {true, false};
  k.addSensorMode(all);
  k.addSensorMode(first);
  k.sensors = {1, 2};
  k.sense();
  ASSERT_EQ(2u, k.receptors.size());
  Kavra::Receptor* whole = k.receptors[0];
  Kavra::Receptor* part = k.receptors[1];
  k.deleteNeuron(whole);
  // A link left in this list would refer to a neuron that is gone.
  EXPECT_TRUE(part->subSensorModes.empty());
  // The tree no longer hands out the deleted receptor: the next sense
  // phase makes a new one.
  k.sense();
  EXPECT_EQ(2u, k.receptors.size());
  EXPECT_EQ(part, k.receptors[0]);
}

TEST(Core50Test, ASecondPartReplacesTheFirstAndItsNotifyEntry) {
  Kavra k(1, 2, 1, 1);
  std::vector<float> a = {0}, b = {1};
  Kavra::Receptor* ra = k.newReceptor(a, 0);
  Kavra::Receptor* rb = k.newReceptor(b, 0);
  Kavra::Mediator* m = k.newMediator(0.1);
  m->addEvent(Kavra::CAUSE_EVENT, ra);
  // The second cause takes the place of the first, and ra must drop its notify entry too, or it
  // would still name the mediator after the deletion below.
  m->addEvent(Kavra::CAUSE_EVENT, rb);
  m->addEvent(Kavra::EFFECT_EVENT, rb);
  EXPECT_EQ(rb, m->cause);
  EXPECT_TRUE(ra->notifyList.empty());
  // The mediator goes with the receptor it is built on, here both its cause and its effect.
  k.deleteNeuron(rb);
  EXPECT_TRUE(k.mediators.empty());
  EXPECT_TRUE(ra->notifyList.empty());
}

TEST(Core50Test, NeedValuesAreNotRangeChecked) {
  Kavra k(1, 1, 1, 1);
  k.setNeed(0, 2.0);
  EXPECT_EQ(2.0, k.getNeed(0));
}

TEST(Core50Test, NeedAndGoalOperationsEndTheProcessOnABadNeedIndex) {
  Kavra k(1, 1, 1, 1);
  std::vector<float> s = {1};
  // The death checks run each call in a child process, so k in this process is untouched. With one
  // need, 0 is the only valid index.
  EXPECT_DEATH(k.addGoal(1, s, 0, NULL_RESPONSE, 0.5), "need index 1");
  EXPECT_DEATH(k.getNumGoals(-1), "need index -1");
  EXPECT_DEATH(k.getNeed(3), "need index 3");
  EXPECT_DEATH(k.setNeed(-1, 0.5), "need index -1");
}

TEST(Core50Test, NewGoalReplacesGoalsOnItsReceptor) {
  Kavra k(2, 3, 1, 1);
  std::vector<bool> all = {true, true};
  k.addSensorMode(all);
  std::vector<float> s = {1, 0};
  k.addGoal(0, s, 0, 1, 0.5);
  // Same sensors and same mode lead to the same receptor, so this goal displaces the first one,
  // and motor 1 loses the goal value it got from it.
  k.addGoal(0, s, 0, 2, 0.4);
  ASSERT_EQ(1, k.getNumGoals(0));
  EXPECT_EQ(2, k.homeostats[0]->goals[0].response);
  EXPECT_DOUBLE_EQ(0.0, k.motors[1]->goals.values.get(0));
}

TEST(Core50Test, HomeostatPrintAndPeriodicTimer) {
  Kavra k(1, 1, 1, 1);
  std::vector<bool> all = {true};
  k.addSensorMode(all);
  std::vector<float> s = {1};
  k.addGoal(0, s, 0, NULL_RESPONSE, 0.5);
  Homeostat& h = *k.homeostats[0];
  // A nonzero start makes a reset by setPeriodicNeed visible.
  h.periodicTimer = 2;
  h.setPeriodicNeed(5, 0.8);
  EXPECT_EQ(2, h.periodicTimer);  // not reset in this edition
  FILE* fp = tmpfile();
  h.print(fp);
  EXPECT_EQ(
      "<homeostat><need>0.000000</need><needIndex>0</needIndex>"
      "<periodicNeed>0.800000</periodicNeed><frequency>5</frequency>"
      "<sensory_response_goals><sensory_response_goal><sensors>"
      "<value>1.000000</value></sensors><sensorMode>0</sensorMode>"
      "<response>null</response><goal_value>0.500000</goal_value>"
      "<enabled>true</enabled></sensory_response_goal>"
      "</sensory_response_goals></homeostat>",
      Contents(fp));
  fclose(fp);
}

TEST(Core50Test, HomeostatRecordRoundTripsAsText) {
  Kavra k(1, 2, 1, 1);
  std::vector<bool> all = {true};
  k.addSensorMode(all);
  std::vector<float> s = {1};
  k.addGoal(0, s, 0, 1, 0.5);
  k.setNeed(0, 1.5);  // this edition keeps any need value, and so do its files
  Homeostat& h = *k.homeostats[0];
  FILE* fp = tmpfile();
  ASSERT_TRUE(h.save(fp));
  rewind(fp);
  // Goals and need are wiped so that the values checked below can only come from the file.
  h.goals.clear();
  h.need = 0.0;
  ASSERT_TRUE(h.load(fp));
  EXPECT_DOUBLE_EQ(1.5, h.need);
  ASSERT_EQ(1u, h.goals.size());
  // The text cannot carry a usable pointer, so load has to find the motor again from response 1.
  EXPECT_EQ(k.motors[1], h.goals[0].motor);
  fclose(fp);
}

}  // namespace
