// The network's storage structures, each held against a plain form of the
// same thing: the tree of worst-mediator candidates against a walk, the
// slot list of the mediators against the order they were added in, and
// the identifier index against a standard map.
#include <gtest/gtest.h>
#include <stdint.h>

#include <unordered_map>
#include <vector>

#include "network/min_tree.h"
#include "network/neuron_index.h"
#include "network/slot_list.h"

namespace {

// The answers of MinTree, found by walking every position.
struct Walk {
  std::vector<double> values;
  std::vector<bool> present;

  long firstMin() const {
    long first = -1;
    for (size_t i = 0; i < values.size(); i++) {
      if (present[i] && (first < 0 || values[i] < values[first])) first = (long)i;
    }
    return first;
  }
  std::vector<size_t> near(size_t after, double v, double tolerance) const {
    std::vector<size_t> found;
    for (size_t i = after + 1; i < values.size(); i++) {
      if (present[i] && values[i] - v <= tolerance) found.push_back(i);
    }
    return found;
  }
};

// splitmix64, for a repeatable mix of values.
uint64_t Mix(uint64_t* state) {
  uint64_t z = (*state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void ExpectSameAnswers(const MinTree& tree, const Walk& walk, double tolerance) {
  long first = walk.firstMin();
  ASSERT_EQ(first, tree.firstMin());
  if (first < 0) return;
  double v = walk.values[first];
  std::vector<size_t> near = walk.near(first, v, tolerance);
  ASSERT_EQ(near.size(), tree.countNear(first, v, tolerance));
  for (size_t k = 0; k < near.size(); k++) {
    ASSERT_EQ(near[k], tree.nthNear(first, v, tolerance, k)) << "k " << k;
  }
}

TEST(MinTreeTest, AnswersAsAWalkOverSetsAndClears) {
  // Sizes around the bucket and tree boundaries; values from a few levels,
  // so that many are equal or within the tolerance of each other.
  const size_t sizes[] = {1, 2, 15, 16, 17, 33, 100, 257, 1000};
  const double levels[] = {0.5, 0.50005, 0.5001, 0.25, 0.9, 0.25000001};
  uint64_t state = 7;
  for (size_t n : sizes) {
    SCOPED_TRACE(n);
    MinTree tree;
    Walk walk;
    walk.values.assign(n, 0.0);
    walk.present.assign(n, false);
    for (size_t i = 0; i < n; i++) {
      walk.present[i] = Mix(&state) % 3 != 0;
      walk.values[i] = levels[Mix(&state) % 6];
    }
    tree.assign(
        n, [&walk](size_t i) { return walk.present[i]; },
        [&walk](size_t i) { return walk.values[i]; });
    ExpectSameAnswers(tree, walk, 0.0001);
    for (int step = 0; step < 300; step++) {
      size_t i = Mix(&state) % n;
      if (Mix(&state) % 4 == 0) {
        walk.present[i] = false;
        tree.clear(i);
      } else {
        walk.present[i] = true;
        walk.values[i] = levels[Mix(&state) % 6];
        tree.set(i, walk.values[i]);
      }
      ExpectSameAnswers(tree, walk, 0.0001);
    }
    for (size_t i = 0; i < n; i++) tree.clear(i);
    EXPECT_EQ(-1, tree.firstMin());
  }
}

TEST(MinTreeTest, SettledRunsOfChangesAnswerAsTheWalk) {
  // Runs of put() and drop() of every length up to a few buckets' worth,
  // settled at once, answer as the walk over the same changes.
  const size_t sizes[] = {1, 16, 17, 100, 1000};
  const double levels[] = {0.5, 0.50005, 0.5001, 0.25, 0.9, 0.25000001};
  uint64_t state = 11;
  for (size_t n : sizes) {
    SCOPED_TRACE(n);
    MinTree tree;
    Walk walk;
    walk.values.assign(n, 0.0);
    walk.present.assign(n, false);
    tree.reset(n);
    for (int run = 0; run < 120; run++) {
      size_t changes = Mix(&state) % 40;
      for (size_t c = 0; c < changes; c++) {
        size_t i = Mix(&state) % n;
        if (Mix(&state) % 3 == 0) {
          walk.present[i] = false;
          tree.drop(i);
        } else {
          walk.present[i] = true;
          walk.values[i] = levels[Mix(&state) % 6];
          tree.put(i, walk.values[i]);
        }
      }
      tree.settle();
      ASSERT_TRUE(tree.settled());
      ExpectSameAnswers(tree, walk, 0.0001);
    }
  }
}

TEST(MinTreeTest, AnEmptyTreeHasNoMinimum) {
  MinTree tree;
  EXPECT_EQ(0u, tree.size());
  EXPECT_EQ(-1, tree.firstMin());
  EXPECT_EQ(0u, tree.countNear(0, 0.0, 1.0));
  tree.reset(5);
  EXPECT_EQ(-1, tree.firstMin());
  tree.release();
  EXPECT_EQ(0u, tree.size());
}

// A record that a SlotList keeps.
struct Item {
  int value;
  uint32_t listPlace_ = UINT32_MAX;
};

std::vector<int> ValuesOf(const SlotList<Item>& list) {
  std::vector<int> values;
  for (Item* item : list) values.push_back(item->value);
  return values;
}

TEST(SlotListTest, KeepsTheOrderThroughErasesAndCompaction) {
  std::vector<Item> items(10);
  SlotList<Item> list;
  for (int i = 0; i < 10; i++) {
    items[i].value = i;
    list.push_back(&items[i]);
  }
  EXPECT_TRUE(list.erase(&items[0]));
  EXPECT_TRUE(list.erase(&items[4]));
  EXPECT_TRUE(list.erase(&items[9]));
  EXPECT_FALSE(list.erase(&items[4]));  // already out
  EXPECT_EQ(std::vector<int>({1, 2, 3, 5, 6, 7, 8}), ValuesOf(list));
  EXPECT_EQ(7u, list.size());
  EXPECT_EQ(&items[1], list.front());
  EXPECT_EQ(&items[8], list.back());
  // The last slot went with its record; a new record takes it.
  list.push_back(&items[9]);
  EXPECT_EQ(9u, SlotList<Item>::placeOf(&items[9]));

  std::vector<std::pair<size_t, size_t> > moves;
  list.compact([&moves](size_t from, size_t to) { moves.push_back({from, to}); });
  EXPECT_EQ(std::vector<int>({1, 2, 3, 5, 6, 7, 8, 9}), ValuesOf(list));
  EXPECT_EQ(8u, list.slotCount());
  for (size_t i = 0; i < list.slotCount(); i++) {
    EXPECT_EQ(i, SlotList<Item>::placeOf(list.slot(i)));
  }
  EXPECT_EQ(1u, moves.front().first);
  EXPECT_EQ(0u, moves.front().second);

  while (!list.empty()) list.pop_front();
  EXPECT_TRUE(ValuesOf(list).empty());
  EXPECT_EQ(0u, list.slotCount());
}

TEST(NeuronIndexTest, FindsWhatAMapFindsThroughGrowthAndShrinking) {
  // Identifiers as a network draws them (counting up, most soon deleted)
  // and some far apart, so runs of probes wrap around the table.
  std::vector<Item> items(4000);
  NeuronIndex<Item> index;
  std::unordered_map<uint64_t, Item*> map;
  uint64_t state = 3, next = 0;
  for (int step = 0; step < 40000; step++) {
    uint64_t r = Mix(&state);
    if (r % 3 != 0 || map.empty()) {
      uint64_t id = r % 17 == 0 ? Mix(&state) : next++;
      Item* item = &items[r % items.size()];
      index.insert(id, item);
      map[id] = item;
    } else {
      auto it = map.begin();
      std::advance(it, static_cast<long>(r % map.size() % 32));
      index.erase(it->first, it->second);
      map.erase(it);
    }
    if (step % 97 == 0 || map.size() < 20) {
      ASSERT_EQ(map.size(), index.size());
      for (const auto& entry : map) {
        ASSERT_EQ(entry.second, index.find(entry.first)) << entry.first;
      }
      ASSERT_EQ(nullptr, index.find(next + 5));
    }
  }
  // Erasing with another record keeps the entry; emplace keeps the first.
  index.clear();
  index.emplace(1, &items[0]);
  index.emplace(1, &items[1]);
  index.erase(1, &items[2]);
  EXPECT_EQ(&items[0], index.find(1));
  index.insert(1, &items[1]);
  EXPECT_EQ(&items[1], index.find(1));
  index.erase(1, &items[1]);
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(nullptr, index.find(1));
}

}  // namespace
