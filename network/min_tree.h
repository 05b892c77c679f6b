// MinTree: values at positions 0 to n - 1, each present or absent, with
// the smallest present value, and the places whose values lie near a given
// one, counted and found in logarithmic time when the values near it are
// many and equal. Pruning keeps its worst-mediator candidates in one.
//
// The values sit in one array; a tree over buckets of kBucket positions
// holds each bucket's smallest and largest present value and how many are
// present, so the tree takes a few bytes per position.
#ifndef KAVRA_NETWORK_MIN_TREE_H_
#define KAVRA_NETWORK_MIN_TREE_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

class MinTree {
 public:
  static const size_t kBucket = 16;

  // n positions, every one absent.
  void reset(size_t n) {
    size_t buckets = (n + kBucket - 1) / kBucket;
    leaves_ = 1;
    while (leaves_ < buckets) leaves_ *= 2;
    values_.assign(leaves_ * kBucket, 0.0);
    present_.assign(leaves_ * kBucket, 0);
    nodes_.assign(2 * leaves_, Node());
    dirty_.clear();
    bucketDirty_.assign(leaves_, 0);
  }

  // Positions the tree holds; 0 before reset().
  size_t size() const { return values_.size(); }

  // Gives back the storage; reset() makes the tree again.
  void release() {
    leaves_ = 1;
    std::vector<double>().swap(values_);
    std::vector<uint8_t>().swap(present_);
    std::vector<Node>().swap(nodes_);
    std::vector<size_t>().swap(dirty_);
    std::vector<uint8_t>().swap(bucketDirty_);
  }

  // Fills the tree in one pass: value(i) for every position i below n with
  // present(i).
  template <typename Present, typename Value>
  void assign(size_t n, Present present, Value value) {
    reset(n);
    for (size_t i = 0; i < n; i++) {
      if (!present(i)) continue;
      values_[i] = value(i);
      present_[i] = 1;
    }
    for (size_t b = 0; b < leaves_; b++) summarise(b);
    for (size_t node = leaves_ - 1; node >= 1; node--) combine(node);
  }

  // set() and clear() that leave the summaries until settle(): a run of
  // changes then summarises each bucket and node it touched once. The
  // questions below want a settled tree.
  void put(size_t i, double value) {
    if (present_[i] && memcmp(&values_[i], &value, sizeof value) == 0) return;
    values_[i] = value;
    present_[i] = 1;
    noteDirty(i / kBucket);
  }
  void drop(size_t i) {
    if (!present_[i]) return;
    present_[i] = 0;
    noteDirty(i / kBucket);
  }
  bool settled() const { return dirty_.empty(); }
  void settle() {
    if (dirty_.empty()) return;
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    for (size_t& bucket : dirty_) {
      bucketDirty_[bucket] = 0;
      summarise(bucket);
      bucket += leaves_;  // its leaf node
    }
    // A level at a time, each node once: the parents of sorted nodes come
    // sorted, their repeats side by side.
    while (dirty_[0] > 1) {
      size_t kept = 0;
      for (size_t k = 0; k < dirty_.size(); k++) {
        size_t parent = dirty_[k] / 2;
        if (kept == 0 || dirty_[kept - 1] != parent) dirty_[kept++] = parent;
      }
      dirty_.resize(kept);
      for (size_t node : dirty_) combine(node);
    }
    dirty_.clear();
  }

  void set(size_t i, double value) {
    // The same value, bit for bit, at a present position leaves every
    // summary as it is.
    if (present_[i] && memcmp(&values_[i], &value, sizeof value) == 0) return;
    values_[i] = value;
    present_[i] = 1;
    changed(i / kBucket);
  }

  void clear(size_t i) {
    if (!present_[i]) return;
    present_[i] = 0;
    changed(i / kBucket);
  }

  // The first position whose value equals (==) the smallest present value;
  // -1 when none is present.
  long firstMin() const {
    if (nodes_.empty() || nodes_[1].count == 0) return -1;
    double m = nodes_[1].min;
    size_t node = 1;
    while (node < leaves_) {
      size_t left = 2 * node;
      node = nodes_[left].count > 0 && nodes_[left].min == m ? left : left + 1;
    }
    size_t begin = (node - leaves_) * kBucket;
    for (size_t i = begin; i < begin + kBucket; i++) {
      if (present_[i] && values_[i] == m) return static_cast<long>(i);
    }
    return -1;
  }

