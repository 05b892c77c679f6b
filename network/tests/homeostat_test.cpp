// Needs, goals, their checks, the periodic need and the homeostat record.
#include "network/homeostat.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "network/kavra.h"
#include "network/tests/test_util.h"

namespace {

// Checks how needs rise and fall, how goal values move between receptors and motors, and which
// saved records a homeostat accepts. The fixture plays the two goal phases of a cycle by hand: it
// writes the network's sensors or response and then calls the homeostat's update for that phase,
// so a test can stop between them and look at the values. A goal with a response needs both
// phases, in that order, to lower its need. The record tests start from a homeostat with a need, a
// running period and two goals, and edit its saved bytes at fixed offsets.
typedef Kavra::Receptor Receptor;

// 2 sensors, 6 responses, 2 needs, one all-sensor mode of resolution 0.
class HomeostatTest : public ::testing::Test {
 protected:
  // h is bound to a homeostat that k owns, so k has to be declared before h.
  HomeostatTest() : k(2, 6, 2, 3), h(*k.homeostats[0]) {
    std::vector<bool> all(2, true);
    k.addSensorMode(all);
  }

  // The homeostat's sensory check on these sensors.
  void SenseGoals(std::vector<float> values) {
    // Sets the sensors without calling k.sense(), so the goals are checked apart from the
    // network's own sensing.
    k.sensors = values;
    h.sensorsUpdate();
  }
  // The response check after `response` was chosen.
  void Respond(int response) {
    k.response = response;
    h.responseUpdate();
  }
  // Entry 0 is the value for need 0, the need that most goals here belong to.
  double Entry(Kavra::Neuron* n) { return n->goals.values.get(0); }

