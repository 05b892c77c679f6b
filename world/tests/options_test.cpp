/*
 * Checks how parseCommandLine turns an argument list into a CommandLine: an action (run, print the
 * version or refuse), the world options, the error text with its exit status, and the arguments
 * set aside for the window system. The tests go from defaults and accepted values to refusals of
 * single options and then of combinations. Most call parse, which supplies the program name, and
 * compare the result exactly, so a change to a message, a limit or the usage table must be made
 * here too.
 */
#include "world/program/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the arguments without the program name and puts one in front, as main would receive it.
// Unlike main's argv, the array has no null pointer after its last entry, so the parser has to
// stop at the count.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "jozz_world");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

// The usage table as the program's documentation gives it.
const char* const kUsageLines[] = {
    "Usage: jozz_world",
    "      [-cycles <number of cycles>]",
    "      [-initHunger (initial hunger)]",
    "      [-initThirst (initial thirst)]",
    "      [-numJozzes <number of jozzes>]",
    "      [-numMushrooms <number of mushrooms>]",
    "      [-numPools <number of pools>]",
    "      [-load <load file name>]",
    "      [-save <save file name>]",
    "      [-randomSeed <random seed>]",
    "      [-objectSeed <object placement seed>]",
    "      [-TmazeTerrain (create T-maze terrain)]",
    "      [-terrainSeed <terrain generation seed>]",
    "      [-terrainDimension <terrain size = dimension x dimension> (minimum=2)]",
    "      [-noGraphics (turn off graphics)]",
    "      [-pause (graphics only)]",
    "      [-numTrainingTrials <number of training trials>]",
    "          (Pauses when training trials are completed)",
    "      [-forcedResponseTrain (train correct responses by forcibly overriding them)]",
    "      [-attachConsole (attach to console)]",
    "      [-version (print version)]",
};

// Every line ends in a newline, the last one too, so an error message can be put directly in front
// of the table. The indented "(Pauses when ...)" line counts as one of the 21.
TEST(UsageText, IsTheTwentyOneLines) {
  std::string expected;
  for (const char* line : kUsageLines) expected += std::string(line) + "\n";
  EXPECT_EQ(21u, sizeof kUsageLines / sizeof kUsageLines[0]);
  EXPECT_EQ(expected, usageText());
}

TEST(Options, DefaultsWithoutArguments) {
  CommandLine c = parse({});
  ASSERT_EQ(CommandLine::RUN, c.action);
  const WorldOptions& o = c.options;
  // -1 means no limit. It can't be typed: "-cycles -1" is refused, while "-cycles 0" is a real
  // limit of no cycles.
  EXPECT_EQ(-1, o.cycles);
  EXPECT_EQ(1.0, o.initHunger);
  EXPECT_EQ(1.0, o.initThirst);
  EXPECT_EQ(1, o.numJozzes);
  EXPECT_EQ(1, o.numMushrooms);
  EXPECT_EQ(1, o.numPools);
  EXPECT_TRUE(o.loadFile.empty());
  EXPECT_TRUE(o.saveFile.empty());
  // All bits set marks a seed as not given. That is why -randomSeed refuses both 4294967295 and
  // -1, which give the same bits.
  EXPECT_EQ(0xFFFFFFFFu, o.randomSeed);
  EXPECT_EQ(0xFFFFFFFFu, o.objectSeed);
  EXPECT_EQ(0xFFFFFFFFu, o.terrainSeed);
  EXPECT_EQ(0, o.tmazeTerrain);
  EXPECT_EQ(4, o.terrainDimension);
  EXPECT_TRUE(o.graphics);
  EXPECT_FALSE(o.pause);
  EXPECT_EQ(-1, o.numTrainingTrials);
  EXPECT_FALSE(o.forcedResponseTrain);
  // No option sets this directly; it follows from graphics, the cycle limit and training, here all
  // at their defaults.
  EXPECT_TRUE(o.animate);
}

