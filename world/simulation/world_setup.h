// Building, running, saving and taking down the world.
//
// initWorld builds the terrain from its seed, then the creatures, mushrooms
// and pools, each placed with the placement generator's draws (or read from
// the world file over what was placed); runWorld runs the batch loop;
// saveWorld writes the world file; shutdownWorld saves when asked and
// deletes everything. None of it opens a window: the window is made by its
// own front when graphics are on.
//
// Failures are results, not exits: the caller prints the message to
// standard error and ends the program with status 1. A world file that
// cannot be opened, ends early, holds other text where a whole number
// stands, or holds values the world cannot use is refused as a whole with
// "Cannot load from file NAME". (A real number is read the way the file
// primitives read it: a word without a numeric start reads as 0.)
#ifndef KAVRA_WORLD_SIMULATION_WORLD_SETUP_H_
#define KAVRA_WORLD_SIMULATION_WORLD_SETUP_H_

#include <stdio.h>

#include <string>

#include "world/simulation/world.h"

// Builds the world from the options (or w.loadFile). False with the message
// (ending with a newline) in *error; w is then taken down.
bool initWorld(World& w, std::string* error);
// The same, reading the world from `load` when it is not null (messages
// name it w.loadFile).
bool initWorldFrom(World& w, FILE* load, std::string* error);

// The batch loop: w.cycles steps, fewer when training ends first.
void runWorld(World& w);

// Writes the world file. The file is replaced only once all of it is
// written; false (the old file untouched) when anything fails.
bool saveWorld(const World& w, const char* path);

// Saves to w.saveFile when set, then takes the world down. False with the
// message in *error when the save failed (the world is taken down all the
// same).
bool shutdownWorld(World& w, std::string* error);

// Deletes the creatures, mushrooms, pools, terrain and generator; empties
// the lists.
void destroyWorld(World& w);

#endif  // KAVRA_WORLD_SIMULATION_WORLD_SETUP_H_