  Kavra k;
  Homeostat& h;
  std::vector<float> food = {1, 0};
  std::vector<float> water = {0, 1};
};

// The delta is the new value less the old one, 0.7 - 0.2 = 0.5, and it keeps its sign when a need
// falls.
TEST_F(HomeostatTest, SetNeedRecordsTheDelta) {
  k.setNeed(0, 0.2);
  k.setNeed(0, 0.7);
  EXPECT_DOUBLE_EQ(0.7, k.getNeed(0));
  EXPECT_DOUBLE_EQ(0.5, h.needDelta);
  EXPECT_DOUBLE_EQ(0.0, k.getNeed(1));
}

// A goal without a response acts in the sensory phase alone. 0.3 - 0.4 would be negative, so the
// need stops at 0.
TEST_F(HomeostatTest, GoalWithoutResponseLowersTheNeedToZeroAtMost) {
  k.setNeed(0, 0.3);
  EXPECT_EQ(0, k.addGoal(0, food, 0, 0.4));
  Receptor* r = h.goals[0].receptor;
  ASSERT_TRUE(r != NULL);
  EXPECT_DOUBLE_EQ(0.4, Entry(r));
  SenseGoals(water);
  EXPECT_DOUBLE_EQ(0.3, k.getNeed(0));
  SenseGoals(food);
  EXPECT_DOUBLE_EQ(0.0, k.getNeed(0));
}

// The sensory phase moves the 0.5 from receptor to motor when the pattern matches, and the
// response phase moves it back whatever was chosen. The need falls only if the choice was the
// goal's own response: 0.8 - 0.5 = 0.3.
TEST_F(HomeostatTest, GoalWithResponseMovesItsValueToTheMotor) {
  k.setNeed(0, 0.8);
  EXPECT_EQ(0, k.addGoal(0, food, 0, 4, 0.5));
  Receptor* r = h.goals[0].receptor;
  Kavra::Motor* m = k.motors[4];
  EXPECT_EQ(m, h.goals[0].motor);
  EXPECT_DOUBLE_EQ(0.5, Entry(r));
  EXPECT_DOUBLE_EQ(0.0, Entry(m));

  // Met, but another response chosen: the need stays, the value returns.
  SenseGoals(food);
  EXPECT_DOUBLE_EQ(0.0, Entry(r));
  EXPECT_DOUBLE_EQ(0.5, Entry(m));
  Respond(2);
  EXPECT_DOUBLE_EQ(0.8, k.getNeed(0));
  EXPECT_DOUBLE_EQ(0.5, Entry(r));
  EXPECT_DOUBLE_EQ(0.0, Entry(m));

  // Met and the response chosen: the need falls by the goal value.
  SenseGoals(food);
  Respond(4);
  EXPECT_DOUBLE_EQ(0.3, k.getNeed(0));
  EXPECT_DOUBLE_EQ(0.5, Entry(r));

  // The response alone, without the sensory part, does nothing.
  Respond(4);
  EXPECT_DOUBLE_EQ(0.3, k.getNeed(0));
}

TEST_F(HomeostatTest, AddGoalReusesOrMakesReceptors) {
  std::vector<float> pattern = {0.5f, 0.5f};
  k.sensors = pattern;
  // Sensing makes one receptor for the single mode, which gives addGoal an existing one to find.
  // The food pattern has none yet, so that goal appends a second.
  k.sense();
  ASSERT_EQ(1u, k.receptors.size());
  k.addGoal(0, pattern, 0, 0.3);
  EXPECT_EQ(k.receptors[0], h.goals[0].receptor);
  k.addGoal(0, food, 0, 0.3);
  EXPECT_EQ(2u, k.receptors.size());
  EXPECT_EQ(k.receptors[1], h.goals[1].receptor);
}

// Need, pattern, mode and response together identify a goal. Adding it again returns the same
// index and replaces the value, in the goal and in the receptor: 0.25, not 0.5 + 0.25.
TEST_F(HomeostatTest, AddingTheSameGoalAgainUpdatesIt) {
  EXPECT_EQ(0, k.addGoal(0, food, 0, 1, 0.5));
  EXPECT_EQ(0, k.addGoal(0, food, 0, 1, 0.25));
  ASSERT_EQ(1, k.getNumGoals(0));
  EXPECT_DOUBLE_EQ(0.25, h.goals[0].goalValue);
  EXPECT_DOUBLE_EQ(0.25, Entry(h.goals[0].receptor));
  // Another response for the same pattern is another goal.
  EXPECT_EQ(1, k.addGoal(0, food, 0, 2, 0.75));
  EXPECT_EQ(h.goals[0].receptor, h.goals[1].receptor);
  EXPECT_EQ(2, k.getNumGoals(0));
}

// The search stops at the first goal with the pattern and mode and compares the response there, if
// one was given. Goal 1 has response 2, but goal 0 with response 1 is met first, hence -1.
// NULL_RESPONSE asks for a goal without a response.
TEST_F(HomeostatTest, FindGoalLooksOnlyAtTheFirstMatch) {
  k.addGoal(0, food, 0, 1, 0.5);
  k.addGoal(0, food, 0, 2, 0.5);
  k.addGoal(0, water, 0, 0.5);
  EXPECT_EQ(0, k.findGoal(0, food, 0));
  EXPECT_EQ(0, k.findGoal(0, food, 0, 1));
  EXPECT_EQ(-1, k.findGoal(0, food, 0, 2));
  EXPECT_EQ(2, k.findGoal(0, water, 0));
  EXPECT_EQ(2, k.findGoal(0, water, 0, NULL_RESPONSE));
  std::vector<float> none = {3, 3};
  EXPECT_EQ(-1, k.findGoal(0, none, 0));
  EXPECT_EQ(-1, k.findGoal(0, food, 5));
  EXPECT_EQ(-1, k.findGoal(1, food, 0));
}

TEST_F(HomeostatTest, GoalInfo) {
  k.addGoal(0, food, 0, 3, 0.6);
  std::vector<float> s;
  int mode = -1, response = -1;
  double value = 0;
  bool enabled = false;
  ASSERT_TRUE(k.getGoalInfo(0, 0, s, mode, response, value, enabled));
  EXPECT_EQ(food, s);
  EXPECT_EQ(0, mode);
  EXPECT_EQ(3, response);
  EXPECT_DOUBLE_EQ(0.6, value);
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(k.getGoalInfo(0, 1, s, mode, response, value, enabled));
  EXPECT_FALSE(k.getGoalInfo(0, -1, s, mode, response, value, enabled));
}

TEST_F(HomeostatTest, GoalIndicesOutsideTheGoalsGiveFalse) {
  k.addGoal(0, food, 0, 0.5);
  // Below the range, one past the single goal, and far past it.
  for (int bad : {-1, 1, 100}) {
    EXPECT_FALSE(k.isGoalEnabled(0, bad));
    EXPECT_FALSE(k.enableGoal(0, bad));
    EXPECT_FALSE(k.disableGoal(0, bad));
    EXPECT_FALSE(k.removeGoal(0, bad));
  }
  EXPECT_EQ(1, k.getNumGoals(0));
}

TEST_F(HomeostatTest, DisablingAGoalWithResponseLastsOneRespondPhase) {
  k.addGoal(0, food, 0, 1, 0.5);
  Receptor* r = h.goals[0].receptor;
  EXPECT_TRUE(k.disableGoal(0, 0));
  EXPECT_FALSE(k.isGoalEnabled(0, 0));
  EXPECT_DOUBLE_EQ(0.0, Entry(r));
  // The response phase gives the receptor its value back without regard to the enabled flag, which
  // stays false until enableGoal.
  Respond(0);
  EXPECT_DOUBLE_EQ(0.5, Entry(r));
  EXPECT_FALSE(k.isGoalEnabled(0, 0));
  EXPECT_TRUE(k.enableGoal(0, 0));
  EXPECT_TRUE(k.isGoalEnabled(0, 0));
}

// With no response to wait for, the response phase does not restore the value, so the receptor
// stays at 0 until the goal is enabled. The sensory check still lowers the need: 0.9 - 0.4 = 0.5.
TEST_F(HomeostatTest, DisabledGoalWithoutResponseStillLowersTheNeed) {
  k.setNeed(0, 0.9);
  k.addGoal(0, food, 0, 0.4);
  Receptor* r = h.goals[0].receptor;
  k.disableGoal(0, 0);
  Respond(0);
  EXPECT_DOUBLE_EQ(0.0, Entry(r));
  SenseGoals(food);
  EXPECT_DOUBLE_EQ(0.5, k.getNeed(0));
  k.enableGoal(0, 0);
  EXPECT_DOUBLE_EQ(0.4, Entry(r));
}

TEST_F(HomeostatTest, RemoveGoalShiftsTheLaterGoals) {
  k.addGoal(0, food, 0, 1, 0.5);
  k.addGoal(0, water, 0, 0.7);
  // Taken before the removal, since goals[0] is the water goal afterwards.
  Receptor* r = h.goals[0].receptor;
  EXPECT_TRUE(k.removeGoal(0, 0));
  ASSERT_EQ(1, k.getNumGoals(0));
  EXPECT_DOUBLE_EQ(0.7, h.goals[0].goalValue);
  EXPECT_DOUBLE_EQ(0.0, Entry(r));
  EXPECT_DOUBLE_EQ(0.0, Entry(k.motors[1]));
}

// The food receptor is shared by goals 0 and 2 of need 0 and by the goal of need 1, so all three
// go and the water goal moves to index 0. Motor 1 must not keep a value from a goal that is gone.
TEST_F(HomeostatTest, DeletingANeuronRemovesItsGoals) {
  k.addGoal(0, food, 0, 1, 0.5);
  k.addGoal(0, water, 0, 2, 0.5);
  k.addGoal(0, food, 0, 0.5);
  k.addGoal(1, food, 0, 0.5);
  k.deleteNeuron(h.goals[0].receptor);
  ASSERT_EQ(1, k.getNumGoals(0));
  EXPECT_EQ(2, h.goals[0].response);
  EXPECT_EQ(0, k.getNumGoals(1));
  EXPECT_DOUBLE_EQ(0.0, Entry(k.motors[1]));
}

TEST_F(HomeostatTest, PeriodicNeed) {
  k.setPeriodicNeed(0, 3, 0.9);
  std::vector<double> seen;
  for (int i = 0; i < 6; i++) {
    Respond(0);
    seen.push_back(k.getNeed(0));
    // Reset after recording; otherwise the 0.9 would still stand in the next two entries and hide
    // when the period ends.
    if (k.getNeed(0) > 0) k.setNeed(0, 0.0);
  }
  EXPECT_EQ(std::vector<double>({0, 0, 0.9, 0, 0, 0.9}), seen);

  // A period of 1 raises the need at the next response phase.
  k.setPeriodicNeed(0, 1, 0.4);
  Respond(0);
  EXPECT_DOUBLE_EQ(0.4, k.getNeed(0));

  k.setNeed(0, 0.0);
  k.clearPeriodicNeed(0);
  for (int i = 0; i < 4; i++) Respond(0);
  EXPECT_DOUBLE_EQ(0.0, k.getNeed(0));
  EXPECT_EQ(0, h.frequency);
}

// Two response phases bring the timer to 2, one short of the period. Setting the need again
// returns it to 0, so three more are needed instead of one.
TEST_F(HomeostatTest, SetPeriodicNeedRestartsThePeriod) {
  k.setPeriodicNeed(0, 3, 0.9);
  Respond(0);
  Respond(0);
  k.setPeriodicNeed(0, 3, 0.9);
  EXPECT_EQ(0, h.periodicTimer);
  Respond(0);
  Respond(0);
  EXPECT_DOUBLE_EQ(0.0, k.getNeed(0));
  Respond(0);
  EXPECT_DOUBLE_EQ(0.9, k.getNeed(0));
}

// The need goes from 0.25 to 1.0, and the same 0.75 is added to entry 0 of the snapshots in
// response enablings, learning events and generalization events: 0.1 + 0.75 = 0.85. Entry 1
// belongs to the other need and stays. Snapshots in effect enablings are left as they were.
TEST_F(HomeostatTest, InflateNeedRaisesTheNeedAndItsSnapshots) {
  k.setNeed(0, 0.25);
  std::vector<float> pattern = {0, 0};
  Receptor* r = k.newReceptor(pattern, 0);
  Kavra::Mediator* m = k.newMediator(0.1);
  m->addEvent(Kavra::CAUSE_EVENT, r);
  m->addEvent(Kavra::RESPONSE_EVENT, k.motors[0]);
  m->addEvent(Kavra::EFFECT_EVENT, r);
  auto snapshot = [](ValueSet& v) {
    v.alloc(2);
    v.set(0, 0.1);
    v.set(1, 0.2);
  };
  Kavra::Enabling* inResponse = new Kavra::Enabling();
  Kavra::Enabling* inEffect = new Kavra::Enabling();
  snapshot(inResponse->needs);
  snapshot(inEffect->needs);
  m->responseEnablings.insert(inResponse);
  m->effectEnablings.insert(inEffect);
  Kavra::LearningEvent* event = new Kavra::LearningEvent();
  event->neuron = r;
  snapshot(event->needs);
  k.learningEvents[0].push_back(event);
  Kavra::GeneralizationEvent* g = new Kavra::GeneralizationEvent();
  g->mediator = m;
  snapshot(g->needs);
  k.generalizationEvents.push_back(g);

  k.inflateNeed(0);

  EXPECT_DOUBLE_EQ(1.0, k.getNeed(0));
  EXPECT_DOUBLE_EQ(0.75, h.needDelta);
  EXPECT_DOUBLE_EQ(0.85, inResponse->needs.get(0));
  EXPECT_DOUBLE_EQ(0.2, inResponse->needs.get(1));
  EXPECT_DOUBLE_EQ(0.1, inEffect->needs.get(0));
  EXPECT_DOUBLE_EQ(0.85, event->needs.get(0));
  EXPECT_DOUBLE_EQ(0.85, g->needs.get(0));

  // Freed and taken off the list together, so the network is not left with a pointer to a deleted
  // event when it is destroyed.
  delete g;
  k.generalizationEvents.clear();
}

TEST_F(HomeostatTest, PrintOfAFreshHomeostat) {
  FILE* fp = tmpfile();
  // The second homeostat is printed so that needIndex shows 1 and cannot be mistaken for a default
  // of 0.
  k.homeostats[1]->print(fp);
  EXPECT_EQ(
      "<homeostat><need>0.000000</need><needIndex>1</needIndex>"
      "<needDelta>0.000000</needDelta><periodicNeed>0.000000</periodicNeed>"
      "<frequency>0</frequency><sensory_response_goals>"
      "</sensory_response_goals></homeostat>",
      Contents(fp));
  fclose(fp);
}

TEST_F(HomeostatTest, PrintOfGoals) {
  k.addGoal(0, food, 0, 2, 0.5);
  k.addGoal(0, water, 0, 0.25);
  k.disableGoal(0, 1);
  FILE* fp = tmpfile();
  h.print(fp);
  std::string text = Contents(fp);
  EXPECT_NE(std::string::npos,
            text.find("<sensory_response_goal><sensors><value>1.000000</value>"
                      "<value>0.000000</value></sensors><sensorMode>0</sensorMode>"
                      "<response>2</response><goalValue>0.500000</goalValue>"
                      "<enabled>true</enabled></sensory_response_goal>"));
  EXPECT_NE(std::string::npos,
            text.find("<response>null</response><goalValue>0.250000</goalValue>"
                      "<enabled>false</enabled>"));
  fclose(fp);
}

// ---- The record. ----

class RecordTest : public HomeostatTest {
 protected:
  // Gives the record's fields values that differ from a fresh homeostat: need and delta 0.6, a
  // period of 4 with its timer at 1, a goal with a response, and a disabled goal without one. A
  // field lost in saving or loading then shows.
  RecordTest() {
    k.setNeed(0, 0.6);
    k.setPeriodicNeed(0, 4, 0.8);
    Respond(0);
    k.addGoal(0, food, 0, 2, 0.5);
    k.addGoal(0, water, 0, 0.25);
    k.disableGoal(0, 1);
  }

