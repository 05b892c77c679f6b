// PolygonTree: a quadtree over the ground plane (x and z) that holds the
// walkable surface as planar polygons and finds the polygons that contain a
// point, for height queries.
//
// A node holds at most 8 polygons before it splits into four quadrants, down
// to depth 14, where leaves take any number. A polygon is held by every leaf
// its ground box touches. Bounds tests use x and z only; edges count as
// inside.
#ifndef KAVRA_WORLD_GEOMETRY_POLYGON_TREE_H_
#define KAVRA_WORLD_GEOMETRY_POLYGON_TREE_H_

#include <stdio.h>

#include <memory>
#include <vector>

#include "world/geometry/vector3.h"

struct Bounds {
  Vector3 min;
  Vector3 max;

  Bounds() = default;
  Bounds(const Vector3& lo, const Vector3& hi) : min(lo), max(hi) {}

  // min.x <= x <= max.x and min.z <= z <= max.z.
  bool contains(float x, float z) const {
    return min.x <= x && x <= max.x && min.z <= z && z <= max.z;
  }
  // All four ground corners of b are inside.
  bool containsBounds(const Bounds& b) const {
    return contains(b.min.x, b.min.z) && contains(b.max.x, b.min.z) &&
           contains(b.min.x, b.max.z) && contains(b.max.x, b.max.z);
  }
  // The x ranges and the z ranges both intersect (touching counts).
  bool overlaps(const Bounds& b) const;
};

// normal . p + d = 0 for the points p of the plane.
struct Plane {
  Vector3 normal;
  float d = 0.0f;

  void set(const Vector3& n, float dd) {
    normal = n;
    d = dd;
  }
};

class Polygon {
 public:
  std::vector<Vector3> vertices;
  Plane plane;    // through the first three corners, normalised
  Bounds bounds;  // ground box of the corners (y 0)

  // With fewer than three corners the plane stays zero.
  explicit Polygon(const std::vector<Vector3>& corners);

  // Even-odd test on the corners' x and z. For an axis-aligned rectangle the
  // edges at the smaller x and z are inside, those at the larger x and z not.
  bool contains(float x, float z) const;
  void print(FILE* out = stdout) const;
};

class PolygonTreeNode {
 public:
  int depth;
  std::unique_ptr<PolygonTreeNode> children[4];  // all set or none
  Bounds bounds;
  std::vector<Polygon*> polygons;  // not owned; empty once split

  PolygonTreeNode(int depth, const Bounds& bounds);

  bool isLeaf() const { return children[0] == nullptr; }
  void insert(Polygon* polygon);
  void search(float x, float z, std::vector<Polygon*>& out) const;
  // The first polygon that search would append, or null.
  const Polygon* first(float x, float z) const;
  void print(FILE* out = stdout) const;
};

class PolygonTree {
 public:
  std::unique_ptr<PolygonTreeNode> root;  // null until the first insertion
  Bounds bounds;
  std::vector<std::unique_ptr<Polygon>> polygons;  // in insertion order

  explicit PolygonTree(const Bounds& bounds);

  // Takes the polygon when its ground box lies inside the tree's bounds and
  // returns true; otherwise returns false and leaves it with the caller.
  bool insert(std::unique_ptr<Polygon>& polygon);
  // Appends every polygon that contains the point; `out` is not cleared. A
  // point on a quadrant edge is searched on both sides, so a polygon may be
  // appended twice.
  void search(float x, float z, std::vector<Polygon*>& out) const;
  // The first polygon search would append, or null.
  const Polygon* first(float x, float z) const;
  void print(FILE* out = stdout) const;
};

#endif  // KAVRA_WORLD_GEOMETRY_POLYGON_TREE_H_