TEST(Options, EveryOptionSetsItsField) {
  // The set has to pass the combination checks as a whole: -noGraphics needs -cycles, training
  // needs exactly one jozz, and -forcedResponseTrain needs a number of trials. For the same reason
  // -load, -pause and -TmazeTerrain are absent: they would clash with the object counts, with
  // -noGraphics and with the 3 mushrooms.
  CommandLine c = parse({"-cycles",
                         "12",
                         "-initHunger",
                         "0.25",
                         "-initThirst",
                         "0",
                         "-numJozzes",
                         "1",
                         "-numMushrooms",
                         "3",
                         "-numPools",
                         "0",
                         "-save",
                         "out.world",
                         "-randomSeed",
                         "7",
                         "-objectSeed",
                         "8",
                         "-terrainSeed",
                         "4294967294",
                         "-terrainDimension",
                         "9",
                         "-noGraphics",
                         "-numTrainingTrials",
                         "2",
                         "-forcedResponseTrain",
                         "-attachConsole"});
  ASSERT_EQ(CommandLine::RUN, c.action) << c.error;
  const WorldOptions& o = c.options;
  EXPECT_EQ(12, o.cycles);
  // 0.25 has an exact binary form, so an exact comparison holds for a float or a double.
  EXPECT_EQ(0.25, o.initHunger);
  EXPECT_EQ(0.0, o.initThirst);
  EXPECT_EQ(3, o.numMushrooms);
  EXPECT_EQ(0, o.numPools);
  EXPECT_EQ("out.world", o.saveFile);
  EXPECT_EQ(7u, o.randomSeed);
  EXPECT_EQ(8u, o.objectSeed);
  // The largest seed below the all-bits-set mark; it does not fit a signed int, so seeds need the
  // unsigned range.
  EXPECT_EQ(4294967294u, o.terrainSeed);
  EXPECT_EQ(9, o.terrainDimension);
  EXPECT_FALSE(o.graphics);
  EXPECT_EQ(2, o.numTrainingTrials);
  EXPECT_TRUE(o.forcedResponseTrain);
  EXPECT_TRUE(o.attachConsole);
  // False for three reasons at once: no graphics, a cycle limit and training.
  EXPECT_FALSE(o.animate);
}

// Values at the edge of what is allowed, each partnered by a refusal just beyond it where there is
// a limit: dimensions 2 and 1024 pass while 1 and 1025 fail, and 10000 mushrooms pass while 10001
// fail.
TEST(Options, AcceptedEdgeValues) {
  struct Case {
    std::vector<const char*> args;
  } cases[] = {
      {{"-initHunger", "0", "-initThirst", "1"}},
      {{"-objectSeed", "-1", "-terrainSeed", "-1"}},  // take the random seed
      {{"-TmazeTerrain", "-numPools", "0"}},
      {{"-noGraphics", "-cycles", "0"}},
      {{"-terrainDimension", "2"}},
      {{"-terrainDimension", "1024"}},
      {{"-numJozzes", "1000", "-numMushrooms", "10000", "-numPools", "10000"}},
      {{"-cycles", "abc"}},    // text reads as 0
      {{"-cycles", "12xyz"}},  // a number followed by text
      {{"-load", "w.world", "-save", "w.world"}},
      {{"-randomSeed", "4294967294"}},
      {{"-randomSeed", "-2"}},
      {{"-pause"}},
  };
  for (const Case& c : cases) {
    CommandLine r = parse(c.args);
    EXPECT_EQ(CommandLine::RUN, r.action) << c.args[0] << " " << r.error;
  }
  // Text that does not start with a number reads as 0, and text after a number is dropped. Neither
  // is an error, unlike a number too large for its type.
  EXPECT_EQ(0, parse({"-cycles", "abc"}).options.cycles);
  EXPECT_EQ(12, parse({"-cycles", "12xyz"}).options.cycles);
  EXPECT_EQ(0xFFFFFFFFu, parse({"-objectSeed", "-1"}).options.objectSeed);
  // A negative seed wraps modulo 2 to the 32nd: 4294967296 - 2 = 4294967294.
  EXPECT_EQ(4294967294u, parse({"-randomSeed", "-2"}).options.randomSeed);
  // "none" is plain text and reads as 0, whereas "nan" is a number's spelling and is refused.
  EXPECT_EQ(0.0, parse({"-initHunger", "none"}).options.initHunger);
}