  std::string Saved(Homeostat& from) {
    FILE* fp = tmpfile();
    // EXPECT, since the ASSERT macros return without a value and cannot be used in a function that
    // returns a string.
    EXPECT_TRUE(from.save(fp));
    std::string bytes = Contents(fp);
    fclose(fp);
    return bytes;
  }

  bool Load(Homeostat& into, const std::string& bytes) {
    FILE* fp = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), fp);
    // load reads from the current position, which is the end after the write.
    rewind(fp);
    bool ok = into.load(fp);
    fclose(fp);
    return ok;
  }
};

TEST_F(RecordTest, SaveAndLoadRoundTrip) {
  std::string bytes = Saved(h);
  // need, index, delta, periodic, frequency, timer, count, then per goal
  // count + 2 floats, mode, id, response, value, enabled.
  EXPECT_EQ(8 + 4 + 8 + 8 + 4 + 4 + 4 + 2 * (4 + 8 + 4 + 8 + 4 + 8 + 1),
            static_cast<int>(bytes.size()));
  Homeostat& other = *k.homeostats[1];
  other.needIndex = 0;  // the record names need 0
  ASSERT_TRUE(Load(other, bytes));
  EXPECT_DOUBLE_EQ(0.6, other.need);
  EXPECT_DOUBLE_EQ(h.needDelta, other.needDelta);
  EXPECT_DOUBLE_EQ(0.8, other.periodicNeed);
  EXPECT_EQ(4, other.frequency);
  EXPECT_EQ(1, other.periodicTimer);
  ASSERT_EQ(2u, other.goals.size());
  // Receptors are saved by identifier. Both homeostats belong to the same network, so the
  // identifier leads to the same object.
  EXPECT_EQ(h.goals[0].receptor, other.goals[0].receptor);
  // The record has no field for the motor; load finds it from the response.
  EXPECT_EQ(k.motors[2], other.goals[0].motor);
  EXPECT_EQ(NULL, other.goals[1].motor);
  EXPECT_EQ(NULL_RESPONSE, other.goals[1].response);
  EXPECT_FALSE(other.goals[1].enabled);
  EXPECT_EQ(water, other.goals[1].sensors);
  EXPECT_EQ(&k, other.kavra);
  // Saving again compares the whole record, including the fields not checked one by one above.
  EXPECT_EQ(bytes, Saved(other));
}

