#include "common/RDtree.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "common/tests/rdtree_test_peer.h"
#include "gtest/gtest.h"

// Nothrow allocations can be made to fail from inside a death test, to show
// the tree's allocation checks. Everything else allocates as usual.
static int g_failNothrowAfter = -1;  // negative: never fail

static bool nothrowShouldFail() {
  if (g_failNothrowAfter < 0) return false;
  if (g_failNothrowAfter == 0) return true;
  g_failNothrowAfter--;
  return false;
}

// Every allocation is counted, to show which paths allocate.
static long g_allocations = 0;

void* operator new(std::size_t n) {
  g_allocations++;
  void* p = malloc(n == 0 ? 1 : n);
  if (p == nullptr) abort();
  return p;
}

// Plain malloc and free beneath: the warning does not know they pair with
// the replacements above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (nothrowShouldFail()) return nullptr;
  return ::operator new(n);
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  if (nothrowShouldFail()) return nullptr;
  return ::operator new[](n);
}

namespace {

// Patterns are heap floats; distance is |x - y|.
int g_distanceCalls = 0;
int g_deletes = 0;
std::vector<float> g_deleted;

float absDistance(void* a, void* b) {
  g_distanceCalls++;
  return fabsf(*static_cast<float*>(a) - *static_cast<float*>(b));
}

void deleteFloat(void* p) {
  g_deletes++;
  g_deleted.push_back(*static_cast<float*>(p));
  delete static_cast<float*>(p);
}

void* pat(float v) { return new float(v); }

void* client(intptr_t i) { return reinterpret_cast<void*>(i); }

float valueOf(const RDtree::RDnode* n) { return *static_cast<float*>(n->pattern); }

// The tree's shape as text: value(distance)[children...].
std::string shape(const RDtree::RDnode* n) {
  if (n == NULL) return "-";
  char buf[64];
  snprintf(buf, sizeof buf, "%g(%g)", valueOf(n), n->distance);
  std::string s = buf;
  if (n->firstChild != NULL) {
    s += "[";
    for (const RDtree::RDnode* c = n->firstChild; c != NULL; c = c->nextSibling) {
      if (c != n->firstChild) s += " ";
      s += shape(c);
    }
    s += "]";
  }
  return s;
}

// Checks the doubly linked child lists everywhere below n.
void expectLinksConsistent(const RDtree::RDnode* n) {
  const RDtree::RDnode* prev = NULL;
  for (const RDtree::RDnode* c = n->firstChild; c != NULL; c = c->nextSibling) {
    EXPECT_EQ(c->prevSibling, prev);
    expectLinksConsistent(c);
    prev = c;
  }
  EXPECT_EQ(n->lastChild, prev);
}

void collectValues(const RDtree::RDnode* n, std::vector<float>* out) {
  for (; n != NULL; n = n->nextSibling) {
    out->push_back(valueOf(n));
    collectValues(n->firstChild, out);
  }
}

struct Result {
  float value;
  float distance;
  intptr_t client;
};

// Takes the result list apart, checking the fields the caller may rely on.
std::vector<Result> take(RDtree::RDsearch* list) {
  std::vector<Result> out;
  while (list != NULL) {
    EXPECT_NE(list->node, nullptr);
    EXPECT_EQ(list->bound, 0.0f);
    EXPECT_EQ(list->state, 0);
    EXPECT_EQ(list->children, nullptr);
    EXPECT_EQ(list->nextSibling, nullptr);
    EXPECT_EQ(list->prevSibling, nullptr);
    out.push_back(Result{valueOf(list->node), list->distance,
                         reinterpret_cast<intptr_t>(list->node->client)});
    RDtree::RDsearch* next = list->next;
    delete list;
    list = next;
  }
  return out;
}

class RDtreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_distanceCalls = 0;
    g_deletes = 0;
    g_deleted.clear();
  }

  // Inserts each value with its position as client.
  static void fill(RDtree* t, const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); i++) {
      t->insert(pat(values[i]), client(static_cast<intptr_t>(i)));
    }
  }

  int callsOf(RDtree* t, float q, int maxFind, int maxSearch,
              std::vector<Result>* results) {
    float query = q;
    int before = g_distanceCalls;
    RDtree::RDsearch* r = t->search(&query, maxFind, maxSearch);
    int calls = g_distanceCalls - before;
    *results = take(r);
    return calls;
  }
};

