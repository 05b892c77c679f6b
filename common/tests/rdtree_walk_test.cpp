// The tree's search against a plain, step-by-step form of its walk: the same
// nodes must be evaluated in the same order and the same entries returned,
// for metric and non-metric distances, with and without evaluation caps.
#include "common/RDtree.h"

#include <math.h>
#include <stdint.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

typedef RDtree::RDnode Node;

// Every distance call is recorded as the tree pattern it measured.
std::vector<const void*> g_calls;
// Selects the distance for the whole case. It has to be set before the first insert and stay put,
// because the tree measures with it while placing patterns as well as while searching.
bool g_squared = false;

float distanceOf(void* a, void* b) {
  g_calls.push_back(a);
  const float d = *static_cast<float*>(a) - *static_cast<float*>(b);
  // Squaring breaks the triangle inequality (0 to 2 gives 4, but 0 to 1 to 2 gives 1 + 1), so
  // bounds may prune true neighbours. The comparison still holds, since both walks prune alike.
  return g_squared ? d * d : fabsf(d);
}

void deleteFloat(void* p) { delete static_cast<float*>(p); }

// The walk written out step by step: every level from the top down to 0 on
// each pass, bounds given to every level below, a fresh entry per child.
class PlainWalk {
 public:
  // State runs from 0 (not measured) through 1 (measured) and 2 (children expanded) to 3 (finished
  // or pruned). The bound is the least distance still expected below the node.
  struct Entry {
    Node* node = nullptr;
    float distance = 0;
    Entry* next = nullptr;
    float bound = 0;
    int state = 0;
    Entry* children = nullptr;
    Entry* nextSibling = nullptr;
    Entry* prevSibling = nullptr;
  };

  PlainWalk(const RDtree& tree, float query, int maxFind, int maxSearch)
      : tree_(tree), query_(query), maxFind_(maxFind), maxSearch_(maxSearch) {
    run();
  }

  // Result entries, farthest first.
  std::vector<Entry*> results() const {
    std::vector<Entry*> out;
    for (Entry* e = results_; e != nullptr; e = e->next) out.push_back(e);
    return out;
  }

 private:
  // One node on the current path, with its child of lowest bound and the runner-up. The best child
  // of one level is the entry of the level above it.
  struct Level {
    Entry* entry;
    Entry* best;
    Entry* second;
  };

  // Marks a runner-up as unknown because the scan stopped early, whereas null means that no other
  // child is left.
  Entry* empty() { return &emptyMark_; }

  Entry* make(Node* node) {
    // A deque keeps earlier elements in place when it grows at the end, so the entry pointers held
    // elsewhere stay valid.
    entries_.emplace_back();
    entries_.back().node = node;
    return &entries_.back();
  }

  // Keeps at most maxFind_ entries, farthest first. With a limit of 2 and distances 9, 4 held, a 6
  // gives 9, 6, 4 and the head is dropped, leaving 6, 4. When the list is full, a tie with the
  // head is refused, so the earlier one stays.
  void record(Entry* x) {
    Entry* first = results_;
    if (first == nullptr || x->distance >= first->distance) {
      if (found_ < maxFind_) {
        x->next = first;
        results_ = x;
        found_++;
      }
    } else {
      Entry* p = first;
      while (p->next != nullptr && !(p->next->distance <= x->distance)) p = p->next;
      x->next = p->next;
      p->next = x;
      if (found_ < maxFind_) {
        found_++;
      } else {
        results_ = first->next;
      }
    }
  }

  void evaluate(Entry* e) {
    e->distance = tree_.distanceFunc(e->node->pattern, &query_);
    e->state = 1;
    record(e);
  }

