// Says in a few lines what a world file holds: the terrain and seeds, each
// creature's cell, needs, food and water and how much its brain has learned,
// the mushrooms and pools.
//
//   jozz_world_summary <world file> [cycles run]
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "network/kavra.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/simulation/world_setup.h"
#include "world/simulation/world_step.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "Usage: jozz_world_summary <world file> [cycles run]\n");
    return 1;
  }
  WorldOptions o;
  o.loadFile = argv[1];
  o.graphics = false;
  o.animate = false;
  o.cycles = 0;
  World w(o);
  std::string error;
  if (!initWorld(w, &error)) {
    fputs(error.c_str(), stderr);
    return 1;
  }
  const int d = w.terrainDimension;
  if (argc == 3) printf("jozz_world ran %s cycles.\n", argv[2]);
  printf("The world: a %d x %d %s, random seed %lu, object seed %lu, terrain seed %lu.\n", d, d,
         w.tmazeTerrain ? "T-maze" : "block terrain", static_cast<unsigned long>(w.randomSeed),
         static_cast<unsigned long>(w.objectSeed), static_cast<unsigned long>(w.terrainSeed));
  for (size_t i = 0; i < w.jozzes.size(); i++) {
    const Jozz& j = *w.jozzes[i];
    int x, z;
    objectCell(*w.terrain, j, &x, &z);
    printf("Jozz %d at cell (%d, %d): hunger %.2f, thirst %.2f; %s food, %s water; ", j.id, x, z,
           j.getNeed(HUNGER), j.getNeed(THIRST), j.gotFood ? "has" : "no",
           j.gotWater ? "has" : "no");
    printf("its brain learned %zu mediators (at most %d).\n", j.brain->mediators.size(),
           j.brain->MAX_MEDIATORS);
  }
  int uneaten = 0;
  for (const auto& m : w.mushrooms) uneaten += m->alive ? 1 : 0;
  printf("Mushrooms: %zu, %d of them uneaten. Pools: %zu.\n", w.mushrooms.size(), uneaten,
         w.pools.size());
  printf("World file: %s\n", argv[1]);
  return 0;
}
