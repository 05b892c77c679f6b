// World: the program-wide state of jozz_world.
//
// One record holds the options (WorldOptions) and everything the world is
// made of: the generator, the terrain, the creatures with their states, the
// mushrooms and pools, the window's settings that the world file keeps, the
// cycle counter and the training bookkeeping. The record owns the generator,
// the terrain and every object in its lists; shutdownWorld (or the record's
// end) deletes them.
// The program has one World; tests make their own.
#ifndef KAVRA_WORLD_SIMULATION_WORLD_H_
#define KAVRA_WORLD_SIMULATION_WORLD_H_

#include <memory>
#include <vector>

#include "world/objects/jozz_state.h"
#include "world/simulation/world_options.h"

class Jozz;
class Mushroom;

// Training sentinels: no trial is ending; the forced path is not searched
// yet, or no path was found.
const int kNoCountdown = -1;
const int kPathNotSearched = -1;
const int kNoPath = -2;
class Pool;
class Random;
class Terrain;
class TmazeTerrain;

// What the window shows and who drives the creatures.
enum RunState {
  MANUAL = 0,  // the selected creature is driven by keys
  RUN = 1,     // every brain chooses
  HELP = 2,    // help panes shown, no step taken
};
enum PaneMode {
  JOZZ_PANE = 0,     // the selected creature's view only
  TERRAIN_PANE = 1,  // the terrain view only
  BOTH_PANES = 2,
};

struct World : WorldOptions {
  std::unique_ptr<Random> random;    // program-wide generator
  std::unique_ptr<Terrain> terrain;  // the T-maze object when there is one
  TmazeTerrain* tmaze = nullptr;     // not owned: terrain, on a T-maze
  std::vector<std::unique_ptr<Jozz>> jozzes;  // index = creature number
  std::vector<JozzState> states;              // one per creature
  std::vector<std::unique_ptr<Mushroom>> mushrooms;
  std::vector<std::unique_ptr<Pool>> pools;
  std::vector<int> forcedPath;  // responses forced during training

  int windowWidth = 850;
  int windowHeight = 690;
  int bandHeight = 86;  // windowHeight / 8
  int paneMode = BOTH_PANES;
  float cameraPosition[3] = {0.0f, 0.0f, 0.0f};
  int runState = RUN;
  bool runFlag = true;  // brains choose; false while driven by keys
  bool wireframe = false;
  int selectedJozz = kNoIndex;
  int pendingResponse = kNoResponse;
  int cycle = 0;

  // Training bookkeeping.
  int trial = 0;
  int trialEndCountdown = kNoCountdown;
  int restartTrial = kNoIndex;
  int pathIndex = kPathNotSearched;  // else the forced path's next response, or kNoPath
  bool stepRequested = false;
  bool trainingPauseDone = false;

  // The frame-rate governor's speed factor, by which animated moves are
  // scaled; the window keeps it current. 0 stands still.
  float speedFactor = 0.0f;

  World();
  explicit World(const WorldOptions& options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
};

#endif  // KAVRA_WORLD_SIMULATION_WORLD_H_