TEST_F(RDtreeTest, ConstructionDefaults) {
  RDtree a(absDistance, deleteFloat);
  EXPECT_EQ(a.radius, 100.0f);
  EXPECT_EQ(a.radius, RDtree::DEFAULT_RADIUS);
  EXPECT_EQ(a.root, nullptr);
  EXPECT_EQ(a.srchStkSize, 32);
  RDtree b(2.5f, absDistance, NULL);
  EXPECT_EQ(b.radius, 2.5f);
  EXPECT_EQ(b.deleteFunc, nullptr);
  EXPECT_EQ(RDtree::EMPTY, reinterpret_cast<RDtree::RDsearch*>(~uintptr_t(0)));
}

// Placement: descent into the first child whose reach covers the pattern,
// and re-homing of earlier siblings that fall within the new node's reach.
struct ShapeCase {
  const char* name;
  float radius;
  std::vector<float> values;
  const char* shape;
};

class RDtreeShapeTest : public RDtreeTest,
                        public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RDtreeShapeTest, InsertBuildsExpectedShape) {
  const ShapeCase& c = GetParam();
  RDtree t(c.radius, absDistance, deleteFloat);
  fill(&t, c.values);
  EXPECT_EQ(shape(t.root), c.shape);
  expectLinksConsistent(t.root);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RDtreeShapeTest,
    ::testing::Values(
        // 5 does not descend into 1 (4 > 1 x 1), then takes 1 below it.
        ShapeCase{"Rehome", 1.0f, {0, 1, 5}, "0(0)[5(5)[1(4)]]"},
        // Equality of reach and distance descends.
        ShapeCase{"EqualityDescends", 1.0f, {0, 2, 4}, "0(0)[2(2)[4(2)]]"},
        // The first qualifying child wins even when a later one is nearer.
        ShapeCase{"FirstChildWins", 1.5f, {0, 10, -10, -1},
                  "0(0)[10(10)[-1(11)] -10(10)]"},
        ShapeCase{"EqualToRoot", 100.0f, {3, 3}, "3(0)[3(0)]"},
        // Radius 0: only equal patterns descend, so all become root children.
        ShapeCase{"NoReach", 0.0f, {0, 1, 2}, "0(0)[1(1) 2(2)]"},
        // A re-homed sibling takes its subtree along and is placed again.
        ShapeCase{"RehomeSubtree", 1.0f, {0, 1, 1.5f, 6},
                  "0(0)[6(6)[1(5)[1.5(0.5)]]]"},
        // Siblings out of the new node's reach stay where they are.
        ShapeCase{"RehomeSkipsFarSiblings", 1.0f, {0, 1, -1, 5},
                  "0(0)[-1(1) 5(5)[1(4)]]"}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(RDtreeTest, EmptyTreeAndZeroCapFindNothing) {
  RDtree t(absDistance, deleteFloat);
  float q = 1;
  EXPECT_EQ(t.search(&q, 1, -1), nullptr);
  fill(&t, {1, 2, 3});
  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 1, 1, 0, &r), 0);
  EXPECT_TRUE(r.empty());
}

TEST_F(RDtreeTest, CapOfOneEvaluatesOnlyTheRoot) {
  RDtree t(0.0f, absDistance, deleteFloat);
  fill(&t, {10, 0, 20});
  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 19, 5, 1, &r), 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].value, 10);
  EXPECT_EQ(r[0].distance, 9);
}

TEST_F(RDtreeTest, CapOfTwoStopsAfterTheFirstChild) {
  // 100 -> [0, 20]: 20 is nearest to 19 but is the second child.
  RDtree t(0.1f, absDistance, deleteFloat);
  fill(&t, {100, 0, 20});
  ASSERT_EQ(shape(t.root), "100(0)[0(100) 20(80)]");
  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 19, 1, 2, &r), 2);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].value, 0);
  EXPECT_EQ(r[0].client, 1);
  callsOf(&t, 19, 1, -1, &r);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].value, 20);
  EXPECT_EQ(r[0].distance, 1);
}

TEST_F(RDtreeTest, ZeroBoundFollowsThatChildBeforeItsSiblings) {
  // The query may lie anywhere within 0's reach, so 0's subtree is taken up
  // before 20 is evaluated.
  RDtree t(0.1f, absDistance, deleteFloat);
  fill(&t, {100, 0, 20, 5});
  ASSERT_EQ(shape(t.root), "100(0)[0(100)[5(5)] 20(80)]");
  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 10, 3, 3, &r), 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].value, 100);
  EXPECT_EQ(r[1].value, 0);
  EXPECT_EQ(r[2].value, 5);
}

