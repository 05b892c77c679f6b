// Training trials: forced trials on the smallest T-maze, the batch loop
// stopping at the last trial, restarts, training a loaded world, and the
// program's training options end to end.
#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tests/temp_dir.h"
#include "network/kavra.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/program/options.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"
#include "world/tests/batch_options.h"
#include "world/tests/run_program.h"

namespace {

// A batch run on the 5 x 5 T-maze: the forced path there is FORWARD,
// FORWARD, a turn, EAT and WAIT. EAT finds the creature done (thirst is met
// at every reset, there being no pool) and WAIT ends the trial: five steps
// a trial.
WorldOptions smallMaze(int trials, int cycles, kavra_ulong seed = 3) {
  WorldOptions o = batchOptions(1, 1, 0, seed);
  o.cycles = cycles;
  o.tmazeTerrain = 1;
  o.terrainDimension = 5;
  o.numTrainingTrials = trials;
  o.forcedResponseTrain = true;
  return o;
}

// Runs the world and returns its world file. Creature ids count from 0, as
// in a program run.
std::string runAndSave(World& w, const TempDir& dir, const std::string& name) {
  Jozz::nextId = 0;
  std::string error;
  EXPECT_TRUE(initWorld(w, &error)) << error;
  runWorld(w);
  const std::string path = dir.file(name);
  EXPECT_TRUE(saveWorld(w, path.c_str()));
  return readWholeFile(path);
}

TEST(Training, ForcedTrialsOnTheSmallestMazeTakeFiveStepsEach) {
  TempDir dir;
  for (const int trials : {1, 4}) {
    World w(smallMaze(trials, 5 * trials + 37));
    const std::string file = runAndSave(w, dir, "more.world");
    EXPECT_EQ(5 * trials, w.cycle) << trials;
    EXPECT_EQ(trials, w.trial);
    EXPECT_EQ(0, w.pathIndex);  // ready to force the path again
    EXPECT_EQ(5u, w.forcedPath.size());
    // The last trial's end reset the world.
    const Jozz& jozz = *w.jozzes[0];
    EXPECT_EQ(jozz.startPosition[0], jozz.pose.x);
    EXPECT_EQ(jozz.startPosition[2], jozz.pose.z);
    EXPECT_FALSE(jozz.gotFood);
    EXPECT_TRUE(jozz.gotWater);
    EXPECT_TRUE(w.mushrooms[0]->alive);
    EXPECT_EQ(NULL_RESPONSE, jozz.brain->responseOverride);

    // Given exactly the cycles it needs, the run ends the same; one cycle
    // fewer leaves the last trial unfinished.
    World exact(smallMaze(trials, 5 * trials));
    EXPECT_TRUE(file == runAndSave(exact, dir, "exact.world")) << trials;
    World fewer(smallMaze(trials, 5 * trials - 1));
    EXPECT_FALSE(file == runAndSave(fewer, dir, "fewer.world")) << trials;
    EXPECT_EQ(trials - 1, fewer.trial);
  }
}

TEST(Training, BrainPerformsTheForcedPathEveryTrial) {
  World w(smallMaze(3, 100));
  std::string error;
  ASSERT_TRUE(initWorld(w, &error)) << error;
  resetTraining(w);
  resetWorld(w);
  std::vector<int> responses;
  for (int step = 0; step < 15; step++) {
    stepWorld(w);
    responses.push_back(w.states[0].response);
  }
  ASSERT_EQ(5u, w.forcedPath.size());
  std::vector<int> expected;
  for (int t = 0; t < 3; t++) {
    expected.insert(expected.end(), w.forcedPath.begin(), w.forcedPath.end());
  }
  EXPECT_EQ(expected, responses);
  EXPECT_EQ(3, w.trial);
}

// Without forcing, training trials run the same way but the brain chooses.
TEST(Training, FreeTrialsEndWhenTheCreatureIsDone) {
  WorldOptions o = smallMaze(2, 5000);
  o.forcedResponseTrain = false;
  World w(o);
  std::string error;
  ASSERT_TRUE(initWorld(w, &error)) << error;
  runWorld(w);
  EXPECT_EQ(2, w.trial);
  EXPECT_LT(w.cycle, 5000);
  EXPECT_EQ(kPathNotSearched, w.pathIndex);  // never searched
  EXPECT_TRUE(w.forcedPath.empty());
}

TEST(ResetTraining, PutsTheCountersBack) {
  const struct {
    int pathIndex, expected;
  } cases[] = {{kNoPath, kNoPath}, {kPathNotSearched, kPathNotSearched}, {0, 0}, {3, 0}};
  for (const auto& c : cases) {
    World w;
    w.trial = 4;
    w.trialEndCountdown = 1;
    w.restartTrial = 2;
    w.pathIndex = c.pathIndex;
    resetTraining(w);
    EXPECT_EQ(0, w.trial);
    EXPECT_EQ(kNoCountdown, w.trialEndCountdown);
    EXPECT_EQ(kNoIndex, w.restartTrial);
    EXPECT_EQ(c.expected, w.pathIndex) << c.pathIndex;
  }
}

// Manual mode during a trial restarts that trial from a reset world, the
// forced path from its start.
TEST(Training, ManualModeRestartsTheTrialAndThePath) {
  World w(smallMaze(3, 0));
  std::string error;
  ASSERT_TRUE(initWorld(w, &error)) << error;
  runWorld(w);  // the training reset, no step
  for (int step = 0; step < 5 + 3; step++) stepWorld(w);  // trial 1, three responses in
  ASSERT_EQ(1, w.trial);
  ASSERT_EQ(3, w.pathIndex);
  w.runState = MANUAL;
  stepWorld(w);
  EXPECT_EQ(1, w.restartTrial);
  w.runState = RUN;
  stepWorld(w);
  EXPECT_EQ(1, w.trial);
  EXPECT_EQ(kNoIndex, w.restartTrial);
  EXPECT_EQ(1, w.pathIndex);  // back to the start, and its first response forced
  EXPECT_EQ(w.forcedPath[0], w.states[0].response);
  EXPECT_TRUE(w.mushrooms[0]->alive);
  for (int step = 0; step < 4; step++) stepWorld(w);
  EXPECT_EQ(2, w.trial);  // the restarted trial took its five steps
}

// Training goes on from a world file: the path is searched again and the
// trials take their five steps from the loaded brain.
TEST(Training, LoadedWorldTrains) {
  TempDir dir;
  World first(smallMaze(2, 100));
  runAndSave(first, dir, "trained.world");
  const size_t mediators = first.jozzes[0]->brain->mediators.size();
  EXPECT_GT(mediators, 0u);

  WorldOptions o = smallMaze(3, 1000);
  o.loadFile = dir.file("trained.world");
  World loaded(o);
  std::string error;
  ASSERT_TRUE(initWorld(loaded, &error)) << error;
  EXPECT_EQ(mediators, loaded.jozzes[0]->brain->mediators.size());
  EXPECT_EQ(kPathNotSearched, loaded.pathIndex);
  runWorld(loaded);
  EXPECT_EQ(15, loaded.cycle);
  EXPECT_EQ(3, loaded.trial);
  EXPECT_EQ(first.forcedPath, loaded.forcedPath);
}

ProgramRun jozzWorld(const std::vector<std::string>& args) {
  return runProgram(JOZZ_WORLD_PATH, args);
}

std::vector<std::string> mazeArgs(int trials, int cycles, const std::string& save) {
  return {"-noGraphics", "-cycles", std::to_string(cycles), "-TmazeTerrain", "-numPools", "0",
          "-terrainDimension", "5", "-randomSeed", "7", "-numTrainingTrials",
          std::to_string(trials), "-forcedResponseTrain", "-save", save};
}

TEST(TrainingProgram, BatchRunStopsAtTheLastTrial) {
  TempDir dir;
  const ProgramRun more = jozzWorld(mazeArgs(4, 1000, dir.file("more.world")));
  ASSERT_EQ(0, more.status) << more.err;
  const ProgramRun exact = jozzWorld(mazeArgs(4, 20, dir.file("exact.world")));
  ASSERT_EQ(0, exact.status) << exact.err;
  const std::string file = readWholeFile(dir.file("more.world"));
  EXPECT_FALSE(file.empty());
  EXPECT_TRUE(file == readWholeFile(dir.file("exact.world")));
  EXPECT_EQ("", more.err);

  // Resumed from the file, training goes on.
  const ProgramRun resumed =
      jozzWorld({"-noGraphics", "-cycles", "1000", "-load", dir.file("more.world"),
                 "-numTrainingTrials", "2", "-forcedResponseTrain", "-save",
                 dir.file("resumed.world")});
  EXPECT_EQ(0, resumed.status) << resumed.err;
  EXPECT_FALSE(readWholeFile(dir.file("resumed.world")).empty());
}

// A world whose mushroom floats ten units above the ground, where no
// creature sees it: no path reaches food. Forced training says so once,
// the brain then chooses, and the run ends as asked.
TEST(TrainingProgram, SaysOnceThatNoPathReachesFoodAndWater) {
  TempDir dir;
  const ProgramRun made = jozzWorld({"-noGraphics", "-cycles", "1", "-randomSeed", "3", "-save",
                                     dir.file("made.world")});
  ASSERT_EQ(0, made.status) << made.err;
  std::vector<std::string> lines;
  {
    const std::string text = readWholeFile(dir.file("made.world"));
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
  }
  // From the end: the window's 9 lines, the pool's 13, and the mushroom's
  // alive flag, three rates, x and then y.
  ASSERT_GT(lines.size(), 31u);
  std::string& y = lines[lines.size() - 31];
  ASSERT_EQ("0.050000", y);
  y = "10.000000";
  FILE* fp = fopen(dir.file("floating.world").c_str(), "w");
  ASSERT_NE(nullptr, fp);
  for (const std::string& line : lines) fprintf(fp, "%s\n", line.c_str());
  fclose(fp);

  const ProgramRun r = jozzWorld({"-noGraphics", "-cycles", "40", "-load",
                                  dir.file("floating.world"), "-numTrainingTrials", "2",
                                  "-forcedResponseTrain", "-save", dir.file("trained.world")});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("No path reaches food and water: training goes on without forced responses\n", r.err);
  EXPECT_FALSE(readWholeFile(dir.file("trained.world")).empty());
}

// The file decides how many creatures there are, so the training check is
// made again once it is read; the -save file is left alone.
TEST(TrainingProgram, LoadedWorldOfSeveralCreaturesIsNotTrained) {
  TempDir dir;
  const ProgramRun made = jozzWorld({"-noGraphics", "-cycles", "3", "-numJozzes", "3",
                                     "-randomSeed", "5", "-save", dir.file("three.world")});
  ASSERT_EQ(0, made.status) << made.err;
  const std::string keep = "an older world\n";
  FILE* fp = fopen(dir.file("save.world").c_str(), "w");
  ASSERT_NE(nullptr, fp);
  fputs(keep.c_str(), fp);
  fclose(fp);
  const ProgramRun r = jozzWorld({"-noGraphics", "-cycles", "10", "-load", dir.file("three.world"),
                                  "-numTrainingTrials", "2", "-save", dir.file("save.world")});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("Number of jozzes must equal 1 for training\n" + usageText(), r.err);
  EXPECT_EQ(keep, readWholeFile(dir.file("save.world")));
}

}  // namespace
