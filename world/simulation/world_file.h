// The world file: a text file of one value per line that holds the whole
// world, the creatures' networks included; the terrain is rebuilt from its
// seed and dimension.
//
//  1-3   numJozzes, numMushrooms, numPools            int
//  4     randomSeed                                   unsigned long
//  5     the state of World::random                   624 words and an index
//  6-9   objectSeed, tmazeTerrain, terrainSeed, terrainDimension
//  10    one creature record per creature (pose, flags, brain, colour, start)
//  11    selectedJozz                                 int
//  12    one JozzState per creature                   14 int, 1 float
//  13    one mushroom record (alive, pose) per mushroom
//  14    one pool record (pose) per pool
//  15-20 window width and height, pane mode, camera position (3 floats),
//        run state, run flag, wireframe flag
//
// Fields 1 to 9 are the head (633 lines); 15 to 20 the tail (9 lines).
// Readers check every value and range; a failed read leaves the reader
// failed (ValueReader) and the world's fields as they were.
#ifndef KAVRA_WORLD_SIMULATION_WORLD_FILE_H_
#define KAVRA_WORLD_SIMULATION_WORLD_FILE_H_

#include "network/value_stream.h"
#include "world/simulation/world.h"

class Random;

void writeWorldHead(ValueWriter& out, const World& w);
// Reads fields 1 to 9 into the option fields and replaces w.random by a
// generator seeded with the stored seed and set to the stored state.
bool readWorldHead(ValueReader& in, World& w);

void writeWorldTail(ValueWriter& out, const World& w);
// Reads fields 15 to 20 and recomputes bandHeight.
bool readWorldTail(ValueReader& in, World& w);

// A generator state record (624 words, then an index in 0..625) into `r`.
bool readRandomState(ValueReader& in, Random& r);

#endif  // KAVRA_WORLD_SIMULATION_WORLD_FILE_H_