TEST_F(RDtreeTest, TieKeepsThePatternEvaluatedFirst) {
  // 0 and 20 are both at 10 from the query; the earlier child wins.
  for (int order = 0; order < 2; order++) {
    RDtree t(0.1f, absDistance, deleteFloat);
    fill(&t, order == 0 ? std::vector<float>{100, 0, 20}
                        : std::vector<float>{100, 20, 0});
    std::vector<Result> r;
    callsOf(&t, 10, 1, -1, &r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].value, order == 0 ? 0 : 20);
    EXPECT_EQ(r[0].client, 1);
    EXPECT_EQ(r[0].distance, 10);
  }
}

TEST_F(RDtreeTest, MoreWantedThanStoredReturnsAllFarthestFirst) {
  RDtree t(absDistance, deleteFloat);
  fill(&t, {3, 10});
  std::vector<Result> r;
  callsOf(&t, 4, 3, -1, &r);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].value, 10);
  EXPECT_EQ(r[0].distance, 6);
  EXPECT_EQ(r[1].value, 3);
  EXPECT_EQ(r[1].distance, 1);
}

TEST_F(RDtreeTest, NothingWantedStillWalksEveryNodeOnce) {
  RDtree t(1.0f, absDistance, deleteFloat);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-100, 100);
  std::vector<float> v;
  for (int i = 0; i < 300; i++) v.push_back(u(rng));
  fill(&t, v);
  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 5, 0, -1, &r), 300);
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(callsOf(&t, 5, -3, 17, &r), 17);
  EXPECT_TRUE(r.empty());
}

TEST_F(RDtreeTest, EvaluationCapBoundsDistanceCalls) {
  RDtree t(1.0f, absDistance, deleteFloat);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(0, 1000);
  std::vector<float> v;
  for (int i = 0; i < 200; i++) v.push_back(u(rng));
  fill(&t, v);
  for (int cap : {1, 2, 3, 10, 50, 199, 200, 500}) {
    std::vector<Result> r;
    int calls = callsOf(&t, 500, 1000, cap, &r);
    EXPECT_EQ(calls, std::min(cap, 200)) << cap;
    EXPECT_EQ(r.size(), static_cast<size_t>(std::min(cap, 200))) << cap;
    for (size_t i = 1; i < r.size(); i++) EXPECT_GE(r[i - 1].distance, r[i].distance);
  }
}

// With a metric the bounds are sound, so the walk finds the true k nearest.
class RDtreeMetricTest : public RDtreeTest,
                         public ::testing::WithParamInterface<float> {};