// Tries each length from 0 to 113 bytes, so the cut falls inside each field and between them.
// Loading into h itself shows whether a refused load had already changed something.
TEST_F(RecordTest, TruncatedRecordLeavesTheHomeostatUnchanged) {
  std::string bytes = Saved(h);
  std::string before = Saved(h);
  for (size_t n = 0; n < bytes.size(); n++) {
    EXPECT_FALSE(Load(h, bytes.substr(0, n))) << n;
    ASSERT_EQ(before, Saved(h)) << n;
  }
}

TEST_F(RecordTest, DamagedRecordsAreRefused) {
  std::string bytes = Saved(h);
  // Byte 36, after need, index, delta, periodic need, frequency and timer. The first goal starts
  // at 40; within it the sensor count is at 0, the mode at 12, the receptor identifier at 16 and
  // the response at 24. A change to the record's layout must be followed here.
  const size_t kGoalCount = 8 + 4 + 8 + 8 + 4 + 4;
  const size_t kFirstGoal = kGoalCount + 4;
  // Each helper edits a copy of the good record, so a case has one damaged field. memcpy is used
  // because a field need not be aligned for its type.
  auto withInt = [&](size_t at, int32_t v) {
    std::string b = bytes;
    memcpy(&b[at], &v, 4);
    return b;
  };
  auto withU64 = [&](size_t at, uint64_t v) {
    std::string b = bytes;
    memcpy(&b[at], &v, 8);
    return b;
  };
  auto withDouble = [&](size_t at, double v) {
    std::string b = bytes;
    memcpy(&b[at], &v, 8);
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"other need index", withInt(8, 1)},
      {"negative goal count", withInt(kGoalCount, -1)},
      {"huge goal count", withInt(kGoalCount, 0x7fffffff)},
      {"sensor count differs", withInt(kFirstGoal, 3)},
      {"mode that does not exist", withInt(kFirstGoal + 12, 7)},
      {"receptor that does not exist", withU64(kFirstGoal + 16, 999)},
      {"identifier of a motor", withU64(kFirstGoal + 16, 1)},
  };
  // One snapshot serves all the cases, since a refused load must leave h as it was.
  std::string before = Saved(h);
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(h, c.bytes)) << c.name;
    EXPECT_EQ(before, Saved(h)) << c.name;
  }

  // Values nothing indexes by, and a response no motor has (the world
  // program's edition adds such goals), are taken as they stand: a network
  // reaches them, so its file must load.
  const Case taken[] = {
      {"need not a number", withDouble(0, std::nan(""))},
      {"need delta infinite", withDouble(12, HUGE_VAL)},
      {"periodic need above 1", withDouble(20, 1.5)},
      {"response without a motor", withInt(kFirstGoal + 24, 6)},
  };
  for (const Case& c : taken) {
    EXPECT_TRUE(Load(h, c.bytes)) << c.name;
    // Compares bytes, not values, because a NaN is not equal to itself.
    EXPECT_EQ(c.bytes, Saved(h)) << c.name;
  }
  // h still holds the last case: response 6 is kept, and with motors 0 to 5 it has none to point
  // to.
  EXPECT_EQ(NULL, h.goals[0].motor);
  EXPECT_EQ(6, h.goals[0].response);
}

