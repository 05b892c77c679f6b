// The tagged dump of the world program's edition: format 8, its 14
// parameters, no update counts and the event clock under its own tag.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "common/tests/written_by.h"
#include "network/kavra.h"

namespace {

// Compares the tagged dump of a freshly built network with literal text, piece by piece. Dump
// hands the network's print method a stream and returns what was written there. The test then
// checks the head at position 0, looks for the later sections anywhere in the string, and finally
// makes sure that two tags do not occur.
std::string Dump(Kavra& net) {
  return WrittenBy([&](FILE* fp) { net.print(fp); });
}

TEST(Dump50Test, FreshNetwork) {
  // Two responses give two motor records below, and one need gives each motor a single goal value.
  Kavra net(1, 2, 1, 5);
  std::string dump = Dump(net);
  const char kParameters[] =
      "<network>\n<format>8</format>\n<parameters>\n"
      "<parameter>MIN_ENABLEMENT</parameter><value>0.001000</value>\n"
      "<parameter>INITIAL_ENABLEMENT</parameter><value>0.100000</value>\n"
      "<parameter>DRIVE_ATTENUATION</parameter><value>0.000000</value>\n"
      "<parameter>ENABLEMENT_DECREASE_VELOCITY</parameter><value>0.900000</"
      "value>\n"
      "<parameter>ENABLEMENT_INCREASE_VELOCITY</parameter><value>0.100000</"
      "value>\n"
      "<parameter>FIRING_STRENGTH_LEARNING_DAMPER</parameter><value>0.100000</"
      "value>\n"
      "<parameter>UTILITY_ASYMPTOTE</parameter><value>10.000000</value>\n"
      "<parameter>RESIDUAL_RESPONSE_RANDOMNESS</parameter><value>0.010000</"
      "value>\n"
      "<parameter>DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL</"
      "parameter><value>2</value>\n"
      "<parameter>DEFAULT_NUM_EFFECT_EVENT_INTERVALS</parameter><value>3</"
      "value>\n"
      "<parameter>MAX_MEDIATORS</parameter><value>200</value>\n"
      "<parameter>MAX_MEDIATOR_LEVEL</parameter><value>3</value>\n"
      "<parameter>MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL</parameter><value>2</"
      "value>\n"
      "<parameter>MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL</parameter><value>1</"
      "value>\n"
      "<effect_event_intervals>\n";
  // Position 0 means that the dump begins with this text. Being merely present further on would
  // not be enough.
  EXPECT_EQ(0u, dump.find(kParameters));
  EXPECT_NE(
      std::string::npos,
      dump.find("<interval><level>3</level><time>16</time></interval>\n"
                "</maximum_learning_effect_event_intervals>\n</parameters>\n"));
  // The newline in front and the receptors tag behind fix the place of the clock: on its own line,
  // directly before the receptors.
  EXPECT_NE(std::string::npos,
            dump.find("\n<event_clock>0</event_clock>\n<receptors>\n"));
  // One unbroken string also proves that the mediator section is empty and that the closing
  // network tag follows it.
  EXPECT_NE(std::string::npos,
            dump.find("<motors>\n"
                      "<motor><id>0</id><response>0</"
                      "response><goals><value>0.000000</value>"
                      "</goals></motor>\n"
                      "<motor><id>1</id><response>1</"
                      "response><goals><value>0.000000</value>"
                      "</goals></motor>\n</motors>\n<mediators>\n</"
                      "mediators>\n</network>\n"));
  // Here npos is the wanted result: neither tag may appear anywhere in the dump.
  EXPECT_EQ(std::string::npos, dump.find("updateCount"));
  EXPECT_EQ(std::string::npos, dump.find("SENSOR_RESOLUTION"));
}

}  // namespace