// Every refusal: the message, then the usage table, exit status 1.
TEST(Options, Refusals) {
  // With -load, what counts is that an option was given, not its value: "-numJozzes 1" and
  // "-terrainDimension 4" equal the defaults and are still refused. "-TmazeTerrain" alone fails on
  // the pools because their default is 1, while the default single jozz and mushroom already fit.
  struct Case {
    std::vector<const char*> args;
    // Only the text before the usage table. Out-of-range messages quote the argument as typed, and
    // so do those for NaN ("-NAN" stays in capitals). A value that fits the type but exceeds the
    // limit gets another message: for -numJozzes, 2147483647 is "above the maximum", -99999999999
    // "out of range".
    const char* message;
  } cases[] = {
      {{"-bogus"}, ""},
      {{"-help"}, ""},
      {{"-Cycles", "5"}, ""},  // names are compared exactly
      {{"-cycles"}, ""},       // an argument is missing
      {{"-load"}, ""},
      {{"-cycles", "-1"}, ""},
      {{"-initHunger", "1.5"}, ""},
      {{"-initHunger", "-0.1"}, ""},
      {{"-initThirst", "1.0000001"}, ""},
      {{"-initThirst", "inf"}, ""},
      {{"-numJozzes", "-1"}, ""},
      {{"-numMushrooms", "-3"}, ""},
      {{"-numPools", "-1"}, ""},
      {{"-randomSeed", "-1"}, ""},
      {{"-randomSeed", "4294967295"}, ""},  // all bits set, as -1
      {{"-randomSeed", "3", "-randomSeed", "4"}, ""},
      {{"-terrainDimension", "1"}, "Invalid terrain dimension\n"},
      {{"-terrainDimension", "-5"}, "Invalid terrain dimension\n"},
      {{"-numTrainingTrials", "-1"}, "Invalid number of training trials\n"},
      // Values beyond the option's type, NaN, sizes no world can hold.
      {{"-cycles", "99999999999"}, "-cycles value 99999999999 is out of range\n"},
      {{"-cycles", "2147483648"}, "-cycles value 2147483648 is out of range\n"},
      {{"-numJozzes", "-99999999999"}, "-numJozzes value -99999999999 is out of range\n"},
      {{"-randomSeed", "4294967296"}, "-randomSeed value 4294967296 is out of range\n"},
      {{"-objectSeed", "-2147483649"}, "-objectSeed value -2147483649 is out of range\n"},
      {{"-terrainSeed", "99999999999999999999"},
       "-terrainSeed value 99999999999999999999 is out of range\n"},
      {{"-numTrainingTrials", "3000000000"},
       "-numTrainingTrials value 3000000000 is out of range\n"},
      {{"-terrainDimension", "2147483648"}, "-terrainDimension value 2147483648 is out of range\n"},
      {{"-initHunger", "nan"}, "-initHunger value nan is not a number\n"},
      {{"-initThirst", "-NAN"}, "-initThirst value -NAN is not a number\n"},
      {{"-numJozzes", "2147483647"}, "-numJozzes value 2147483647 is above the maximum of 1000\n"},
      {{"-numMushrooms", "10001"}, "-numMushrooms value 10001 is above the maximum of 10000\n"},
      {{"-numPools", "1000000"}, "-numPools value 1000000 is above the maximum of 10000\n"},
      {{"-terrainDimension", "1025"}, "Invalid terrain dimension (maximum=1024)\n"},
      {{"-terrainDimension", "2147483647"}, "Invalid terrain dimension (maximum=1024)\n"},
      // The combination checks.
      {{"-noGraphics", "-pause", "-cycles", "5"}, "Pause option invalid without graphics\n"},
      {{"-noGraphics"}, "Cycles option required when graphics is turned off\n"},
      {{"-load", "w", "-numPools", "2"}, "Object quantities are loaded from file\n"},
      {{"-load", "w", "-numJozzes", "1"}, "Object quantities are loaded from file\n"},
      {{"-load", "w", "-objectSeed", "5"}, "Random seeds are loaded from file\n"},
      {{"-load", "w", "-randomSeed", "5"}, "Random seeds are loaded from file\n"},
      {{"-load", "w", "-terrainDimension", "4"}, "Terrain parameters are loaded from file\n"},
      {{"-load", "w", "-TmazeTerrain"}, "Terrain parameters are loaded from file\n"},
      {{"-TmazeTerrain"}, "numPools must equal 0 for T-maze terrain\n"},
      {{"-TmazeTerrain", "-numJozzes", "2"}, "numJozzes must equal 1 for T-maze terrain\n"},
      {{"-TmazeTerrain", "-numMushrooms", "0"}, "numMushrooms must equal 1 for T-maze terrain\n"},
      {{"-numTrainingTrials", "3", "-numJozzes", "2"},
       "Number of jozzes must equal 1 for training\n"},
      {{"-forcedResponseTrain"},
       "Forced response training option invalid without number of training trials option\n"},
  };
  for (const Case& c : cases) {
    CommandLine r = parse(c.args);
    std::string args;
    // All arguments go into the failure text, since many cases share their first one.
    for (const char* a : c.args) args += std::string(a) + " ";
    EXPECT_EQ(CommandLine::REFUSE, r.action) << args;
    EXPECT_EQ(1, r.exitStatus) << args;
    EXPECT_EQ(std::string(c.message) + usageText(), r.error) << args;
  }
}

