// The steps of a terrain's generation, for tests that drive a hand-made grid
// through them one by one.
#ifndef KAVRA_WORLD_TESTS_TERRAIN_TEST_PEER_H_
#define KAVRA_WORLD_TESTS_TERRAIN_TEST_PEER_H_

#include <utility>
#include <vector>

#include "world/terrain/terrain.h"

// Forwards each call unchanged to the Terrain member of the same name and holds no state, so the
// order in which a test calls the steps alone decides what each one finds in the grid. The two
// listing calls take a const Terrain and fill out; the others may change the terrain.
class TerrainTestPeer {
 public:
  static bool tryPlatform(Terrain& t) { return t.tryPlatform(); }
  static void addPlatform(Terrain& t) { t.addPlatform(); }
  static void labelRegions(Terrain& t) { t.labelRegions(); }
  static void labelGroups(Terrain& t) { t.labelGroups(); }
  static bool findRampSites(const Terrain& t, int a, int b, std::vector<RampSite>& out) {
    return t.findRampSites(a, b, out);
  }
  static void listRegionPairs(const Terrain& t, bool includeConnected,
                              std::vector<std::pair<int, int>>& out) {
    t.listRegionPairs(includeConnected, out);
  }
  static void placeRamp(Terrain& t, int xi, int xj, int yi, int yj) {
    t.placeRamp(xi, xj, yi, yj);
  }
  static bool connect(Terrain& t) { return t.connect(); }
};

#endif  // KAVRA_WORLD_TESTS_TERRAIN_TEST_PEER_H_
