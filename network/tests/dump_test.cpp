// The tagged text dump: exact tags, formats and indentation.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tests/temp_dir.h"
#include "common/tests/written_by.h"
#include "network/homeostat.h"
#include "network/kavra.h"

namespace {

// The parameter block of a network whose parameters were not touched. The interval rows double
// from level to level, from 1, 2, 3 at level 0 to 8, 16, 24 at level 3. The weights are
// proportional to 1 / interval: at level 0, 1 + 1/2 + 1/3 = 11/6 gives 6/11, 3/11 and 2/11,
// printed with six decimals. Doubling a whole row leaves these proportions alone, so all four
// weight rows are equal. A changed default or a new parameter has to be entered here in its
// printed position.
const char kDefaultParameters[] =
    "<parameters>\n"
    "<parameter>MIN_ENABLEMENT</parameter><value>0.050000</value>\n"
    "<parameter>INITIAL_ENABLEMENT</parameter><value>0.050000</value>\n"
    "<parameter>DRIVE_ATTENUATION</parameter><value>0.000000</value>\n"
    "<parameter>FIRING_STRENGTH_LEARNING_DAMPER</parameter><value>0.100000</"
    "value>\n"
    "<parameter>LEARNING_DECREASE_VELOCITY</parameter><value>0.900000</value>\n"
    "<parameter>LEARNING_INCREASE_VELOCITY</parameter><value>0.100000</value>\n"
    "<parameter>RESPONSE_RANDOMNESS</parameter><value>0.000000</value>\n"
    "<parameter>UTILITY_ASYMPTOTE</parameter><value>10.000000</value>\n"
    "<parameter>DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL</"
    "parameter><value>2</value>\n"
    "<parameter>DEFAULT_NUM_EFFECT_EVENT_INTERVALS</parameter><value>3</"
    "value>\n"
    "<parameter>MAX_MEDIATORS</parameter><value>200</value>\n"
    "<parameter>MAX_MEDIATOR_LEVEL</parameter><value>3</value>\n"
    "<parameter>MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL</parameter><value>3</"
    "value>\n"
    "<parameter>MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL</parameter><value>3</"
    "value>\n"
    "<parameter>SENSOR_RESOLUTION</parameter><value>0.000000</value>\n"
    "<parameter>LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL</parameter><value>2</"
    "value>\n"
    "<parameter>LEARN_RECEPTOR_GOAL_VALUE</parameter><value>false</value>\n"
    "<effect_event_intervals>\n"
    "<intervals><level>0</level><time>1</time><time>2</time><time>3</time></"
    "intervals>\n"
    "<intervals><level>1</level><time>2</time><time>4</time><time>6</time></"
    "intervals>\n"
    "<intervals><level>2</level><time>4</time><time>8</time><time>12</time></"
    "intervals>\n"
    "<intervals><level>3</level><time>8</time><time>16</time><time>24</time></"
    "intervals>\n"
    "</effect_event_intervals>\n"
    "<effect_event_interval_weights>\n"
    "<weights><level>0</level><weight>0.545455</weight><weight>0.272727</"
    "weight>"
    "<weight>0.181818</weight></weights>\n"
    "<weights><level>1</level><weight>0.545455</weight><weight>0.272727</"
    "weight>"
    "<weight>0.181818</weight></weights>\n"
    "<weights><level>2</level><weight>0.545455</weight><weight>0.272727</"
    "weight>"
    "<weight>0.181818</weight></weights>\n"
    "<weights><level>3</level><weight>0.545455</weight><weight>0.272727</"
    "weight>"
    "<weight>0.181818</weight></weights>\n"
    "</effect_event_interval_weights>\n"
    "<maximum_learning_effect_event_intervals>\n"
    "<interval><level>0</level><time>1</time></interval>\n"
    "<interval><level>1</level><time>2</time></interval>\n"
    "<interval><level>2</level><time>4</time></interval>\n"
    "<interval><level>3</level><time>8</time></interval>\n"
    "</maximum_learning_effect_event_intervals>\n"
    "</parameters>\n";

// Compares the whole text, so a change of any tag, number format, line break or section order
// shows up here. The motors exist from construction on, while receptors and mediators start out
// empty and still print their opening and closing lines.
TEST(DumpTest, FreshNetworkPrintsEveryElement) {
  Kavra net(1, 2, 1, 5);
  std::string expected =
      std::string("<network>\n<format>10</format>\n") + kDefaultParameters +
      "<numSensors>1</numSensors>\n"
      "<sensorModes></sensorModes>\n"
      "<numResponses>2</numResponses>\n"
      "<numNeeds>1</numNeeds>\n"
      "<randomSeed>5</randomSeed>\n"
      "<needs>\n"
      "<homeostat><need>0.000000</need><needIndex>0</needIndex>"
      "<needDelta>0.000000</needDelta><periodicNeed>0.000000</periodicNeed>"
      "<frequency>0</frequency><sensory_response_goals>"
      "</sensory_response_goals></homeostat>\n"
      "</needs>\n"
      "<eventClock>0</eventClock>\n"
      "<receptors>\n"
      "</receptors>\n"
      "<motors>\n"
      "<motor><id>0</id><response>0</response><goals><value>0.000000</value>"
      "<updateCount>0</updateCount></goals></motor>\n"
      "<motor><id>1</id><response>1</response><goals><value>0.000000</value>"
      "<updateCount>0</updateCount></goals></motor>\n"
      "</motors>\n"
      "<mediators>\n"
      "</mediators>\n"
      "</network>\n";
  EXPECT_EQ(expected, WrittenBy([&](FILE* fp) { net.print(fp); }));
  // The parameter block printed alone must be the same text that the full dump embeds after the
  // format line.
  EXPECT_EQ(kDefaultParameters, WrittenBy([&](FILE* fp) { net.printParms(fp); }));
}

TEST(DumpTest, SensorModePrintsMaskAndLinksWithoutSeparators) {
  Kavra net(3, 1, 1, 5);
  Kavra::SensorMode* mode = new Kavra::SensorMode;
  mode->mode = 0;
  // Each mask entry prints as one digit, so true, false, true becomes 101.
  mode->mask = {true, false, true};
  mode->resolution = 0.25f;
  // The two indices print as 12 with nothing between them. The network has no modes 1 and 2; the
  // dump shows just the numbers stored in the mode.
  mode->subsets = {1, 2};
  net.sensorModes.push_back(mode);
  std::string dump = WrittenBy([&](FILE* fp) { net.print(fp); });
  // Searches for the one line instead of comparing the whole dump, so this test does not depend on
  // the other sections.
  EXPECT_NE(std::string::npos,
            dump.find("<sensorModes><mode>0</mode><mask>101</mask>"
                      "<resolution>0.250000</resolution><subsets>12</subsets>"
                      "<supersets></supersets></sensorModes>\n"));
}

// Receptors 2 and 3 of a three-sensor mode, a level-0 mediator m0 (cause 2,
// response 1, effect 3) and a level-1 mediator m1 on it (cause m0, effect 3,
// no response).
class MediatorDumpTest : public ::testing::Test {
 protected:
  // The order of creation fixes the identifiers that the expected texts contain: the two motors
  // hold 0 and 1, the receptors then get 2 and 3, and the mediators 4 and 5. Creating a neuron
  // earlier or in another order would shift them.
  MediatorDumpTest() : net(3, 2, 1, 5) {
    std::vector<bool> mask(3, true);
    net.addSensorMode(mask);
    // The values 0.5, 0 and 1 are exact in binary, so their six printed decimals involve no
    // rounding.
    std::vector<float> a = {0.5f, 0.0f, 1.0f};
    std::vector<float> b = {0.0f, 1.0f, 0.0f};
    r0 = net.newReceptor(a, 0);
    r1 = net.newReceptor(b, 0);
    m0 = net.newMediator(0.05);
    m0->addEvent(Kavra::CAUSE_EVENT, r0);
    m0->addEvent(Kavra::RESPONSE_EVENT, net.motors[1]);
    m0->addEvent(Kavra::EFFECT_EVENT, r1);
    m1 = net.newMediator(0.05);
    m1->addEvent(Kavra::CAUSE_EVENT, m0);
    m1->addEvent(Kavra::EFFECT_EVENT, r1);
  }

