#include "world/terrain/tmaze_terrain.h"

#include <algorithm>

namespace {

// A corridor being grown: its cells in order, their bounds, and a count of
// the cells at each position (relative to the start, which may go
// negative) for the neighbour test.
class Corridor {
 public:
  Corridor(int width, int depth)
      : width_(width),
        depth_(depth),
        stride_(2 * depth + 1),
        counts_(static_cast<size_t>(2 * width + 1) * (2 * depth + 1), 0) {}

  const std::vector<std::pair<int, int>>& cells() const { return cells_; }

  void start() {
    for (const auto& c : cells_) counts_[index(c.first, c.second)]--;
    cells_.clear();
    add(0, 0);
  }

  void add(int x, int z) {
    if (cells_.empty()) {
      minX_ = maxX_ = x;
      minZ_ = maxZ_ = z;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minZ_ = std::min(minZ_, z);
    maxZ_ = std::max(maxZ_, z);
    cells_.push_back({x, z});
    counts_[index(x, z)]++;
  }

  void swapLastTwo() { std::swap(cells_[cells_.size() - 1], cells_[cells_.size() - 2]); }

  // The cell may join the corridor: the corridor's extent stays at most the
  // terrain's size less 3 in each axis, and no cell but the last one is
  // beside it.
  bool admissible(int x, int z) const {
    if (x < minX_ && width_ - (maxX_ - x) < 3) return false;
    if (x > maxX_ && width_ - (x - minX_) < 3) return false;
    if (z < minZ_ && depth_ - (maxZ_ - z) < 3) return false;
    if (z > maxZ_ && depth_ - (z - minZ_) < 3) return false;
    const std::pair<int, int>& last = cells_.back();
    const int nx[4] = {x - 1, x + 1, x, x};
    const int nz[4] = {z, z, z - 1, z + 1};
    for (int k = 0; k < 4; k++) {
      int n = counts_[index(nx[k], nz[k])];
      if (nx[k] == last.first && nz[k] == last.second) n--;
      if (n > 0) return false;
    }
    return true;
  }

 private:
  // Admissible cells stay within the terrain's size of the start, and their
  // neighbours within one more, so offsets of width and depth suffice.
  size_t index(int x, int z) const {
    return static_cast<size_t>(x + width_) * stride_ + static_cast<size_t>(z + depth_);
  }

  int width_, depth_, stride_;
  std::vector<int> counts_;
  std::vector<std::pair<int, int>> cells_;
  int minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
};

// Adds one T to the corridor in direction d (the maze's own codes: 0 +j,
// 1 +i, 2 -j, 3 -i): two stem cells, then the bar across, the arm the
// corridor goes on from appended last. False, adding nothing and drawing
// nothing, when a cell of the T is not admissible.
bool addT(Corridor& corridor, Random& random, int d, int& next) {
  const auto [x, z] = corridor.cells().back();
  // Stem cells B, C and the bar cells A, D beside C, by direction.
  static const int kCells[4][4][2] = {
      {{0, 1}, {0, 2}, {-1, 2}, {1, 2}},
      {{1, 0}, {2, 0}, {2, 1}, {2, -1}},
      {{0, -1}, {0, -2}, {-1, -2}, {1, -2}},
      {{-1, 0}, {-2, 0}, {-2, 1}, {-2, -1}},
  };
  const int bx = x + kCells[d][0][0], bz = z + kCells[d][0][1];
  const int cx = x + kCells[d][1][0], cz = z + kCells[d][1][1];
  const int ax = x + kCells[d][2][0], az = z + kCells[d][2][1];
  const int dx = x + kCells[d][3][0], dz = z + kCells[d][3][1];
  if (!corridor.admissible(ax, az) || !corridor.admissible(bx, bz) ||
      !corridor.admissible(cx, cz) || !corridor.admissible(dx, dz)) {
    return false;
  }
  corridor.add(bx, bz);
  corridor.add(cx, cz);
  const bool b = random.RAND_BOOL();
  const bool alongJ = d == 0 || d == 2;
  next = alongJ ? (b ? 1 : 3) : (b ? 2 : 0);
  if (b) {
    corridor.add(ax, az);
    corridor.add(dx, dz);
  } else {
    corridor.add(dx, dz);
    corridor.add(ax, az);
  }
  return true;
}

// Grows the corridor by Ts from its last cell, starting in direction d;
// where a T cannot go on from the chosen arm, the other arm is tried once in
// the opposite direction. Returns whether a first T was added.
bool growPath(Corridor& corridor, Random& random, int d) {
  int next;
  if (!addT(corridor, random, d, next)) return false;
  for (;;) {
    int after;
    if (addT(corridor, random, next, after)) {
      next = after;
      continue;
    }
    corridor.swapLastTwo();
    if (addT(corridor, random, (next + 2) % 4, after)) {
      next = after;
      continue;
    }
    return true;
  }
}

}  // namespace

const char* const TmazeTerrain::kTooSmallMessage =
    "Terrain dimensions too small for T-maze\n";

TmazeTerrain::TmazeTerrain(kavra_ulong seed, int width, int depth, float blockSize)
    : Terrain(seed, width, depth, 1, 1, 1, 0, 0, blockSize) {
  built_ = buildMaze();
}

bool TmazeTerrain::buildMaze() {
  if (width < kMinDimension || depth < kMinDimension) return false;
  path.clear();
  Corridor corridor(width, depth);
  for (int t = 0; t < 10; t++) {
    corridor.start();
    growPath(corridor, *random, 0);
    if (corridor.cells().size() > path.size()) path = corridor.cells();
  }
  int minI = path[0].first, minJ = path[0].second;
  for (const auto& c : path) {
    minI = std::min(minI, c.first);
    minJ = std::min(minJ, c.second);
  }
  for (auto& c : path) {
    c.first += 1 - minI;
    c.second += 1 - minJ;
  }
  for (auto& column : cells) {
    for (TerrainCell& c : column) c.height = 1;
  }
  for (const auto& c : path) cells[c.first][c.second].height = 0;
  build();
  for (auto& column : cells) {
    for (TerrainCell& c : column) {
      if (c.height == 0) c.letters.assign(1, kBlankLetter);
    }
  }
  return true;
}
