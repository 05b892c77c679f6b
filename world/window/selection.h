// The selected creature of a world, as the window uses it: an index into
// both the creatures and their states, or kNoIndex.
#ifndef KAVRA_WORLD_WINDOW_SELECTION_H_
#define KAVRA_WORLD_WINDOW_SELECTION_H_

#include "world/simulation/world.h"

// World::selectedJozz when it names a creature with a state, else kNoIndex.
inline int selectedIndex(const World& w) {
  const int n = w.selectedJozz;
  return n >= 0 && n < static_cast<int>(w.jozzes.size()) &&
                 n < static_cast<int>(w.states.size())
             ? n
             : kNoIndex;
}

#endif  // KAVRA_WORLD_WINDOW_SELECTION_H_
