/*
 * Finds the polygons over a point of the x-z plane with a tree that splits its area into four
 * quadrants; height plays no part in the lookup. PolygonTree owns the polygons and its nodes hold
 * plain pointers to them, so one polygon can sit in several leaves. Polygons stay in leaves: a
 * node that splits hands its list down and keeps it empty. A lookup descends by bounds and then
 * asks each polygon in the leaf for the exact answer.
 */
#include "world/geometry/polygon_tree.h"

namespace {

// At this depth a leaf takes any number of polygons; without the limit, more than kMaxLeafPolygons
// of them meeting at one point would split nodes forever.
const int kMaxDepth = 14;
const size_t kMaxLeafPolygons = 8;

bool within(float v, float lo, float hi) { return lo <= v && v <= hi; }

}  // namespace

// Edges that touch count as overlapping. The last test catches a cross: this box with x 0 to 10
// and z 4 to 6 and `b` with x 4 to 6 and z 0 to 10 have no corner inside each other, yet b's x
// range lies in this one's and this z range in b's.
bool Bounds::overlaps(const Bounds& b) const {
  if (containsBounds(b) || b.containsBounds(*this)) return true;
  const bool xInB = within(min.x, b.min.x, b.max.x) || within(max.x, b.min.x, b.max.x);
  const bool bZInThis = within(b.min.z, min.z, max.z) || within(b.max.z, min.z, max.z);
  if (xInB && bZInThis) return true;
  const bool bXInThis = within(b.min.x, min.x, max.x) || within(b.max.x, min.x, max.x);
  if (!bXInThis) return false;
  return within(min.z, b.min.z, b.max.z) || within(max.z, b.min.z, b.max.z);
}

Polygon::Polygon(const std::vector<Vector3>& corners) : vertices(corners) {
  if (vertices.size() >= 3) {
    const Vector3& c0 = vertices[0];
    Vector3 n = crossVectors(subtractVectors(vertices[1], c0),
                             subtractVectors(vertices[2], c0));
    n.normalize();
    // d is chosen so that normal . p + d is 0 at the first corner.
    plane.set(n, -(n.x * c0.x + n.y * c0.y + n.z * c0.z));
  }
  if (vertices.empty()) return;
  bounds.min.x = bounds.max.x = vertices[0].x;
  bounds.min.z = bounds.max.z = vertices[0].z;
  for (const Vector3& v : vertices) {
    if (v.x < bounds.min.x) bounds.min.x = v.x;
    if (v.x > bounds.max.x) bounds.max.x = v.x;
    if (v.z < bounds.min.z) bounds.min.z = v.z;
    if (v.z > bounds.max.z) bounds.max.z = v.z;
  }
}

bool Polygon::contains(float x, float z) const {
  bool inside = false;
  const size_t n = vertices.size();
  if (n == 0) return false;
  size_t j = n - 1;
  for (size_t i = 0; i < n; j = i++) {
    const Vector3& a = vertices[i];
    const Vector3& b = vertices[j];
    // Counts the edges crossed by a ray toward +x. Each edge includes its lower z end and excludes
    // its upper one, so a corner shared by two edges is not counted twice, and an edge of constant
    // z never reaches the division below. For a square from 0 to 2, the point (1, 1) crosses just
    // the edge at x = 2 and is inside.
    if ((z >= a.z && z < b.z) || (z >= b.z && z < a.z)) {
      const double crossing = static_cast<double>(a.x) +
                              (static_cast<double>(z) - a.z) *
                                  (static_cast<double>(b.x) - a.x) /
                                  (static_cast<double>(b.z) - a.z);
      if (x < crossing) inside = !inside;
    }
  }
  return inside;
}

void Polygon::print(FILE* out) const {
  fprintf(out, "Polygon:\n");
  fprintf(out, "\tvertices: ");
  for (const Vector3& v : vertices) fprintf(out, "(%f,%f,%f) ", v.x, v.y, v.z);
  fprintf(out, "\n");
  fprintf(out, "\tplane: normal=(%f,%f,%f),d=%f\n", plane.normal.x,
          plane.normal.y, plane.normal.z, plane.d);
  fprintf(out, "\tbounds: xmin=%f,xmax=%f,zmin=%f,zmax=%f\n", bounds.min.x,
          bounds.max.x, bounds.min.z, bounds.max.z);
}

