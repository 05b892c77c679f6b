// The options of a batch world for the world's tests: no window, no
// animation, no cycles, the given counts and random seed (the object and
// terrain seeds then take it).
#ifndef KAVRA_WORLD_TESTS_BATCH_OPTIONS_H_
#define KAVRA_WORLD_TESTS_BATCH_OPTIONS_H_

#include "world/program/options.h"

inline WorldOptions batchOptions(int jozzes, int mushrooms, int pools, kavra_ulong seed) {
  WorldOptions o;
  o.numJozzes = jozzes;
  o.numMushrooms = mushrooms;
  o.numPools = pools;
  o.randomSeed = seed;
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  return o;
}

#endif  // KAVRA_WORLD_TESTS_BATCH_OPTIONS_H_
