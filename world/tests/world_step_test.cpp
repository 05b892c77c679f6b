// Sensing, moving, eating and drinking on small hand-made terrains, and the
// step's trial bookkeeping.
#include "world/simulation/world_step.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/world_setup.h"
#include "world/tests/batch_options.h"
#include "world/tests/step_world.h"

namespace {

struct CellSpec {
  int x, z;
  int kind;
  int height;
  int rampDirection;
  std::vector<int> letters;
};

// The six rows of the terrain table: a creature at (1, 1) facing +x looks
// at (2, 1); the cells named in each case are set, every other one is a
// plain cell of height 0. A case that names no letters leaves the cell a
// stack of "J" at every level, so that a row that names no letter must
// see EMPTY where letters are there to be seen.
TEST(SenseCell, TerrainTable) {
  const int P = PLAIN, L = LANDING, R = RAMP;
  struct Case {
    const char* what;
    std::vector<CellSpec> cells;
    int terrain;
    int object;
  } cases[] = {
      // plain or landing to plain or landing
      {"step down", {{1, 1, P, 1, 4, {}}, {2, 1, P, 0, 4, {}}}, DROP_OFF, EMPTY},
      {"level", {{2, 1, P, 0, 4, {5}}}, PLATFORM, 'F'},
      {"level onto blank", {{2, 1, L, 0, 4, {26}}}, PLATFORM, kBlankFace},
      {"step up", {{1, 1, L, 1, 4, {}}, {2, 1, P, 2, 4, {0, 7, 2}}}, WALL, 'C'},
      // plain to ramp
      {"upper ramp level", {{2, 1, R, 0, 1, {}}}, DROP_OFF, EMPTY},
      {"lower ramp level", {{2, 1, R, 0, 1, {}}, {3, 1, R, 1, 1, {}}}, WALL, EMPTY},
      {"ramp below", {{1, 1, P, 1, 4, {}}, {2, 1, R, 0, 1, {}}}, DROP_OFF, EMPTY},
      {"ramp above", {{2, 1, R, 1, 1, {}}}, WALL, EMPTY},
      // landing to ramp
      {"landing, ramp up", {{1, 1, L, 0, 4, {}}, {2, 1, R, 0, 1, {}}}, RAMP_UP, EMPTY},
      {"landing, ramp down", {{1, 1, L, 1, 4, {}}, {2, 1, R, 1, 3, {}}}, RAMP_DOWN, EMPTY},
      {"landing, ramp across", {{1, 1, L, 0, 4, {}}, {2, 1, R, 0, 0, {}}}, DROP_OFF, EMPTY},
      // ramp to plain
      {"upper ramp to level", {{1, 1, R, 1, 1, {}}, {2, 1, P, 1, 4, {}}}, WALL, EMPTY},
      {"lower ramp to level", {{1, 1, R, 0, 3, {}}, {0, 1, R, 1, 3, {}}}, DROP_OFF, EMPTY},
      {"ramp to below", {{1, 1, R, 1, 1, {}}, {2, 1, P, 0, 4, {}}}, DROP_OFF, EMPTY},
      {"ramp to above", {{1, 1, R, 1, 1, {}}, {2, 1, P, 3, 4, {}}}, WALL, EMPTY},
      // ramp to landing
      {"up the ramp to its landing", {{1, 1, R, 1, 1, {}}, {2, 1, L, 1, 4, {3, 4}}}, PLATFORM, 'E'},
      {"down the ramp to its landing", {{1, 1, R, 0, 3, {}}, {2, 1, L, 0, 4, {7}}}, PLATFORM, 'H'},
      {"across the ramp to a landing", {{1, 1, R, 0, 0, {}}, {2, 1, L, 0, 4, {}}}, WALL, EMPTY},
      // ramp to ramp
      {"up a ramp", {{1, 1, R, 0, 1, {}}, {2, 1, R, 1, 1, {}}}, RAMP_UP, EMPTY},
      {"down a ramp",
       {{1, 1, R, 1, 3, {}}, {2, 1, R, 0, 3, {}}, {0, 1, P, 1, 4, {}}},
       RAMP_DOWN,
       EMPTY},
      {"from an upper ramp across", {{1, 1, R, 0, 0, {}}, {2, 1, R, 0, 2, {}}}, DROP_OFF, EMPTY},
      {"onto an upper ramp across",
       {{1, 1, R, 0, 0, {}}, {1, 0, R, 1, 0, {}}, {2, 1, R, 0, 0, {}}},
       WALL,
       EMPTY},
      {"lower to lower across",
       {{1, 1, R, 0, 0, {}}, {1, 0, R, 1, 0, {}}, {2, 1, R, 0, 0, {}}, {2, 0, R, 1, 0, {}}},
       DROP_OFF,
       EMPTY},
      {"ramp far above", {{1, 1, R, 0, 0, {}}, {2, 1, R, 2, 2, {}}}, WALL, EMPTY},
  };
  for (const Case& c : cases) {
    StepWorld s(4, 3);
    const int i = s.addJozz(1, 1, HEADING_PLUS_X);
    const std::vector<int> stackOfJ(6, 'J' - kFirstLetter);
    for (int x = 0; x < 4; x++) {
      for (int z = 0; z < 3; z++) s.terrain().cells[x][z].letters = stackOfJ;
    }
    for (const CellSpec& spec : c.cells) {
      TerrainCell& cell = s.terrain().cells[spec.x][spec.z];
      cell.kind = spec.kind;
      cell.height = spec.height;
      cell.rampDirection = spec.rampDirection;
      if (!spec.letters.empty()) cell.letters = spec.letters;
    }
    float forward[3];
    s.w.jozzes[i]->getForward(forward);
    const CellView v = senseCell(s.w, i, HEADING_PLUS_X, forward);
    EXPECT_EQ(c.terrain, v.terrain) << c.what;
    EXPECT_EQ(c.object, v.object) << c.what;
    EXPECT_TRUE(v.inside) << c.what;
    EXPECT_EQ(2, v.x) << c.what;
    EXPECT_EQ(1, v.z) << c.what;
  }
}

TEST(SenseJozz, EdgeOfTheTerrainIsADropWithNothingOnIt) {
  StepWorld s(3, 3);
  const int i = s.addJozz(2, 0, HEADING_PLUS_X);
  senseJozz(s.w, i);
  const JozzState& st = s.w.states[i];
  EXPECT_EQ(DROP_OFF, st.terrainAhead);
  EXPECT_EQ(EMPTY, st.objectAhead);
  EXPECT_EQ(1, st.forwardClosed);
  EXPECT_EQ(-1, st.aheadX);
  EXPECT_EQ(-1, st.aheadZ);
  EXPECT_EQ(1, st.leftClosed);   // -z: off the terrain too
  EXPECT_EQ(0, st.rightClosed);  // +z: the plain cell (2, 1)
  const float x = s.w.jozzes[i]->pose.x;
  s.act(i, FORWARD);
  EXPECT_EQ(x, s.w.jozzes[i]->pose.x);
  EXPECT_EQ(2, s.w.states[i].cellX);
}

TEST(SenseJozz, ObjectsAheadAndWhatClosesTheWay) {
  StepWorld s(4, 4);
  const int i = s.addJozz(1, 1, HEADING_PLUS_X);
  s.addJozz(1, 2, HEADING_MINUS_Z);  // to the right of the first (+z)
  s.addMushroom(2, 1);               // ahead
  s.addPool(1, 0);                   // to the left (-z)
  senseJozz(s.w, i);
  JozzState& st = s.w.states[i];
  EXPECT_EQ(MUSHROOM, st.objectAhead);
  EXPECT_EQ(PLATFORM, st.terrainAhead);
  EXPECT_EQ(0, st.forwardClosed);  // open to a creature without food
  EXPECT_EQ(1, st.rightClosed);    // another creature
  EXPECT_EQ(0, st.leftClosed);     // a pool is open
  // With food the mushroom closes the way.
  s.w.jozzes[i]->gotFood = true;
  senseJozz(s.w, i);
  EXPECT_EQ(1, st.forwardClosed);
  // A mushroom that was eaten is not seen: the letter on the cell is.
  s.w.mushrooms[0]->alive = false;
  s.terrain().cells[2][1].letters = {9};
  senseJozz(s.w, i);
  EXPECT_EQ('J', st.objectAhead);
  EXPECT_EQ(0, st.forwardClosed);
}

TEST(RespondJozz, ForwardDoesNotWalkIntoAMushroomOrACreature) {
  StepWorld s(4, 4);
  const int i = s.addJozz(1, 1, HEADING_PLUS_X);
  s.addMushroom(2, 1);
  const float x = s.w.jozzes[i]->pose.x;
  s.act(i, FORWARD);
  EXPECT_EQ(x, s.w.jozzes[i]->pose.x);
  const int k = s.addJozz(1, 2, HEADING_MINUS_Z);
  const float z = s.w.jozzes[k]->pose.z;
  s.act(k, FORWARD);
  EXPECT_EQ(z, s.w.jozzes[k]->pose.z);
  EXPECT_EQ(JOZZ, s.w.states[k].objectAhead);
}

TEST(RespondJozz, EatKillsTheMushroomOnlyWhenItGivesFood) {
  StepWorld s(4, 4);
  const int i = s.addJozz(1, 1, HEADING_PLUS_X);
  Mushroom* ahead = s.addMushroom(2, 1);
  Mushroom* aside = s.addMushroom(1, 2);
  s.addPool(1, 0);
  // DRINK at a mushroom gives no water; EAT elsewhere no food.
  s.act(i, DRINK);
  EXPECT_FALSE(s.w.jozzes[i]->gotWater);
  s.act(i, EAT);
  EXPECT_TRUE(s.w.jozzes[i]->gotFood);
  EXPECT_FALSE(ahead->alive);
  EXPECT_TRUE(aside->alive);
  // Turn right (+z) to face the other mushroom: a later EAT kills nothing.
  s.act(i, RIGHT);
  EXPECT_EQ(HEADING_PLUS_Z, s.w.states[i].heading);
  s.act(i, EAT);
  EXPECT_EQ(MUSHROOM, s.w.states[i].objectAhead);
  EXPECT_TRUE(aside->alive);
  // Turn around to the pool (-z): DRINK gives water, EAT nothing.
  s.act(i, LEFT);
  s.act(i, LEFT);
  EXPECT_EQ(HEADING_MINUS_Z, s.w.states[i].heading);
  s.act(i, DRINK);
  EXPECT_EQ(POOL, s.w.states[i].objectAhead);
  EXPECT_TRUE(s.w.jozzes[i]->gotWater);
  // Pools are never used up; a reset brings the mushrooms back.
  resetWorld(s.w);
  EXPECT_FALSE(s.w.jozzes[i]->gotWater);
  EXPECT_TRUE(ahead->alive);
  EXPECT_EQ(1u, s.w.pools.size());
}

// Forward distances in block sizes: 1 on the level, 1.059 between a landing
// and a ramp, 1.118 from ramp to ramp, 0 when the way is not walkable.
TEST(RespondJozz, ForwardDistancesAlongARamp) {
  StepWorld s(5, 3);
  // Row z = 1: landing (0), ramp (1, height 0), ramp (2, height 1), landing
  // (3, height 1), plain (4, height 1); the ramp rises toward +x.
  shapeTerrain(s.terrain(), {{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}, 1, 1, 2, 1);
  ASSERT_EQ(LANDING, s.terrain().cells[0][1].kind);
  ASSERT_EQ(RAMP, s.terrain().cells[1][1].kind);
  ASSERT_EQ(LANDING, s.terrain().cells[3][1].kind);
  const int i = s.addJozz(0, 1, HEADING_PLUS_X);
  const float b = s.terrain().blockSize;
  const float expected[] = {(0.5f + 0.559f) * b, 1.118f * b, (0.5f + 0.559f) * b, b};
  const int cells[] = {1, 2, 3, 4};
  for (int step = 0; step < 4; step++) {
    senseJozz(s.w, i);
    respondJozz(s.w, i, FORWARD);
    EXPECT_FLOAT_EQ(expected[step], s.w.states[i].moveRemaining) << step;
    EXPECT_TRUE(animateJozz(s.w, i));
    EXPECT_EQ(cells[step], s.w.states[i].cellX) << step;
    EXPECT_EQ(1, s.w.states[i].cellZ);
  }
  // Back on the ramp, facing across it: no way forward, and nothing seen.
  StepWorld across(5, 3);
  shapeTerrain(across.terrain(), {{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}, 1, 1, 2, 1);
  const int k = across.addJozz(1, 1, HEADING_PLUS_Z);
  across.addMushroom(1, 2);
  senseJozz(across.w, k);
  EXPECT_NE(MUSHROOM, across.w.states[k].objectAhead);
  respondJozz(across.w, k, FORWARD);
  EXPECT_EQ(0.0f, across.w.states[k].moveRemaining);
  // A step of one block between plain cells is no way either.
  StepWorld step(3, 3);
  step.terrain().cells[1][1].height = 1;
  step.terrain().build();
  const int j = step.addJozz(0, 1, HEADING_PLUS_X);
  step.act(j, FORWARD);
  EXPECT_EQ(0, step.w.states[j].cellX);
}

// Ways that FORWARD refuses next to the ramp of the test above: the move
// is 0 and the creature stays where it stood.
TEST(RespondJozz, ForwardRefusesWaysOffTheRampsAxis) {
  struct Case {
    const char* what;
    int x, z, heading;
    int raiseX, raiseZ;  // a cell raised to height 2 first, or -1
  } cases[] = {
      {"from a plain cell onto the ramp's side", 1, 0, HEADING_PLUS_Z, -1, -1},
      {"from a plain cell of its height onto its upper side", 2, 2, HEADING_MINUS_Z, -1, -1},
      {"from the ramp onto a higher landing", 2, 1, HEADING_PLUS_X, 3, 1},
  };
  for (const Case& c : cases) {
    StepWorld s(5, 3);
    shapeTerrain(s.terrain(), {{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}, 1, 1, 2, 1);
    if (c.raiseX >= 0) {
      s.terrain().cells[c.raiseX][c.raiseZ].height = 2;
      s.terrain().build();
    }
    const int i = s.addJozz(c.x, c.z, c.heading);
    const Pose before = s.w.jozzes[i]->pose;
    senseJozz(s.w, i);
    respondJozz(s.w, i, FORWARD);
    EXPECT_EQ(0.0f, s.w.states[i].moveRemaining) << c.what;
    EXPECT_TRUE(animateJozz(s.w, i));
    EXPECT_EQ(0, memcmp(&before, &s.w.jozzes[i]->pose, sizeof before)) << c.what;
    EXPECT_EQ(c.x, s.w.states[i].cellX) << c.what;
    EXPECT_EQ(c.z, s.w.states[i].cellZ) << c.what;
  }
}

TEST(AnimateJozz, TheLaterMoverIntoAnOccupiedCellIsPushedBack) {
  StepWorld s(3, 3);
  const int a = s.addJozz(0, 1, HEADING_PLUS_X);
  const int b = s.addJozz(2, 1, HEADING_MINUS_X);
  for (int i : {a, b}) {
    senseJozz(s.w, i);
    respondJozz(s.w, i, FORWARD);
  }
  EXPECT_TRUE(animateJozz(s.w, a));
  EXPECT_EQ(1, s.w.states[a].cellX);
  const float bx = s.w.jozzes[b]->pose.x;
  EXPECT_TRUE(animateJozz(s.w, b));
  EXPECT_EQ(2, s.w.states[b].cellX);
  EXPECT_EQ(0.0f, s.w.states[b].moveRemaining);
  // Back where it stood, then a tenth of the way to its cell's centre,
  // where it already was.
  EXPECT_FLOAT_EQ(bx, s.w.jozzes[b]->pose.x);
}

TEST(AnimateJozz, AnimatedMovesFollowTheSpeedFactor) {
  StepWorld s(3, 3);
  s.w.animate = true;
  const int i = s.addJozz(0, 1, HEADING_PLUS_X);
  senseJozz(s.w, i);
  respondJozz(s.w, i, FORWARD);
  const float x = s.w.jozzes[i]->pose.x;
  s.w.speedFactor = 0.0f;  // before the first measurement: the world waits
  for (int k = 0; k < 10; k++) EXPECT_FALSE(animateJozz(s.w, i));
  EXPECT_EQ(x, s.w.jozzes[i]->pose.x);
  s.w.speedFactor = 5.0f;  // 0.01 a step: five steps for a block
  int steps = 1;
  while (!animateJozz(s.w, i)) steps++;
  EXPECT_EQ(5, steps);
  EXPECT_EQ(1, s.w.states[i].cellX);
  // A turn of 90 degrees at 25 degrees a step takes four.
  respondJozz(s.w, i, LEFT);
  steps = 1;
  while (!animateJozz(s.w, i)) steps++;
  EXPECT_EQ(4, steps);
  EXPECT_EQ(HEADING_MINUS_Z, s.w.states[i].heading);
}

TEST(StepWorld, ManualModeDrivesOnlyTheSelectedCreature) {
  StepWorld s(4, 4);
  const int a = s.addJozz(0, 0, HEADING_PLUS_X);
  const int b = s.addJozz(0, 3, HEADING_PLUS_X);
  s.w.runState = MANUAL;
  s.w.selectedJozz = a;
  s.w.pendingResponse = RIGHT;
  stepWorld(s.w);
  EXPECT_EQ(RIGHT, s.w.states[a].response);
  EXPECT_EQ(MOVE_RIGHT, s.w.states[a].moveKind);
  EXPECT_EQ(kNoResponse, s.w.pendingResponse);
  EXPECT_EQ(NULL_RESPONSE, s.w.jozzes[a]->brain->responseOverride);
  EXPECT_EQ(0.0f, s.w.states[b].moveRemaining);
  EXPECT_EQ(WAIT, s.w.states[b].response);
  // The next step finishes the turn; with no key nothing more happens.
  stepWorld(s.w);
  EXPECT_EQ(HEADING_PLUS_Z, s.w.states[a].heading);
  EXPECT_EQ(0.0f, s.w.states[a].moveRemaining);
  // Without a selection steps only animate and sense.
  s.w.selectedJozz = -1;
  s.w.pendingResponse = FORWARD;
  stepWorld(s.w);
  EXPECT_EQ(FORWARD, s.w.pendingResponse);
}

// A world without mushrooms and pools meets both needs at every reset, so
// every trial ends in its second step.
TEST(StepWorld, TrialsEndInTheSecondStepThatFindsEveryoneDone) {
  StepWorld s(3, 3);
  s.addJozz(1, 1, HEADING_PLUS_X);
  s.w.numTrainingTrials = 3;
  s.w.cycles = 100;
  runWorld(s.w);
  EXPECT_EQ(3, s.w.trial);
  EXPECT_EQ(6, s.w.cycle);  // stops as soon as the last trial ends
  EXPECT_EQ(kNoCountdown, s.w.trialEndCountdown);
  EXPECT_TRUE(s.w.jozzes[0]->gotFood);  // met again by the last reset
  EXPECT_EQ(0.0, s.w.jozzes[0]->getNeed(HUNGER));

  // A step in manual mode marks the trial for a restart from a reset world.
  s.w.trial = 1;
  s.w.runState = MANUAL;
  s.w.selectedJozz = 0;
  stepWorld(s.w);
  EXPECT_EQ(1, s.w.restartTrial);
  s.w.runState = RUN;
  s.w.jozzes[0]->pose.x = 0.1f;
  stepWorld(s.w);
  EXPECT_EQ(1, s.w.trial);
  EXPECT_EQ(-1, s.w.restartTrial);
  EXPECT_EQ(s.w.jozzes[0]->startPosition[0], s.w.jozzes[0]->pose.x);
}

TEST(StepWorld, ResetMeetsTheNeedsThatHaveNoObject) {
  StepWorld s(4, 4);
  s.addJozz(1, 1, HEADING_PLUS_X);
  s.addMushroom(3, 3);
  resetWorld(s.w);
  EXPECT_FALSE(s.w.jozzes[0]->gotFood);
  EXPECT_TRUE(s.w.jozzes[0]->gotWater);
  EXPECT_EQ(1.0, s.w.jozzes[0]->getNeed(HUNGER));
  EXPECT_EQ(0.0, s.w.jozzes[0]->getNeed(THIRST));
  EXPECT_EQ(WAIT, s.w.states[0].response);
}

// Over many seeded batch runs, after every step: each state's cell and
// heading are those of its creature's pose, no two creatures share a cell,
// and the pending move is one the responses make.
TEST(StepWorld, InvariantsOfBatchRuns) {
  for (kavra_ulong seed = 1; seed <= 6; seed++) {
    WorldOptions o = batchOptions(3, 2, 2, seed);
    o.terrainDimension = 5;
    World w(o);
    std::string error;
    ASSERT_TRUE(initWorld(w, &error)) << error;
    const float b = w.terrain->blockSize;
    const float moves[] = {0.0f, b, (0.5f + 0.559f) * b, 1.118f * b};
    for (int step = 0; step < 250; step++) {
      stepWorld(w);
      std::set<std::pair<int, int>> cells;
      for (size_t i = 0; i < w.jozzes.size(); i++) {
        const JozzState& st = w.states[i];
        int x, z;
        objectCell(*w.terrain, *w.jozzes[i], &x, &z);
        ASSERT_EQ(x, st.cellX) << seed << " " << step;
        ASSERT_EQ(z, st.cellZ) << seed << " " << step;
        EXPECT_TRUE(cells.insert(std::make_pair(x, z)).second) << seed << " " << step;
        float f[3];
        w.jozzes[i]->getForward(f);
        const int facing = fabsf(f[2]) >= fabsf(f[0]) ? (f[2] >= 0 ? 2 : 0) : (f[0] >= 0 ? 1 : 3);
        EXPECT_EQ(facing, st.heading) << seed << " " << step;
        EXPECT_EQ(behind(st.heading), st.downRampDirection);
        if (st.moveKind == MOVE_FORWARD) {
          bool known = false;
          for (float m : moves) known = known || st.moveRemaining == m;
          EXPECT_TRUE(known) << st.moveRemaining;
        } else {
          EXPECT_TRUE(st.moveRemaining == 0.0f || st.moveRemaining == 90.0f);
        }
        EXPECT_EQ(-1, w.jozzes[i]->foodCycle);
      }
    }
  }
}

}  // namespace
