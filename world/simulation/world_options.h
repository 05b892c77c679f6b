// WorldOptions: the settings a world is built and run with, as the command
// line gives them (world/program/options.h reads them), with their defaults,
// and the limits of what a world can hold.
#ifndef KAVRA_WORLD_SIMULATION_WORLD_OPTIONS_H_
#define KAVRA_WORLD_SIMULATION_WORLD_OPTIONS_H_

#include <string>

#include "common/kavra_types.h"
#include "world/conventions.h"

// Limits of what a world can be built with.
const int kMaxTerrainDimension = 1024;
const int kMaxJozzes = 1000;
const int kMaxWorldObjects = 10000;  // mushrooms, and pools, each

// The number of training trials of a world that does not train.
const int kNoTraining = -1;

// The option fields of the world, with their defaults.
struct WorldOptions {
  int cycles = kNoLimit;
  double initHunger = 1.0;
  double initThirst = 1.0;
  int numJozzes = 1;
  int numMushrooms = 1;
  int numPools = 1;
  std::string loadFile;  // empty: none
  std::string saveFile;  // empty: none
  kavra_ulong randomSeed = kSeedNotGiven;
  kavra_ulong objectSeed = kSeedNotGiven;
  kavra_ulong terrainSeed = kSeedNotGiven;
  int tmazeTerrain = 0;
  int terrainDimension = 4;
  bool graphics = true;
  bool pause = false;
  int numTrainingTrials = kNoTraining;
  bool forcedResponseTrain = false;
  bool attachConsole = false;
  // Derived once the options are read: moves and turns are spread over
  // displayed frames (graphics on, no cycle limit, no training).
  bool animate = true;
};

#endif  // KAVRA_WORLD_SIMULATION_WORLD_OPTIONS_H_