PolygonTreeNode::PolygonTreeNode(int depth, const Bounds& bounds)
    : depth(depth), bounds(bounds) {}

void PolygonTreeNode::insert(Polygon* polygon) {
  if (depth >= kMaxDepth || (polygons.size() < kMaxLeafPolygons && isLeaf())) {
    polygons.push_back(polygon);
    return;
  }
  if (isLeaf()) {
    const Vector3& lo = bounds.min;
    const Vector3& hi = bounds.max;
    const float mx = lo.x + (hi.x - lo.x) / 2;
    const float mz = lo.z + (hi.z - lo.z) / 2;
    const Bounds quadrants[4] = {
        Bounds(Vector3(lo.x, 0, lo.z), Vector3(mx, 0, mz)),
        Bounds(Vector3(lo.x, 0, mz), Vector3(mx, 0, hi.z)),
        Bounds(Vector3(mx, 0, mz), Vector3(hi.x, 0, hi.z)),
        Bounds(Vector3(mx, 0, lo.z), Vector3(hi.x, 0, mz)),
    };
    for (int c = 0; c < 4; c++) {
      children[c].reset(new PolygonTreeNode(depth + 1, quadrants[c]));
    }
  }
  // When a full leaf has just split, this list holds its 8 polygons and the new one; in a node
  // split earlier it holds the new one alone. Either way the loop hands everything down.
  polygons.push_back(polygon);
  for (Polygon* q : polygons) {
    for (auto& child : children) {
      if (child->bounds.overlaps(q->bounds)) child->insert(q);
    }
  }
  polygons.clear();
}

// Matches are appended; what `out` already holds is kept.
void PolygonTreeNode::search(float x, float z, std::vector<Polygon*>& out) const {
  for (Polygon* p : polygons) {
    if (p->contains(x, z)) out.push_back(p);
  }
  if (isLeaf()) return;
  for (const auto& child : children) {
    if (child->bounds.contains(x, z)) child->search(x, z, out);
  }
}

const Polygon* PolygonTreeNode::first(float x, float z) const {
  for (const Polygon* p : polygons) {
    if (p->contains(x, z)) return p;
  }
  if (isLeaf()) return nullptr;
  for (const auto& child : children) {
    if (!child->bounds.contains(x, z)) continue;
    // A quadrant without a match does not end the search; the next one that contains the point is
    // tried.
    if (const Polygon* p = child->first(x, z)) return p;
  }
  return nullptr;
}

void PolygonTreeNode::print(FILE* out) const {
  fprintf(out,
          "Polygons in node at depth=%d, bounds: xmin=%f,xmax=%f,zmin=%f,zmax=%f\n",
          depth, bounds.min.x, bounds.max.x, bounds.min.z, bounds.max.z);
  for (const Polygon* p : polygons) p->print(out);
  if (isLeaf()) return;
  for (const auto& child : children) child->print(out);
}

PolygonTree::PolygonTree(const Bounds& bounds) : bounds(bounds) {}

bool PolygonTree::insert(std::unique_ptr<Polygon>& polygon) {
  // On false the caller still owns the polygon. One reaching beyond the tree's bounds is refused,
  // since the quadrants cover nothing out there.
  if (polygon == nullptr || !bounds.containsBounds(polygon->bounds)) return false;
  if (root == nullptr) root.reset(new PolygonTreeNode(0, bounds));
  // The nodes take the raw pointer before the move empties `polygon`; the object itself stays at
  // the same address.
  root->insert(polygon.get());
  polygons.push_back(std::move(polygon));
  return true;
}

void PolygonTree::search(float x, float z, std::vector<Polygon*>& out) const {
  if (root != nullptr) root->search(x, z, out);
}

const Polygon* PolygonTree::first(float x, float z) const {
  return root == nullptr ? nullptr : root->first(x, z);
}

void PolygonTree::print(FILE* out) const {
  fprintf(out, "Polygons in tree:\n");
  if (root != nullptr) root->print(out);
}