// An empty file name is given but names no file: loading from it or saving
// to it could only fail, so the run is refused as the world would refuse
// it, after the combination checks, which take the load as given.
TEST(Options, EmptyFileNamesAreRefused) {
  struct Case {
    std::vector<const char*> args;
    // The whole expected text, unlike the message in the other tables: a file that cannot be used
    // is reported without the usage table, while a failed combination check still adds it. When
    // both names are empty, the load is reported first.
    std::string error;
  } cases[] = {
      {{"-noGraphics", "-cycles", "5", "-load", ""}, "Cannot load from file \n"},
      {{"-noGraphics", "-cycles", "5", "-save", ""}, "Cannot save to file \n"},
      {{"-load", "", "-save", ""}, "Cannot load from file \n"},
      {{"-load", "", "-numPools", "2"}, "Object quantities are loaded from file\n" + usageText()},
      {{"-load", "", "-randomSeed", "3"}, "Random seeds are loaded from file\n" + usageText()},
  };
  for (const Case& c : cases) {
    CommandLine r = parse(c.args);
    EXPECT_EQ(CommandLine::REFUSE, r.action) << c.args[1];
    EXPECT_EQ(1, r.exitStatus);
    EXPECT_EQ(c.error, r.error);
  }
  // Before "-version" an empty name is read, not checked.
  EXPECT_EQ(CommandLine::PRINT_VERSION, parse({"-save", "", "-version"}).action);
}

// The checks run in their fixed order: the first that fails speaks.
TEST(Options, CombinationChecksInOrder) {
  // Together the cases fix this order: pause without graphics, missing cycles, loaded quantities,
  // loaded seeds, loaded terrain, the T-maze counts (jozzes before mushrooms), then training. In
  // the first case -cycles is missing as well, yet the pause message wins. A new check needs a
  // place in this order and a case that breaks its neighbour's rule too.
  struct Case {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"-noGraphics", "-pause"}, "Pause option invalid without graphics\n"},
      {{"-noGraphics", "-load", "w", "-numPools", "0"},
       "Cycles option required when graphics is turned off\n"},
      {{"-load", "w", "-numPools", "0", "-objectSeed", "2"},
       "Object quantities are loaded from file\n"},
      {{"-load", "w", "-terrainSeed", "2", "-TmazeTerrain"}, "Random seeds are loaded from file\n"},
      {{"-load", "w", "-TmazeTerrain", "-numTrainingTrials", "1"},
       "Terrain parameters are loaded from file\n"},
      {{"-TmazeTerrain", "-numJozzes", "2", "-numMushrooms", "2"},
       "numJozzes must equal 1 for T-maze terrain\n"},
      {{"-TmazeTerrain", "-numPools", "0", "-numJozzes", "3", "-numTrainingTrials", "1"},
       "numJozzes must equal 1 for T-maze terrain\n"},
      {{"-numTrainingTrials", "1", "-numJozzes", "0", "-forcedResponseTrain"},
       "Number of jozzes must equal 1 for training\n"},
  };
  for (const Case& c : cases) {
    CommandLine r = parse(c.args);
    EXPECT_EQ(std::string(c.message) + usageText(), r.error) << c.args[0];
  }
}

