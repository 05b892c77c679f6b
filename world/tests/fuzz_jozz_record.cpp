// Any bytes, read as a creature record followed by a mushroom record on a
// small flat terrain. A record that loads must give a creature whose brain
// can cycle and whose record can be written again.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Terrain terrain(1, 5, 5, 0, 0, 0, 0, 0, 0.05f);
  static Random world(1);
  static const float colour[3] = {1, 1, 0};
  FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (fp == nullptr) return 0;
  Jozz jozz(colour, &terrain, 1, &world, 1.0, 1.0);
  if (jozz.load(fp)) {
    JozzState state;
    state.objectAhead = MUSHROOM;
    jozz.cycle(state, 0);
    jozz.forward(0.05f);
    FILE* out = fopen("/dev/null", "w");
    jozz.save(out);
    fclose(out);
    Mushroom mushroom(colour, &terrain, &world);
    if (mushroom.load(fp)) {
      int i, j;
      if (!terrain.cellAt(mushroom.position[0], mushroom.position[2], i, j)) __builtin_trap();
    }
  }
  fclose(fp);
  return 0;
}
