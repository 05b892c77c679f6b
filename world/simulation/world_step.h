// The world step: pending moves are animated to their end, every creature
// senses the cells around it into its JozzState, the brains choose (or the
// keys, or a forced path, choose for them) and each response is carried out
// on the terrain: a move of one cell, a turn of 90 degrees, eating a mushroom
// ahead, drinking at a pool ahead. The step also counts training trials and
// resets the world when one ends.
//
// None of it draws: the window calls stepWorld once per idle call, the batch
// loop once per cycle.
#ifndef KAVRA_WORLD_SIMULATION_WORLD_STEP_H_
#define KAVRA_WORLD_SIMULATION_WORLD_STEP_H_

#include "world/simulation/world.h"

class WorldObject;

// The moves a response starts. A turn is kTurnDegrees. A forward move is
// one block on the level, kRampRun blocks (the length of a ramp's slope)
// from ramp cell to ramp cell, and kLandingRampRun (half a block plus half
// a ramp) between a landing and a ramp, so no forward move is longer than
// kRampRun blocks. Animated, a move advances kForwardSpeed world units and
// a turn kTurnSpeed degrees per frame, times the frame-rate governor's
// speed factor.
constexpr float kTurnDegrees = 90.0f;
constexpr float kRampRun = 1.118f;
constexpr float kLandingRampRun = 0.5f + kRampRun / 2;
constexpr float kForwardSpeed = 0.002f;
constexpr float kTurnSpeed = 5.0f;

// The cell of a position: each coordinate over the block size, truncated
// toward zero.
void objectCell(const Terrain& t, const WorldObject& o, int* x, int* z);

// One step of the whole world.
void stepWorld(World& w);
// Animates every creature and ignores the results (while paused).
void stepPaused(World& w);
// The start of a trial: every creature back at its start with its needs
// and flags reset, every mushroom alive.
void resetWorld(World& w);

// Moves creature i along its pending move (all of it unless the world
// animates); true when nothing is left of it after this call.
bool animateJozz(World& w, int i);
// The heading a forward axis points closest to (its y left out), and in
// *yaw the yaw that faces it exactly.
int headingOfForward(const float forward[3], float* yaw);
// Fills creature i's open flags, what lies ahead and the cell ahead.
void senseJozz(World& w, int i);

// What creature i sees in direction d (0..3) from its cell, the object
// probe going along `probe` from the cell's centre.
struct CellView {
  int terrain = DROP_OFF;  // TerrainCode
  int object = EMPTY;      // ObjectCode or a letter character
  bool inside = false;     // the cell lies on the terrain
  int x = kNoIndex;        // the cell, when inside
  int z = kNoIndex;
};
CellView senseCell(const World& w, int i, int d, const float probe[3]);

// Carries out response r of creature i; kNoResponse lets its brain choose.
void respondJozz(World& w, int i, int r);

// Training: back to the first trial (the forced path, when found, is
// replayed from its start).
void resetTraining(World& w);

#endif  // KAVRA_WORLD_SIMULATION_WORLD_STEP_H_