TEST_P(RDtreeMetricTest, KNearestMatchBruteForceThroughInsertAndRemove) {
  RDtree t(GetParam(), absDistance, deleteFloat);
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> u(-1000, 1000);
  std::vector<float> v;
  for (int i = 0; i < 400; i++) v.push_back(u(rng));
  fill(&t, v);
  for (int i = 0; i < 400; i += 3) {
    float p = v[i];
    t.remove(&p);
  }
  ASSERT_NE(t.root, nullptr);
  expectLinksConsistent(t.root);
  std::vector<float> stored;
  collectValues(t.root, &stored);
  EXPECT_EQ(stored.size() + static_cast<size_t>(g_deletes), v.size());
  EXPECT_EQ(g_deletes, 134);  // every removed pattern was found

  for (int k : {1, 3, 8}) {
    for (int q = 0; q < 40; q++) {
      float query = u(rng);
      std::vector<float> want;
      for (float s : stored) want.push_back(fabsf(s - query));
      std::sort(want.begin(), want.end());
      want.resize(k);
      std::reverse(want.begin(), want.end());  // farthest first
      std::vector<Result> r;
      callsOf(&t, query, k, -1, &r);
      ASSERT_EQ(r.size(), static_cast<size_t>(k));
      for (int i = 0; i < k; i++) EXPECT_EQ(r[i].distance, want[i]) << k << " " << query;
      for (const Result& x : r) EXPECT_EQ(fabsf(x.value - query), x.distance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, RDtreeMetricTest, ::testing::Values(0.5f, 1.0f, 2.0f, 100.0f));

TEST_F(RDtreeTest, RemovingPatternEqualToRootRemovesTheRoot) {
  RDtree t(absDistance, deleteFloat);
  void* first = pat(3);
  void* second = pat(3);
  t.insert(first, client(1));
  t.insert(second, client(2));
  ASSERT_EQ(shape(t.root), "3(0)[3(0)]");
  float q = 3;
  t.remove(&q);
  ASSERT_NE(t.root, nullptr);
  EXPECT_EQ(t.root->pattern, second);
  EXPECT_EQ(t.root->client, client(2));
  EXPECT_EQ(t.root->distance, 0.0f);
  EXPECT_EQ(t.root->firstChild, nullptr);
  EXPECT_EQ(g_deletes, 1);
  t.remove(&q);
  EXPECT_EQ(t.root, nullptr);
  EXPECT_EQ(g_deletes, 2);
  t.remove(&q);  // empty tree: nothing happens
  EXPECT_EQ(g_deletes, 2);
}

TEST_F(RDtreeTest, RemovingUnknownPatternChangesNothing) {
  RDtree t(1.0f, absDistance, deleteFloat);
  fill(&t, {0, 1, 5, 7, -3});
  std::string before = shape(t.root);
  for (float q : {2.0f, 100.0f, -0.5f}) t.remove(&q);
  EXPECT_EQ(shape(t.root), before);
  EXPECT_EQ(g_deletes, 0);
}

TEST_F(RDtreeTest, RemovingInnerNodeReplacesItsDescendants) {
  RDtree t(1.0f, absDistance, deleteFloat);
  fill(&t, {0, 1, 5});  // 0 -> 5 -> 1
  float q = 5;
  t.remove(&q);
  EXPECT_EQ(shape(t.root), "0(0)[1(1)]");
  ASSERT_EQ(g_deleted.size(), 1u);
  EXPECT_EQ(g_deleted[0], 5);
  EXPECT_EQ(t.root->firstChild->client, client(1));
}

TEST_F(RDtreeTest, RemoveFollowsASingleDescent) {
  // 11 descends through 10 and 12 and meets no equal pattern on the way.
  RDtree t(1.0f, absDistance, deleteFloat);
  fill(&t, {0, 10, 12});
  ASSERT_EQ(shape(t.root), "0(0)[10(10)[12(2)]]");
  float q = 11;  // descends into 10, no child of 10 matches: nothing removed
  t.remove(&q);
  EXPECT_EQ(g_deletes, 0);
  q = 12;
  t.remove(&q);
  EXPECT_EQ(shape(t.root), "0(0)[10(10)]");
}

TEST_F(RDtreeTest, DeepWalkEnlargesTheStackForLaterSearches) {
  // 0, 1000, 1001, ... 1040 forms a chain: each new value lies within the
  // reach of every node below the root and descends to the end.
  RDtree t(absDistance, deleteFloat);
  std::vector<float> v = {0};
  for (int i = 0; i <= 40; i++) v.push_back(static_cast<float>(1000 + i));
  fill(&t, v);
  int depth = 0;
  for (RDtree::RDnode* n = t.root; n != NULL; n = n->firstChild) {
    EXPECT_EQ(n->nextSibling, nullptr);
    depth++;
  }
  ASSERT_EQ(depth, 42);

  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 0, 1, -1, &r), 2);  // the root's match prunes the rest
  EXPECT_EQ(t.srchStkSize, 32);
  callsOf(&t, 1040, 1, -1, &r);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].value, 1040);
  EXPECT_EQ(r[0].client, 41);
  EXPECT_EQ(t.srchStkSize, 64);
  callsOf(&t, 1039.5f, 2, -1, &r);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(t.srchStkSize, 64);
}

TEST_F(RDtreeTest, WideNodeTakesASecondWorkBlock) {
  RDtree t(0.0f, absDistance, deleteFloat);
  std::vector<float> v;
  for (int i = 0; i <= 200; i++) v.push_back(static_cast<float>(i));
  fill(&t, v);
  std::vector<Result> r;
  EXPECT_EQ(callsOf(&t, 150.2f, 2, -1, &r), 201);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].value, 151);
  EXPECT_EQ(r[1].value, 150);
  EXPECT_EQ(RDtreeTestPeer::searchWorkBlocks(t), 2);
  // Storage is kept: a smaller search needs no new block.
  callsOf(&t, 3, 1, -1, &r);
  EXPECT_EQ(RDtreeTestPeer::searchWorkBlocks(t), 2);
}