TEST_F(RecordTest, NeedRaisedPastOneByANegativeGoalLoadsAgain) {
  // A goal of negative value raises the need when met; nothing caps it.
  std::vector<float> both = {1, 1};
  // The pattern matches neither food nor water, so this goal acts alone: 0.6 + 0.5 = 1.1.
  k.addGoal(0, both, 0, -0.5);
  SenseGoals(both);
  ASSERT_DOUBLE_EQ(1.1, h.need);
  k.setNeed(0, 0.0);  // delta -1.1
  // The need rises from 0 to 0.5, while needDelta keeps the -1.1 of setNeed, as a met goal does
  // not change it.
  SenseGoals(both);
  std::string bytes = Saved(h);
  Homeostat& other = *k.homeostats[1];
  other.needIndex = 0;
  ASSERT_TRUE(Load(other, bytes));
  EXPECT_DOUBLE_EQ(0.5, other.need);
  EXPECT_DOUBLE_EQ(-1.1, other.needDelta);
  EXPECT_EQ(bytes, Saved(other));
}

// Without a network there is nothing to look receptor identifiers up in. The need comes first in
// the record, yet it stays 0 after the refusal, so load must not store fields before the goals are
// accepted.
TEST_F(RecordTest, HomeostatWithoutANetworkLoadsOnlyARecordWithoutGoals) {
  Homeostat alone;
  EXPECT_FALSE(Load(alone, Saved(h)));
  EXPECT_EQ(0u, alone.goals.size());
  EXPECT_DOUBLE_EQ(0.0, alone.need);

  Homeostat empty(0, &k);
  empty.need = 0.4;
  ASSERT_TRUE(Load(alone, Saved(empty)));
  EXPECT_DOUBLE_EQ(0.4, alone.need);
}

