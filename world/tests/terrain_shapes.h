// Hand-made terrains for tests: flat grids, and grids shaped by heights
// with one ramp.
#ifndef KAVRA_WORLD_TESTS_TERRAIN_SHAPES_H_
#define KAVRA_WORLD_TESTS_TERRAIN_SHAPES_H_

#include <memory>
#include <vector>

#include "world/terrain/terrain.h"
#include "world/tests/terrain_test_peer.h"

const float kTestBlock = 0.05f;

// Height 0 everywhere, one letter per cell.
inline std::unique_ptr<Terrain> flatTerrain(int width, int depth) {
  return std::unique_ptr<Terrain>(new Terrain(1, width, depth, 0, 0, 0, 0, 0, kTestBlock));
}

// Sets the heights (`heights[j][i]`), places a ramp from X to Y unless X is
// (-1, -1), and rebuilds letters and surface.
inline void shapeTerrain(Terrain& t, const std::vector<std::vector<int>>& heights,
                         int xi = -1, int xj = -1, int yi = -1, int yj = -1) {
  for (int i = 0; i < t.width; i++) {
    for (int j = 0; j < t.depth; j++) t.cells[i][j].height = heights[j][i];
  }
  if (xi >= 0) TerrainTestPeer::placeRamp(t, xi, xj, yi, yj);
  TerrainTestPeer::labelRegions(t);
  t.build();
}

#endif  // KAVRA_WORLD_TESTS_TERRAIN_SHAPES_H_
