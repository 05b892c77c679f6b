// The real program, run without a display.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "world/program/options.h"
#include "world/tests/run_program.h"
#include "world/tests/value_text.h"

namespace {

// Runs the built jozz_world and its summary tool with given arguments and compares exit status,
// standard output and standard error with exact text or patterns. The first two tests stop at the
// command line: a version request, then refusals. The last runs a small batch world, saves it to a
// temporary directory and has the summary tool read that file back, so its steps depend on their
// order.
ProgramRun jozzWorld(const std::vector<std::string>& args) {
  return runProgram(JOZZ_WORLD_PATH, args);
}

// In the second case "-bogus" goes unread because "-version" comes first.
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
  // Each message is only the part before the usage table, so "" expects the table alone.
  // 2147483647 fits an int, so it is refused for its size, not as out of range.
  for (const Case& c : cases) {
    ProgramRun r = jozzWorld(c.args);
    EXPECT_EQ(1, r.status) << c.args[0];
    EXPECT_EQ("", r.out) << c.args[0];
    EXPECT_EQ(c.message + usageText(), r.err) << c.args[0];
  }
}

// A batch world, then what the summary tool says of its file.
TEST(JozzWorldProgram, BatchRunAndItsSummary) {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char dir[] = "/tmp/jozz_world_runXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  const std::string file = std::string(dir) + "/run.world";
  ProgramRun run = jozzWorld({"-noGraphics", "-cycles", "100", "-randomSeed", "5", "-numJozzes",
                              "2", "-terrainDimension", "6", "-save", file});
  ASSERT_EQ(0, run.status) << run.err;
  ProgramRun summary = runProgram(JOZZ_WORLD_SUMMARY_PATH, {file, "100"});
  EXPECT_EQ(0, summary.status) << summary.err;
  const std::vector<std::string> lines = textLines(summary.out);
  // Must hold before lines[0] to lines[5] are read.
  ASSERT_EQ(6u, lines.size()) << summary.out;
  EXPECT_EQ("jozz_world ran 100 cycles.", lines[0]);
  // Only -randomSeed was given, so the object and terrain seeds follow it.
  EXPECT_EQ("The world: a 6 x 6 block terrain, random seed 5, object seed 5, terrain seed 5.",
            lines[1]);
  // Two jozzes give numbers 0 and 1; a 6 x 6 terrain gives cells 0 to 5.
  const std::regex creature(
      "Jozz [01] at cell \\([0-5], [0-5]\\): hunger [01]\\.[0-9]{2}, thirst [01]\\.[0-9]{2}; "
      "(has|no) food, (has|no) water; its brain learned [0-9]+ mediators \\(at most 200\\)\\.");
  EXPECT_TRUE(std::regex_match(lines[2], creature)) << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], creature)) << lines[3];
  // Neither count was given, so each is the default of 1.
  EXPECT_TRUE(
      std::regex_match(lines[4], std::regex("Mushrooms: 1, [01] of them uneaten\\. Pools: 1\\.")))
      << lines[4];
  EXPECT_EQ("World file: " + file, lines[5]);
  unlink(file.c_str());
  rmdir(dir);

  // The file was just removed, so its path now serves as the missing one.
  ProgramRun missing = runProgram(JOZZ_WORLD_SUMMARY_PATH, {file});
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("Cannot load from file " + file + "\n", missing.err);
}

}  // namespace
