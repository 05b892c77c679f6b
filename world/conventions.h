// The conventions every layer of the world shares.
//
// Geometry: y is up, an object's local +z is its forward axis, angles are in
// degrees, and the terrain is a grid of blocks of kBlockSize world units;
// cell (i, j) covers x from i times the block size and z from j times the
// block size. Sentinels: kNoIndex for no creature, cell, region or cycle;
// kSeedNotGiven for a seed the command line did not give; kNoResponse for
// no response chosen; kNoLimit for a count or depth without a limit.
#ifndef KAVRA_WORLD_CONVENTIONS_H_
#define KAVRA_WORLD_CONVENTIONS_H_

#include "common/kavra_types.h"

const float kBlockSize = 0.05f;

const int kNoIndex = -1;
const kavra_ulong kSeedNotGiven = 0xFFFFFFFFu;  // all bits set
const int kNoResponse = -100;
const int kNoLimit = -1;

// Creature headings and terrain ramp directions: 0 toward -z, 1 toward +x,
// 2 toward +z, 3 toward -x.
enum Heading {
  HEADING_MINUS_Z = 0,
  HEADING_PLUS_X = 1,
  HEADING_PLUS_Z = 2,
  HEADING_MINUS_X = 3,
};

inline int rightOf(int heading) { return (heading + 1) % 4; }
inline int leftOf(int heading) { return (heading + 3) % 4; }
inline int behind(int heading) { return (heading + 2) % 4; }

// The cell one step in direction d (0..3) from (x, z).
inline void cellInDirection(int d, int x, int z, int& nx, int& nz) {
  static const int kStepX[4] = {0, 1, 0, -1};
  static const int kStepZ[4] = {-1, 0, 1, 0};
  nx = x + kStepX[d];
  nz = z + kStepZ[d];
}

#endif  // KAVRA_WORLD_CONVENTIONS_H_