  void run() {
    if (maxSearch_ == 0 || tree_.root == nullptr) return;
    std::vector<Level> stack(32);
    int idx = 0;
    stack[0] = Level{make(tree_.root), nullptr, nullptr};
    evaluate(stack[0].entry);
    int count = 1;
    if (maxSearch_ == 1) return;
    while (idx >= 0) {
      const int top = idx;
      for (int j = top; j >= 0; j--) {
        Level& t = stack[j];
        Entry* e = t.entry;
        bool scan;
        if (e->state == 1) {
          Entry* prev = nullptr;
          for (Node* c = e->node->firstChild; c != nullptr; c = c->nextSibling) {
            Entry* ce = make(c);
            ce->prevSibling = prev;
            (prev != nullptr ? prev->nextSibling : e->children) = ce;
            prev = ce;
          }
          t.best = t.second = nullptr;
          e->state = 2;
          scan = true;
        } else {
          // An expanded node is scanned again only if its choice may have changed: the best child
          // is gone, its bound rose above 0 while siblings were left unscanned, or the runner-up
          // is now lower.
          scan = t.best == nullptr ||
                 (t.best->bound > 0 && t.second == empty()) ||
                 (t.second != nullptr && t.second != empty() &&
                  t.second->bound < t.best->bound);
        }
        if (scan) {
          Entry* best = nullptr;
          Entry* second = nullptr;
          for (Entry* c = e->children; c != nullptr;) {
            // Bounds are never below 0, so no later sibling can beat this one. The rest stay
            // unmeasured until its bound rises.
            if (best != nullptr && best->bound == 0) {
              second = c->nextSibling != nullptr ? empty() : nullptr;
              break;
            }
            Entry* next = c->nextSibling;
            if (c->state == 0) {
              evaluate(c);
              count++;
              // A child's reach is its distance to its parent times the radius. For distance 100
              // and radius 0.1 the reach is 10, so a query 19 away gets bound 9 and one 5 away
              // gets 0.
              const float b = c->distance - c->node->distance * tree_.radius;
              c->bound = b < 0 ? 0 : b;
              if (maxSearch_ >= 0 && count >= maxSearch_) return;
            }
            // With maxFind_ at 0 this stays false, so nothing is pruned by bound and the walk
            // covers the whole tree unless capped.
            const bool full = maxFind_ > 0 && found_ == maxFind_;
            if (c->state == 3 || (full && c->bound >= results_->distance)) {
              c->state = 3;
              (c->prevSibling != nullptr ? c->prevSibling->nextSibling
                                         : e->children) = c->nextSibling;
              if (c->nextSibling != nullptr) c->nextSibling->prevSibling = c->prevSibling;
            } else if (best == nullptr) {
              best = c;
              second = nullptr;
            } else if (c->bound < best->bound) {
              second = best;
              best = c;
            } else if (second == nullptr || c->bound < second->bound) {
              second = c;
            }
            c = next;
          }
          // A new best child makes the levels above j stale, so the path is cut back to here
          // before the next push.
          if (best != t.best) idx = j;
          t.best = best;
          t.second = second;
        }
        if (t.best != nullptr) {
          // Passing the bound down lets each lower level, visited next in this pass, see whether
          // its own best child has fallen behind the runner-up.
          for (int k = j; k >= 0; k--) stack[k].entry->bound = t.best->bound;
        } else {
          e->state = 3;
          idx = j - 1;
          // Clearing the choice forces the parent to rescan, which unlinks this finished entry. At
          // level 0 idx becomes -1 and the walk ends.
          if (j > 0) stack[j - 1].best = nullptr;
        }
      }
      if (idx < 0) break;
      idx++;
      if (idx == static_cast<int>(stack.size())) stack.resize(stack.size() + 32);
      stack[idx] = Level{stack[idx - 1].best, nullptr, nullptr};
    }
  }

  const RDtree& tree_;
  float query_;
  int maxFind_;
  int maxSearch_;
  std::deque<Entry> entries_;
  Entry emptyMark_;
  Entry* results_ = nullptr;
  int found_ = 0;
};

struct WalkCase {
  bool squared;
  float radius;
  int size;
  bool clustered;  // many equal and near-equal patterns
};

class RDtreeWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(RDtreeWalkTest, EvaluatesAndReturnsLikeThePlainWalk) {
  const WalkCase& c = GetParam();
  g_squared = c.squared;
  RDtree tree(c.radius, distanceOf, deleteFloat);
  std::mt19937 rng(97 + c.size);
  std::uniform_real_distribution<float> u(-100, 100);
  std::vector<float> values;
  for (int i = 0; i < c.size; i++) {
    float v = u(rng);
    // Rounds to whole numbers from -13 to 12, so hundreds of patterns share at most 26 values and
    // ties are frequent.
    if (c.clustered) v = floorf(v / 8);
    values.push_back(v);
    tree.insert(new float(v), nullptr);
  }
  for (int i = 0; i < c.size; i += 5) {
    float p = values[i];
    tree.remove(&p);
  }
  ASSERT_NE(tree.root, nullptr);

  for (int q = 0; q < 25; q++) {
    float query = c.clustered ? floorf(u(rng) / 8) : u(rng);
    for (int maxFind : {0, 1, 2, 5}) {
      for (int maxSearch : {-1, 1, 2, 3, 7, 20, 100}) {
        g_calls.clear();
        PlainWalk plain(tree, query, maxFind, maxSearch);
        // Copied because the tree's search logs into the same vector.
        const std::vector<const void*> want = g_calls;
        const std::vector<PlainWalk::Entry*> wantResults = plain.results();

        g_calls.clear();
        RDtree::RDsearch* got = tree.search(&query, maxFind, maxSearch);
        EXPECT_EQ(want, g_calls) << query << " " << maxFind << " " << maxSearch;
        size_t n = 0;
        while (got != nullptr) {
          // Guards the index when the tree returns too many entries; n still counts them for the
          // size check below.
          if (n < wantResults.size()) {
            EXPECT_EQ(wantResults[n]->node, got->node);
            EXPECT_EQ(wantResults[n]->distance, got->distance);
          }
          n++;
          RDtree::RDsearch* next = got->next;
          delete got;
          got = next;
        }
        EXPECT_EQ(wantResults.size(), n) << query << " " << maxFind << " " << maxSearch;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, RDtreeWalkTest,
    ::testing::Values(WalkCase{false, 1.0f, 120, false}, WalkCase{false, 0.5f, 200, false},
                      WalkCase{true, 1.0f, 150, false}, WalkCase{true, 100.0f, 150, false},
                      WalkCase{true, 0.25f, 200, true}, WalkCase{false, 2.0f, 300, true}),
    [](const ::testing::TestParamInfo<WalkCase>& info) {
      const WalkCase& c = info.param;
      // Test names cannot contain a decimal point, so radius 0.5 is written as 50.
      return std::string(c.squared ? "Squared" : "Absolute") + "RadiusPercent" +
             std::to_string(static_cast<int>(c.radius * 100)) + "Size" +
             std::to_string(c.size) + (c.clustered ? "Clustered" : "Spread");
    });

}  // namespace