TEST(Options, VersionActsAtItsPosition) {
  EXPECT_EQ(CommandLine::PRINT_VERSION, parse({"-version"}).action);
  // Options after it are not read; the combination checks do not run.
  EXPECT_EQ(CommandLine::PRINT_VERSION, parse({"-cycles", "5", "-version", "-bogus"}).action);
  // Without "-version" this would be refused for lack of -cycles.
  EXPECT_EQ(CommandLine::PRINT_VERSION, parse({"-noGraphics", "-version"}).action);
  // The missing argument of -cycles is not noticed, because parsing has already ended.
  EXPECT_EQ(CommandLine::PRINT_VERSION, parse({"-version", "-cycles"}).action);
  // Options before it are read and checked.
  EXPECT_EQ(CommandLine::REFUSE, parse({"-bogus", "-version"}).action);
  // A value is checked as soon as its option is read, so this fails before "-version" is reached.
  EXPECT_EQ(CommandLine::REFUSE, parse({"-cycles", "-3", "-version"}).action);
  EXPECT_EQ(CommandLine::REFUSE, parse({"-initHunger", "nan", "-version"}).action);
  EXPECT_EQ(CommandLine::REFUSE,
            parse({"-randomSeed", "1", "-randomSeed", "2", "-version"}).action);
  // The argument of an option is not an option.
  EXPECT_EQ(CommandLine::RUN, parse({"-load", "-version"}).action);
}

TEST(Options, AnimationOnlyWithGraphicsNoLimitAndNoTraining) {
  EXPECT_TRUE(parse({}).options.animate);
  EXPECT_FALSE(parse({"-cycles", "3"}).options.animate);
  // 0 trials still counts as training asked for, since "not given" is -1.
  EXPECT_FALSE(parse({"-numTrainingTrials", "0"}).options.animate);
  EXPECT_FALSE(parse({"-noGraphics", "-cycles", "0"}).options.animate);
}

TEST(Options, WindowSystemOptionsAreSetAside) {
  // -display and -geometry take the next argument with them; the others stand alone.
  CommandLine c = parse({"-display", ":5", "-noGraphics", "-iconic", "-cycles", "3", "-geometry",
                         "100x100", "-sync", "-direct", "-indirect", "-gldebug"});
  ASSERT_EQ(CommandLine::RUN, c.action) << c.error;
  EXPECT_EQ(3, c.options.cycles);
  // The set-aside arguments keep their order, values included. The extra parentheses keep the
  // macro from splitting the braced list at its commas.
  EXPECT_EQ((std::vector<std::string>{"-display", ":5", "-iconic", "-geometry", "100x100", "-sync",
                                      "-direct", "-indirect", "-gldebug"}),
            c.windowArgs);
  // Set aside before the option loop, wherever they stand.
  EXPECT_EQ(CommandLine::RUN, parse({"-cycles", "-display", ":1", "4"}).action);
  // Removing "-display :1" leaves "-cycles 4", so the 4 still reaches its option.
  EXPECT_EQ(4, parse({"-cycles", "-display", ":1", "4"}).options.cycles);
  // With no value after it, -display is refused with the usage table alone.
  CommandLine last = parse({"-display"});
  EXPECT_EQ(CommandLine::REFUSE, last.action);
  EXPECT_EQ(usageText(), last.error);
}

}  // namespace
