// TmazeTerrain: a terrain of walls two blocks high with one corridor carved
// at ground level, a chain of T-junctions (two cells straight on, then a
// bar across, one arm a dead end and the other leading on).
//
// The corridor's cells, in order, are `path`: the world puts its creature on
// the first and its mushroom on the last. Path cells have height 0 and one
// blank block; walls height 1 and two lettered blocks; every cell is plain.
// The maze draws from the terrain's generator after the flat terrain's own
// draws, so one seed always gives the same maze.
#ifndef KAVRA_WORLD_TERRAIN_TMAZE_TERRAIN_H_
#define KAVRA_WORLD_TERRAIN_TMAZE_TERRAIN_H_

#include <utility>
#include <vector>

#include "world/terrain/terrain.h"

class TmazeTerrain : public Terrain {
 public:
  // What the program prints (then exits with status 1) for a terrain too
  // small for a maze.
  static const char* const kTooSmallMessage;
  static const int kMinDimension = 5;

  std::vector<std::pair<int, int>> path;  // (i, j) in corridor order

  // A flat terrain (no platforms, no extra ramps) with the maze carved into
  // it. Below 5 cells in either direction the terrain stays flat, `path`
  // stays empty and built() is false.
  TmazeTerrain(kavra_ulong seed, int width, int depth, float blockSize);

  bool built() const { return built_; }

  // Ten tries of growing a corridor from (0, 0), the longest kept (the
  // earlier on ties); then shifted one cell in from the low edges, the
  // heights set and the letters drawn again. False when the terrain is
  // smaller than 5 x 5.
  bool buildMaze();

 private:
  bool built_ = false;
};

#endif  // KAVRA_WORLD_TERRAIN_TMAZE_TERRAIN_H_
