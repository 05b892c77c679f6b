// A world on a small terrain of its own that tests fill by hand: creatures
// standing at cell centres, mushrooms and pools on chosen cells.
#ifndef KAVRA_WORLD_TESTS_STEP_WORLD_H_
#define KAVRA_WORLD_TESTS_STEP_WORLD_H_

#include <gtest/gtest.h>

#include "common/random.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/world.h"
#include "world/simulation/world_step.h"
#include "world/tests/terrain_shapes.h"

class StepWorld {
 public:
  static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};

  StepWorld(int width, int depth) : placement(3) {
    w.terrain = flatTerrain(width, depth);
    w.random.reset(new Random(11));
    w.animate = false;
  }

  Terrain& terrain() { return *w.terrain; }

  // A creature standing at the centre of cell (x, z), facing `heading`.
  int addJozz(int x, int z, int heading) {
    Jozz* j = new Jozz(kWhite, w.terrain.get(), 1, w.random.get(), 1.0, 1.0);
    j->setCell(x, z, (heading + 2) % 4);  // yaw 0 faces +z, heading 2
    w.jozzes.emplace_back(j);
    w.states.push_back(JozzState());
    const int i = static_cast<int>(w.jozzes.size()) - 1;
    EXPECT_TRUE(animateJozz(w, i));
    EXPECT_EQ(heading, w.states[i].heading);
    return i;
  }
  Mushroom* addMushroom(int x, int z) {
    Mushroom* m = new Mushroom(kWhite, w.terrain.get(), &placement);
    m->placeAtCell(x, z);
    w.mushrooms.emplace_back(m);
    return m;
  }
  Pool* addPool(int x, int z) {
    Pool* p = new Pool(kWhite, w.terrain.get(), &placement);
    p->placeAtCell(x, z);
    w.pools.emplace_back(p);
    return p;
  }

  // Sense, respond with r, animate the move to its end.
  void act(int i, int r) {
    senseJozz(w, i);
    respondJozz(w, i, r);
    EXPECT_TRUE(animateJozz(w, i));
  }

  World w;
  Random placement;
};

#endif  // KAVRA_WORLD_TESTS_STEP_WORLD_H_