// The path form ends the process when the record does not reach the file,
// as when the file cannot be opened.
TEST_F(RecordTest, SaveByPathEndsTheProcessOnAFailedWrite) {
  // On Linux this device can be opened but refuses writes for lack of space, so it tests a failed
  // write. The missing directory tests a failed open.
  char full[] = "/dev/full";
  EXPECT_EXIT(h.save(full), ::testing::ExitedWithCode(1),
              "Cannot save homeostat to file /dev/full");
  char missing[] = "/nonexistent-dir/homeostat";
  EXPECT_EXIT(h.save(missing), ::testing::ExitedWithCode(1),
              "Cannot save homeostat to file /nonexistent-dir/homeostat");
}

// ---- Assertions. ----

TEST_F(HomeostatTest, DeathOnNeedValuesOutsideZeroToOne) {
  EXPECT_DEATH(k.setNeed(0, 1.2), AssertionOf("value >= 0.0 && value <= 1.0"));
  EXPECT_DEATH(k.setNeed(0, -0.1), AssertionOf("value >= 0.0 && value <= 1.0"));
  EXPECT_DEATH(k.setPeriodicNeed(0, 2, 1.5),
               AssertionOf("periodicNeed >= 0.0 && periodicNeed <= 1.0"));
}

TEST_F(HomeostatTest, DeathOnNeedIndexOutsideTheHomeostats) {
  const std::string expr =
      AssertionOf("needIndex >= 0 && needIndex < (int)homeostats.size()");
  // With two homeostats, 2 is the first index past the end.
  EXPECT_DEATH(k.addGoal(2, food, 0, 0.5), expr);
  EXPECT_DEATH(k.findGoal(-1, food, 0), expr);
  EXPECT_DEATH(k.getNumGoals(2), expr);
  EXPECT_DEATH(k.removeGoal(2, 0), expr);
  // The need operations without a test of their own check it too.
  EXPECT_DEATH(k.getNeed(2), expr);
  EXPECT_DEATH(k.setNeed(-1, 0.5), expr);
  EXPECT_DEATH(k.inflateNeed(2), expr);
  EXPECT_DEATH(k.clearPeriodicNeed(2), expr);
}

TEST_F(HomeostatTest, DeathOnAGoalResponseWithoutMotor) {
  // Responses run from 0 to 5, so 6 has no motor. __null is what NULL expands to under GCC and
  // Clang.
  EXPECT_DEATH(k.addGoal(0, food, 0, 6, 0.5), AssertionOf("goal.motor != __null"));
}

// Unlike a bad need index, a missing mode or a pattern of the wrong length does not end the
// process: addGoal returns -1 and adds nothing.
TEST_F(HomeostatTest, GoalsOfAModeThatDoesNotExistAreRefused) {
  EXPECT_EQ(-1, k.addGoal(0, food, 4, 0.5));
  std::vector<float> shortPattern = {1};
  EXPECT_EQ(-1, k.addGoal(0, shortPattern, 0, 0.5));
  EXPECT_EQ(0, k.getNumGoals(0));
}

}  // namespace
