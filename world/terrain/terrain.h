// Terrain: the block ground the creatures walk on, generated from a seed.
//
// A grid of `width` x `depth` columns; cell (i, j) covers x from i x
// blockSize and z from j x blockSize, and a column of height h holds h + 1
// blocks, its top at (h + 1) x blockSize. Generation raises rectangular
// platforms and joins them by two-cell ramps so that every part of the
// ground can be reached from every other; a platform that cannot be joined
// is undone. Every block carries a letter (0..25 for 'A'..'Z', 26 blank).
// Every random draw comes from the terrain's own generator, in a fixed
// order, so one seed and one set of parameters always give the same
// terrain, letters included.
//
// Height queries go through a polygon tree of the walkable surface: the top
// of every column and the slope of every ramp. A cell that one polygon
// covers, and no other touches, answers from a table made with the tree, in
// constant time; any other point asks the tree.
//
// The model holds no graphics: a view draws it from `cells` and `letters`.
#ifndef KAVRA_WORLD_TERRAIN_TERRAIN_H_
#define KAVRA_WORLD_TERRAIN_TERRAIN_H_

#include <stdio.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/kavra_types.h"
#include "common/random.h"
#include "world/conventions.h"
#include "world/geometry/polygon_tree.h"
#include "world/geometry/vector3.h"

enum CellKind {
  PLAIN = 0,
  LANDING = 1,  // the cell just beyond either end of a ramp
  RAMP = 2,     // one of the two cells of a ramp
};

const int kNoRampDirection = 4;
const int kLetterCount = 26;
const int kBlankLetter = 26;  // the gray block

struct TerrainCell {
  int id;  // serial number of every cell ever made; copied with the cell
  int height = 0;
  int kind = PLAIN;
  // For a ramp cell, the direction in which the ramp rises (0 -z, 1 +x,
  // 2 +z, 3 -x); kNoRampDirection otherwise.
  int rampDirection = kNoRampDirection;
  int region = kNoIndex;  // connected area of one height
  int group = kNoIndex;   // regions joined through ramps
  std::vector<int> letters;  // one per block, bottom first

  TerrainCell();
};

// A place for a ramp: the cell X that becomes its higher or lower end and
// its neighbour Y, the other ramp cell.
struct RampSite {
  int xi, yi, xj, yj;
};

class Terrain {
 public:
  kavra_ulong seed;
  std::unique_ptr<Random> random;  // the terrain's own generator
  int width, depth;
  int maxElevation;
  int minPlatform, maxPlatform;
  int platforms;
  int extraRamps;
  float blockSize;
  std::vector<std::vector<TerrainCell>> cells;   // [i][j]
  std::vector<std::vector<TerrainCell>> backup;  // taken before each platform
  std::unique_ptr<PolygonTree> tree;             // the walkable surface

  // Generates the terrain. The caller keeps 0 <= minPlatform <= maxPlatform
  // <= the smaller of width and depth, and maxElevation >= 0; other values
  // give some terrain without reading or writing outside the grid.
  Terrain(kavra_ulong seed, int width, int depth, int maxElevation,
          int minPlatform, int maxPlatform, int platforms, int extraRamps,
          float blockSize);
  virtual ~Terrain();

  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  bool inside(int i, int j) const { return i >= 0 && i < width && j >= 0 && j < depth; }
  bool isRampCell(int i, int j) const { return inside(i, j) && cells[i][j].kind == RAMP; }

  // The cell holding the point (each index x / blockSize truncated toward
  // zero); false when it lies outside the grid or a coordinate is not
  // finite.
  bool cellAt(float x, float z, int& i, int& j) const;

  // Ground height and surface normal at (x, z): from the first polygon that
  // holds the point; 0 and (0, 1, 0) where there is none.
  void getHeight(float x, float z, float& height, Vector3& normal) const;
  // The polygon that the tree's search finds first at (x, z), or null.
  const Polygon* groundAt(float x, float z) const;

  // The higher of the two cells of a ramp: a ramp cell whose neighbour in
  // its ramp direction is not a ramp cell.
  bool isUpperRampCell(int i, int j) const;

  // For a ramp cell: its near landing, its partner ramp cell and its far
  // landing (the cell beyond the partner). Outputs are left untouched for a
  // cell without a ramp direction; they may lie outside the grid.
  void getRampEnds(int i, int j, int& nearI, int& nearJ, int& partnerI,
                   int& partnerJ, int& farI, int& farJ) const;

  // One line per j: "%c/%d/%d " per i (kind p, l or r; region; height).
  void printMap(FILE* out) const;

  // Generation, in the order it runs: runs inside the constructor and ends
  // with build.
  void generate();
  // Letters for every block, drawn anew, and the polygon tree rebuilt; may
  // run again after the cells have changed.
  void build();

 private:
  friend class TerrainTestPeer;

  // The steps of generate.
  // addPlatform, then connect; a platform that cannot be joined is undone
  // (every cell back as it was, earlier ramps included). Returns whether
  // the platform stays.
  bool tryPlatform();
  void addPlatform();
  void labelRegions();
  void labelGroups();
  // Sites for a ramp from region a up or down to region b, in scan order;
  // returns whether a ramp already joins them.
  bool findRampSites(int a, int b, std::vector<RampSite>& out) const;
  // Pairs (a, b), a < b, of regions with at least one ramp site, ordered by
  // a then b; pairs already joined by a ramp only with `includeConnected`.
  void listRegionPairs(bool includeConnected,
                       std::vector<std::pair<int, int>>& out) const;
  void placeRamp(int xi, int xj, int yi, int yj);
  // Adds ramps until the grid is one group; false when no ramp can join it.
  bool connect();

  void makeGrid(std::vector<std::vector<TerrainCell>>& grid) const;
  bool oneGroup() const;
  // Calls site(Y.i, Y.j) for every place beside the plain cell (i, j) where
  // a ramp could run from it to a plain neighbour Y one block higher or
  // lower, with the cell beyond Y in Y's region and the cell behind X in
  // X's region, neither a ramp.
  template <typename Site>
  void forEachRampSite(int i, int j, Site site) const;
  void addSurface(int i, int j);
  // Fills ground_ from the tree's polygons.
  void indexGround();
  // The column (or row) of the grid whose edges, as the surface's corners
  // are placed, hold v: edge(k) <= v < edge(k + 1), k below `cells`.
  bool gridLine(float v, int cells, int& k) const;

  std::vector<std::pair<int, int>> flood_;  // scratch of the labelling
  // Per cell (i * depth + j): the index in tree->polygons of the one polygon
  // that holds every point of the cell, kNoGround when none holds any, or
  // kAskTree. Made for the tree of groundTree_ holding groundPolygons_.
  std::vector<int> ground_;
  const PolygonTree* groundTree_ = nullptr;
  size_t groundPolygons_ = 0;
};

#endif  // KAVRA_WORLD_TERRAIN_TERRAIN_H_
