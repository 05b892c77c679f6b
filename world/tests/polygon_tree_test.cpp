// Bounds, polygons and the quadtree that answers height queries.
#include "world/geometry/polygon_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "common/tests/written_by.h"

namespace {

// Tests the geometry types from the bottom up: inclusive box tests, then plane and point tests on
// polygons, then splitting, searching and printing in the tree built from both. The tree tests
// share one pattern: a polygon is made under a unique_ptr, its raw pointer is kept if needed
// later, and a successful insert takes the polygon over. The raw pointer is then the only handle
// for finding the polygon in leaves or search results. Heights play no part in the boxes, as the
// queries take x and z alone.
Bounds box(float x0, float z0, float x1, float z1) {
  return Bounds(Vector3(x0, 0, z0), Vector3(x1, 0, z1));
}

// The corner order matters: it is the one for which the plane test expects the normal (0, 1, 0). A
// cross product over the reversed order would point down.
std::unique_ptr<Polygon> square(float x0, float z0, float x1, float z1, float y = 0) {
  return std::unique_ptr<Polygon>(new Polygon(
      {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}));
}

// The number of leaves below `node` that hold `p`.
int holders(const PolygonTreeNode& node, const Polygon* p) {
  if (node.isLeaf()) {
    return static_cast<int>(std::count(node.polygons.begin(), node.polygons.end(), p));
  }
  // An inner node keeps no polygons of its own, so summing over the leaves misses nothing.
  EXPECT_TRUE(node.polygons.empty());
  int n = 0;
  for (const auto& c : node.children) n += holders(*c, p);
  return n;
}

TEST(Bounds, ContainsIncludesTheEdges) {
  const Bounds b = box(0, 0, 1, 2);
  EXPECT_TRUE(b.contains(0, 0));
  EXPECT_TRUE(b.contains(1, 2));
  EXPECT_FALSE(b.contains(1.0001f, 1));
  EXPECT_FALSE(b.contains(0.5f, -0.0001f));
  EXPECT_TRUE(b.containsBounds(box(0, 0, 1, 1)));
  // Overlapping is not enough to be contained: x runs to 1.5, past the edge at 1.
  EXPECT_FALSE(b.containsBounds(box(0.5f, 0.5f, 1.5f, 1)));
}

TEST(Bounds, OverlapsIsTheInclusiveIntersection) {
  // In the two cross rows neither box has a corner inside the other, so comparing corners alone
  // would miss them. They are the same pair in both orders because the answer must be symmetric.
  struct Case {
    Bounds a, b;
    bool overlaps;
  } cases[] = {
      {box(0, 0, 1, 1), box(1, 0, 2, 1), true},            // touching edge
      {box(0, 0, 1, 1), box(1, 1, 2, 2), true},            // touching corner
      {box(0, 0.4f, 3, 0.6f), box(1, 0, 1.2f, 5), true},   // a cross
      {box(1, 0, 1.2f, 5), box(0, 0.4f, 3, 0.6f), true},   // the other way
      {box(0, 0, 4, 4), box(1, 1, 2, 2), true},            // containment
      {box(0, 0, 1, 1), box(1.01f, 0, 2, 1), false},
      {box(0, 0, 1, 1), box(0, 1.01f, 1, 2), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.overlaps(c.b), c.overlaps);

  // Over many random boxes, the same as intersecting both ranges.
  std::mt19937 gen(7);
  // Small whole numbers make touching edges and zero-width boxes frequent, and floats hold them
  // exactly, so no tolerance is needed.
  std::uniform_int_distribution<int> coord(0, 6);
  for (int n = 0; n < 5000; n++) {
    int v[8];
    for (int& x : v) x = coord(gen);
    const Bounds a = box(std::min(v[0], v[1]), std::min(v[2], v[3]),
                         std::max(v[0], v[1]), std::max(v[2], v[3]));
    const Bounds b = box(std::min(v[4], v[5]), std::min(v[6], v[7]),
                         std::max(v[4], v[5]), std::max(v[6], v[7]));
    // Two closed ranges meet when each starts no later than the other ends: for 0 to 1 and 1 to 2,
    // 0 <= 2 and 1 <= 1 both hold.
    const bool expected = a.min.x <= b.max.x && b.min.x <= a.max.x &&
                          a.min.z <= b.max.z && b.min.z <= a.max.z;
    ASSERT_EQ(a.overlaps(b), expected) << n;
  }
}

TEST(Polygon, PlaneBoundsAndPointTest) {
  const std::unique_ptr<Polygon> p = square(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(p->plane.normal.x, 0);
  EXPECT_FLOAT_EQ(p->plane.normal.y, 1);
  EXPECT_FLOAT_EQ(p->plane.normal.z, 0);
  EXPECT_FLOAT_EQ(p->plane.d, 0);
  EXPECT_EQ(p->bounds.max.x, 1);
  EXPECT_EQ(p->bounds.max.z, 1);
  // Unlike Bounds, a polygon is half open: the low edges at 0 belong to it and the high edges at 1
  // do not. Two squares sharing an edge therefore do not both claim a point on it.
  struct Case {
    float x, z;
    bool inside;
  } cases[] = {
      {0, 0, true},       {0.5f, 0.5f, true}, {0, 0.999f, true},
      {1, 0.5f, false},   {0.5f, 1, false},   {-0.001f, 0.5f, false},
      {0.5f, -0.001f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(p->contains(c.x, c.z), c.inside) << c.x << "," << c.z;

  // A raised plane: y = 2 at every corner gives d = -2.
  const std::unique_ptr<Polygon> raised = square(0, 0, 1, 1, 2);
  EXPECT_FLOAT_EQ(raised->plane.d, -2);
  // A triangle: only the half below the diagonal.
  const Polygon tri({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  EXPECT_TRUE(tri.contains(0.2f, 0.2f));
  // The point (0.8, 0.8) is inside the triangle's box but past the diagonal, as 0.8 + 0.8 > 1, so
  // a box test alone would wrongly accept it.
  EXPECT_FALSE(tri.contains(0.8f, 0.8f));
  // Too few corners: no plane, nothing inside.
  const Polygon degenerate({{0, 0, 0}, {1, 0, 1}});
  EXPECT_EQ(degenerate.plane.normal.y, 0);
  EXPECT_FALSE(degenerate.contains(0.5f, 0.5f));
}

TEST(PolygonTree, NinthPolygonSplitsTheRoot) {
  PolygonTree tree(box(0, 0, 4, 4));
  std::vector<const Polygon*> added;
  // Eight unit squares along the diagonal band, then a ninth.
  const float spots[9][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 3},
                             {1, 3}, {2, 3}, {3, 3}, {1.5f, 1.5f}};
  for (int n = 0; n < 9; n++) {
    std::unique_ptr<Polygon> p = square(spots[n][0], spots[n][1],
                                        spots[n][0] + 1, spots[n][1] + 1);
    // The raw pointer has to be taken before insert, which leaves `p` null.
    added.push_back(p.get());
    ASSERT_TRUE(tree.insert(p));
    EXPECT_EQ(p, nullptr);  // taken
    if (n < 8) {
      EXPECT_TRUE(tree.root->isLeaf());
      EXPECT_EQ(tree.root->polygons.size(), static_cast<size_t>(n + 1));
    }
  }
  ASSERT_FALSE(tree.root->isLeaf());
  EXPECT_TRUE(tree.root->polygons.empty());
  // Children: 0 low x low z, 1 low x high z, 2 high x high z, 3 high x low z.
  EXPECT_EQ(tree.root->children[1]->bounds.min.z, 2);
  EXPECT_EQ(tree.root->children[3]->bounds.min.x, 2);
  // Each polygon sits in every quadrant its box touches (edges included).
  const int expectedHolders[9] = {1, 2, 2, 1, 1, 2, 2, 1, 4};
  // The square at (1, 0) ends on the mid line x = 2, so both low z quadrants hold it. The last one
  // spans 1.5 to 2.5 both ways and lands in all four.
  for (int n = 0; n < 9; n++) EXPECT_EQ(holders(*tree.root, added[n]), expectedHolders[n]) << n;
  // The leaves hold 16 entries between them, yet the tree's own list has each polygon once.
  EXPECT_EQ(tree.polygons.size(), 9u);
}

TEST(PolygonTree, AWholeAreaPolygonReachesEveryLeaf) {
  PolygonTree tree(box(0, 0, 8, 8));
  std::unique_ptr<Polygon> whole = square(0, 0, 8, 8);
  const Polygon* w = whole.get();
  ASSERT_TRUE(tree.insert(whole));
  for (int n = 0; n < 40; n++) {
    // Half-unit squares fill rows 0 to 4 of a unit grid: n = 10 gives x from 2 to 2.5 and z from 1
    // to 1.5.
    std::unique_ptr<Polygon> p = square(n % 8, n / 8 % 8, n % 8 + 0.5f, n / 8 % 8 + 0.5f);
    ASSERT_TRUE(tree.insert(p));
  }
  // Every leaf holds the whole-area polygon.
  std::vector<const PolygonTreeNode*> stack = {tree.root.get()};
  int leaves = 0;
  while (!stack.empty()) {
    const PolygonTreeNode* n = stack.back();
    stack.pop_back();
    if (n->isLeaf()) {
      leaves++;
      EXPECT_EQ(std::count(n->polygons.begin(), n->polygons.end(), w), 1);
      // The limit of eight holds because splitting can separate these squares: a leaf one unit
      // wide touches at most four of them plus the whole-area polygon.
      EXPECT_LE(n->polygons.size(), 8u);
    } else {
      for (const auto& c : n->children) stack.push_back(c.get());
    }
  }
  EXPECT_GT(leaves, 4);
}

TEST(PolygonTree, SearchOnTheMidLineFindsAStraddlingPolygonTwice) {
  PolygonTree tree(box(0, 0, 4, 4));
  std::unique_ptr<Polygon> straddle = square(1, 1, 3, 2);
  const Polygon* s = straddle.get();
  ASSERT_TRUE(tree.insert(straddle));
  // These eight squares near the high z edge bring the total to nine, which forces the split. The
  // straddling polygon covers x from 1 to 3, so it goes to quadrants on both sides of x = 2.
  for (int n = 0; n < 8; n++) {
    std::unique_ptr<Polygon> p = square(0.1f * n, 3.5f, 0.1f * n + 0.05f, 3.6f);
    ASSERT_TRUE(tree.insert(p));
  }
  ASSERT_FALSE(tree.root->isLeaf());
  std::vector<Polygon*> found;
  tree.search(2, 1.5f, found);  // x = mx
  // A point on the mid line belongs to both neighbouring quadrants. The search visits each and
  // does not remove duplicates, so callers must expect repeats.
  EXPECT_EQ(std::count(found.begin(), found.end(), s), 2);
  found.clear();
  tree.search(1.5f, 1.5f, found);
  EXPECT_EQ(found.size(), 1u);
  EXPECT_EQ(tree.first(1.5f, 1.5f), s);
  // This point is inside the tree's bounds but under no polygon.
  EXPECT_EQ(tree.first(3.5f, 0.5f), nullptr);
}

TEST(PolygonTree, RefusesPolygonsOutsideAndFindsNothingOutside) {
  PolygonTree tree(box(0, 0, 1, 1));
  std::vector<Polygon*> found;
  tree.search(0.5f, 0.5f, found);  // empty tree
  EXPECT_TRUE(found.empty());
  // Only part of this square sticks out, x reaching 1.5, and that is enough to be refused.
  std::unique_ptr<Polygon> outside = square(0.5f, 0.5f, 1.5f, 1);
  EXPECT_FALSE(tree.insert(outside));
  ASSERT_NE(outside, nullptr);  // still the caller's
  // The root appears with the first accepted polygon, so a refused insert leaves it null and the
  // search above ran without one.
  EXPECT_EQ(tree.root, nullptr);
  std::unique_ptr<Polygon> inside = square(0, 0, 1, 1);
  ASSERT_TRUE(tree.insert(inside));
  tree.search(2, 0.5f, found);
  EXPECT_TRUE(found.empty());
}

TEST(PolygonTree, IdenticalPolygonsStopSplittingAtTheDepthLimit) {
  // Nine polygons that all share one corner point keep splitting toward it;
  // the leaves at depth 14 take them all.
  PolygonTree tree(box(0, 0, 1, 1));
  for (int n = 0; n < 12; n++) {
    // A cell at depth 14 is 1/16384 wide, about 6.1e-5, still far larger than these squares.
    // Splitting can never separate them, so the depth limit is what ends it.
    std::unique_ptr<Polygon> p = square(0, 0, 1e-6f, 1e-6f);
    ASSERT_TRUE(tree.insert(p));
  }
  // Child 0 covers low x and low z, so following it leads to the shared corner at the origin.
  const PolygonTreeNode* n = tree.root.get();
  while (!n->isLeaf()) n = n->children[0].get();
  EXPECT_EQ(n->depth, 14);
  EXPECT_EQ(n->polygons.size(), 12u);
}

TEST(PolygonTree, Prints) {
  PolygonTree tree(box(0, 0, 1, 1));
  std::unique_ptr<Polygon> p = square(0, 0, 1, 1, 2);
  ASSERT_TRUE(tree.insert(p));
  const std::string text = WrittenBy([&](FILE* out) { tree.print(out); });
  // The match is exact, down to the space after the last vertex.
  EXPECT_EQ(text,
            "Polygons in tree:\n"
            "Polygons in node at depth=0, bounds: xmin=0.000000,xmax=1.000000,"
            "zmin=0.000000,zmax=1.000000\n"
            "Polygon:\n"
            "\tvertices: (0.000000,2.000000,0.000000) (0.000000,2.000000,1.000000) "
            "(1.000000,2.000000,1.000000) (1.000000,2.000000,0.000000) \n"
            "\tplane: normal=(0.000000,1.000000,0.000000),d=-2.000000\n"
            "\tbounds: xmin=0.000000,xmax=1.000000,zmin=0.000000,zmax=1.000000\n");
}

}  // namespace