  Kavra net;
  Kavra::Receptor* r0;
  Kavra::Receptor* r1;
  Kavra::Mediator* m0;
  Kavra::Mediator* m1;
};

// The expected neuron texts end without a line break. Whoever prints a neuron adds the indentation
// before it and the break after it, which lets the same text serve in the receptor list and inside
// a mediator.
const char kReceptor2[] =
    "<receptor><id>2</id><sensorMode>0</sensorMode><centroid><value>0.500000</"
    "value>"
    "<value>0.000000</value><value>1.000000</value></"
    "centroid><goals><value>0.000000</value>"
    "<updateCount>0</updateCount></goals><instinct>false</instinct></receptor>";
const char kReceptor3[] =
    "<receptor><id>3</id><sensorMode>0</sensorMode><centroid><value>0.000000</"
    "value>"
    "<value>1.000000</value><value>0.000000</value></"
    "centroid><goals><value>0.000000</value>"
    "<updateCount>0</updateCount></goals><instinct>false</instinct></receptor>";
const char kMotor1[] =
    "<motor><id>1</id><response>1</response><goals><value>0.000000</value>"
    "<updateCount>0</updateCount></goals></motor>";

// The lines common to both mediators' heads, at an indentation.
std::string Head(const std::string& pad, int id, int level) {
  // The pad goes in front of every line, and the fields sit two spaces deeper than the mediator
  // tag. Only the identifier and the level differ between the two mediators: both were made at
  // clock 0 with enablement 0.05, and both print a utility of 0.025, half of that.
  return pad + "<mediator>\n" + pad + "  <id>" + std::to_string(id) +
         "</id>\n" + pad + "  <level>" + std::to_string(level) + "</level>\n" +
         pad + "  <creationTime>0</creationTime>\n" + pad +
         "  <instinct>false</instinct>\n" + pad +
         "  <enablement>0.050000</enablement>\n" + pad +
         "  <utility>0.025000</utility>\n" + pad +
         "  <utilityWeight>0.000000</utilityWeight>\n" + pad +
         "  "
         "<goals><value>0.000000</value><updateCount>0</updateCount></goals>\n";
}

TEST_F(MediatorDumpTest, NeuronLines) {
  EXPECT_EQ(kReceptor2, WrittenBy([&](FILE* fp) { r0->print(fp); }));
  EXPECT_EQ(kMotor1, WrittenBy([&](FILE* fp) { net.motors[1]->print(fp); }));
}

TEST_F(MediatorDumpTest, FullModeNestsTheCauseOneLevelDeeper) {
  // Each nesting step adds four spaces, two for the part's tag and two for its content. As the
  // cause of m1, m0 therefore starts at column 4, its own part tags at 6 and the neurons inside
  // them at 8.
  std::string m0Nested =
      Head("    ", 4, 0) + "      <cause>\n        " + kReceptor2 +
      "\n      </cause>\n      <response>\n        " + kMotor1 +
      "\n      </response>\n      <effect>\n        " + kReceptor3 +
      "\n      </effect>\n    </mediator>\n";
  // With no response, m1 prints no response element at all, not an empty one. Its effect is
  // receptor 3, which appears a second time here because full mode writes out a shared neuron
  // wherever it is used.
  std::string expected = Head("", 5, 1) + "  <cause>\n" + m0Nested +
                         "  </cause>\n" + "  <effect>\n    " + kReceptor3 +
                         "\n  </effect>\n</mediator>\n";
  EXPECT_EQ(expected, WrittenBy([&](FILE* fp) { m1->print(fp); }));
}

// Brief mode replaces each part by its kind and identifier, so a cause that is itself a mediator
// is not expanded. The head is the same as in full mode.
TEST_F(MediatorDumpTest, BriefModeNamesPartsByIdentifier) {
  std::string expected =
      Head("", 5, 1) +
      "  <cause>\n    <mediator><id>4</id></mediator>\n  </cause>\n"
      "  <effect>\n    <receptor><id>3</id></receptor>\n  </effect>\n"
      "</mediator>\n";
  EXPECT_EQ(expected, WrittenBy([&](FILE* fp) { m1->printBrief(fp); }));

  // Unlike m1, m0 has a response, so this text covers all three part tags.
  std::string m0Brief =
      Head("", 4, 0) +
      "  <cause>\n    <receptor><id>2</id></receptor>\n  </cause>\n"
      "  <response>\n    <motor><id>1</id></motor>\n  </response>\n"
      "  <effect>\n    <receptor><id>3</id></receptor>\n  </effect>\n"
      "</mediator>\n";
  std::string dump = WrittenBy([&](FILE* fp) { net.printBrief(fp); });
  // Even in a brief dump the receptors are written in full; only the references inside mediators
  // are shortened.
  EXPECT_NE(std::string::npos,
            dump.find("<receptors>\n" + std::string(kReceptor2) + "\n" +
                      kReceptor3 + "\n</receptors>\n"));
  // The mediators follow each other in order of creation, m0 and then m1, with nothing between
  // them. The search runs up to the closing network tag, so it also shows that nothing is printed
  // after them.
  EXPECT_NE(std::string::npos, dump.find("<mediators>\n" + m0Brief + expected +
                                         "</mediators>\n</network>\n"));
}

TEST(DumpTest, PrintByName) {
  Kavra net(1, 1, 1, 5);
  testing::internal::CaptureStdout();
  // A null name sends the dump to standard output. The cast picks the overload that takes a name,
  // since a bare NULL could also stand for the FILE pointer. Capturing has to start before this
  // call.
  EXPECT_TRUE(net.print(static_cast<const char*>(NULL)));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0u, out.find("<network>\n"));

  TempDir dir;
  std::string path = dir.file("net.txt");
  // Fatal, because the rest of the test reads this file back.
  ASSERT_TRUE(net.print(path.c_str()));
  FILE* fp = fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, fp);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), fp)) > 0) text.append(buf, n);
  // The loop above ends when fread returns 0, so a dump longer than the 4096 byte buffer is still
  // collected whole before the comparison.
  fclose(fp);
  EXPECT_EQ(out, text);
  unlink(path.c_str());

  std::string missing = dir.file("no/such/dir/net.txt");
  // Opening a file for writing does not create missing directories, so the call must report
  // failure. The stat below confirms that no file appeared at that path.
  EXPECT_FALSE(net.print(missing.c_str()));
  struct stat st;
  EXPECT_NE(0, stat(missing.c_str(), &st));

  // A dump that cannot be written is not reported as printed.
  EXPECT_FALSE(net.print("/dev/full"));
}

}  // namespace
