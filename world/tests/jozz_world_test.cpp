// The real program, run without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/options.h"
#include "world/tests/run_program.h"

namespace {

ProgramRun jozzWorld(const std::vector<std::string>& args) {
  return runProgram(JOZZ_WORLD_PATH, args);
}

TEST(JozzWorldProgram, VersionNeedsNoDisplay) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-version"}, {"-cycles", "5", "-version", "-bogus"}, {"-display", ":77", "-version"}}) {
    ProgramRun r = jozzWorld(args);
    EXPECT_EQ(0, r.status) << args[0];
    EXPECT_EQ("Jozz world version 1.1\nKavra version 5.0\n", r.out) << args[0];
    EXPECT_EQ("", r.err) << args[0];
  }
}

TEST(JozzWorldProgram, OptionErrorsGoToStandardErrorWithUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-bogus", "-version"}, ""},
      {{"-cycles"}, ""},
      {{"-noGraphics"}, "Cycles option required when graphics is turned off\n"},
      {{"-cycles", "99999999999"}, "-cycles value 99999999999 is out of range\n"},
      {{"-initHunger", "nan", "-noGraphics", "-cycles", "1"},
       "-initHunger value nan is not a number\n"},
      {{"-numJozzes", "2147483647", "-noGraphics", "-cycles", "1"},
       "-numJozzes value 2147483647 is above the maximum of 1000\n"},
      {{"-terrainDimension", "2147483647"}, "Invalid terrain dimension (maximum=1024)\n"},
  };
  for (const Case& c : cases) {
    ProgramRun r = jozzWorld(c.args);
    EXPECT_EQ(1, r.status) << c.args[0];
    EXPECT_EQ("", r.out) << c.args[0];
    EXPECT_EQ(c.message + usageText(), r.err) << c.args[0];
  }
}

}  // namespace