TEST_F(RDtreeTest, DeletingTheTreeFreesEachPatternOnce) {
  int stored = 0;
  {
    RDtree t(1.0f, absDistance, deleteFloat);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 50);
    for (int i = 0; i < 100; i++) t.insert(pat(u(rng)), &stored);
  }
  EXPECT_EQ(g_deletes, 100);
  EXPECT_EQ(stored, 0);  // clients untouched
}

TEST_F(RDtreeTest, NullDeleteFunctionLeavesPatternsToTheOwner) {
  std::vector<float> owned = {4, 8, 15, 16, 23, 42};
  {
    RDtree t(absDistance, NULL);
    for (float& f : owned) t.insert(&f, NULL);
    float q = 15;
    t.remove(&q);
  }
  EXPECT_EQ(g_deletes, 0);
  EXPECT_EQ(owned[2], 15);  // the owner's storage is intact
}

TEST_F(RDtreeTest, RepeatedSearchesDoNotAllocate) {
  RDtree t(absDistance, deleteFloat);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(0, 100);
  std::vector<float> v;
  for (int i = 0; i < 500; i++) v.push_back(u(rng));
  fill(&t, v);
  float q = 0;
  for (int i = 0; i < 50; i++) {  // the first searches set up the storage
    q = u(rng);
    delete t.search(&q, 1, -1);
  }
  const int blocks = RDtreeTestPeer::searchWorkBlocks(t);
  const int stack = t.srchStkSize;
  long before = g_allocations;
  float checksum = 0;
  for (int i = 0; i < 1000; i++) {
    q = u(rng);
    RDtree::RDsearch* r = t.search(&q, 1, -1);
    ASSERT_NE(r, nullptr);
    checksum += r->distance;
    delete r;
  }
  EXPECT_EQ(g_allocations - before, 0);
  EXPECT_LT(checksum / 1000, 1.0f);  // the results are near neighbours
  EXPECT_EQ(RDtreeTestPeer::searchWorkBlocks(t), blocks);
  EXPECT_EQ(t.srchStkSize, stack);
}

// Allocation checks, each with the text the process reports.
TEST(RDtreeDeathTest, FailedAllocationsEndTheProcess) {
  // A fresh process per case, so no recycled entry hides an allocation.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        RDtree t(absDistance, NULL);
        static float f = 1;
        g_failNothrowAfter = 0;
        t.insert(&f, NULL);
      },
      "Assertion `node != __null' failed\\.");
  EXPECT_DEATH(
      {
        RDtree t(absDistance, NULL);
        static float f = 1;
        t.insert(&f, NULL);
        g_failNothrowAfter = 0;
        t.search(&f, 1, -1);
      },
      "Assertion `srchCtl.srchStk != __null' failed\\.");
  EXPECT_DEATH(
      {
        RDtree t(absDistance, NULL);
        static float f = 1;
        t.insert(&f, NULL);
        g_failNothrowAfter = 1;
        t.search(&f, 1, -1);
      },
      "Assertion `srchCtl.srchWork\\[0\\] != __null' failed\\.");
  EXPECT_DEATH(
      {
        RDtree t(absDistance, NULL);
        static float f = 1;
        t.insert(&f, NULL);
        g_failNothrowAfter = 2;
        t.search(&f, 1, -1);
      },
      "Assertion `sw2 != __null' failed\\.");
  EXPECT_DEATH(
      {
        RDtree t(0.0f, absDistance, NULL);
        static float f[200];
        for (int i = 0; i < 200; i++) {
          f[i] = static_cast<float>(i);
          t.insert(&f[i], NULL);
        }
        g_failNothrowAfter = 2;  // stack, first block, then the second block
        t.search(&f[3], 1, -1);
      },
      "Assertion `srchCtl->srchWork\\[srchCtl->srchWorkIdx\\] != __null' failed\\.");
  EXPECT_DEATH(
      {
        RDtree t(absDistance, NULL);
        static float f[42];
        f[0] = 0;
        for (int i = 1; i < 42; i++) f[i] = static_cast<float>(999 + i);
        for (int i = 0; i < 42; i++) t.insert(&f[i], NULL);
        g_failNothrowAfter = 2;  // stack, first block, then the larger stack
        t.search(&f[41], 1, -1);
      },
      "Assertion `srchCtl->srchStk != __null' failed\\.");
}

}  // namespace