  // The number of present positions after `after` whose value x has
  // x - v <= tolerance.
  size_t countNear(size_t after, double v, double tolerance) const {
    if (nodes_.empty()) return 0;
    return count(1, 0, leaves_, after, v, tolerance);
  }

  // The n-th (from 0) of the positions countNear counts, in position order.
  size_t nthNear(size_t after, double v, double tolerance, size_t n) const {
    size_t node = 1, begin = 0, end = leaves_;
    while (node < leaves_) {
      size_t mid = (begin + end) / 2;
      size_t left = count(2 * node, begin, mid, after, v, tolerance);
      if (n < left) {
        node = 2 * node;
        end = mid;
      } else {
        n -= left;
        node = 2 * node + 1;
        begin = mid;
      }
    }
    for (size_t i = begin * kBucket; i < end * kBucket; i++) {
      if (i > after && near(i, v, tolerance)) {
        if (n == 0) return i;
        n--;
      }
    }
    return end * kBucket - 1;  // not reached for an n below countNear
  }

 private:
  // Each bucket once in dirty_, which then holds no more than the buckets.
  void noteDirty(size_t bucket) {
    if (bucketDirty_[bucket]) return;
    bucketDirty_[bucket] = 1;
    dirty_.push_back(bucket);
  }

  bool near(size_t i, double v, double tolerance) const {
    return present_[i] && values_[i] - v <= tolerance;
  }

  void changed(size_t bucket) {
    summarise(bucket);
    for (size_t node = (leaves_ + bucket) / 2; node >= 1; node /= 2) {
      combine(node);
    }
  }

  // A bucket's leaf from its positions.
  void summarise(size_t bucket) {
    Node& n = nodes_[leaves_ + bucket];
    n = Node();
    const size_t begin = bucket * kBucket;
    for (size_t i = begin; i < begin + kBucket; i++) {
      if (!present_[i]) continue;
      const double x = values_[i];
      if (n.count == 0) {
        n.min = n.max = x;
      } else {
        if (x < n.min) n.min = x;
        if (x > n.max) n.max = x;
      }
      n.count++;
    }
  }

  void combine(size_t node) {
    Node& n = nodes_[node];
    const Node& left = nodes_[2 * node];
    const Node& right = nodes_[2 * node + 1];
    n.count = left.count + right.count;
    if (left.count == 0 || right.count == 0) {
      const Node& only = left.count == 0 ? right : left;
      n.min = only.min;
      n.max = only.max;
    } else {
      n.min = right.min < left.min ? right.min : left.min;
      n.max = right.max > left.max ? right.max : left.max;
    }
  }

  // Over buckets [begin, end). Subtraction is monotone: a subtree whose
  // smallest value is not near v holds none near it, and one whose largest
  // value is near holds only values near it.
  size_t count(size_t node, size_t begin, size_t end, size_t after, double v,
               double tolerance) const {
    const Node& n = nodes_[node];
    if (end * kBucket <= after + 1 || n.count == 0) return 0;
    if (!(n.min - v <= tolerance)) return 0;
    if (begin * kBucket > after && n.max - v <= tolerance) return n.count;
    if (node >= leaves_) {
      size_t found = 0;
      for (size_t i = begin * kBucket; i < end * kBucket; i++) {
        if (i > after && near(i, v, tolerance)) found++;
      }
      return found;
    }
    size_t mid = (begin + end) / 2;
    return count(2 * node, begin, mid, after, v, tolerance) +
           count(2 * node + 1, mid, end, after, v, tolerance);
  }

  // The smallest and largest present value below a node, and how many.
  struct Node {
    double min = 0.0;
    double max = 0.0;
    uint32_t count = 0;
  };

  size_t leaves_ = 1;           // buckets the tree spans, a power of two
  std::vector<double> values_;  // by position
  std::vector<uint8_t> present_;
  std::vector<Node> nodes_;  // 1 the root; node k has children 2k, 2k + 1
  std::vector<size_t> dirty_;  // buckets put() and drop() changed
  std::vector<uint8_t> bucketDirty_;  // by bucket: it is in dirty_
};

#endif  // KAVRA_NETWORK_MIN_TREE_H_
