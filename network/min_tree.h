// MinTree: values at positions 0 to n - 1, each present or absent, with
// the smallest present value, and the places whose values lie near a given
// one, counted and found in logarithmic time when the values near it are
// many and equal. Pruning keeps its worst-mediator candidates in one.
#ifndef KAVRA_NETWORK_MIN_TREE_H_
#define KAVRA_NETWORK_MIN_TREE_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

class MinTree {
 public:
  // n positions, every one absent.
  void reset(size_t n) {
    size_ = 1;
    while (size_ < n) size_ *= 2;
    nodes_.assign(2 * size_, Node());
  }

  // Positions the tree holds; 0 before reset().
  size_t size() const { return nodes_.empty() ? 0 : size_; }

  // Gives back the storage; reset() makes the tree again.
  void release() {
    size_ = 1;
    std::vector<Node>().swap(nodes_);
  }

  // Fills the tree in one pass: value(i) for every position i with
  // present(i).
  template <typename Present, typename Value>
  void assign(size_t n, Present present, Value value) {
    reset(n);
    for (size_t i = 0; i < n; i++) {
      if (!present(i)) continue;
      Node& leaf = nodes_[size_ + i];
      leaf.min = leaf.max = value(i);
      leaf.count = 1;
    }
    for (size_t node = size_ - 1; node >= 1; node--) combine(node);
  }

  void set(size_t i, double value) {
    size_t node = size_ + i;
    nodes_[node].min = value;
    nodes_[node].max = value;
    nodes_[node].count = 1;
    update(node / 2);
  }

  void clear(size_t i) {
    size_t node = size_ + i;
    nodes_[node].count = 0;
    update(node / 2);
  }

  // The first position whose value equals (==) the smallest present value;
  // -1 when none is present.
  long firstMin() const {
    if (nodes_.empty() || nodes_[1].count == 0) return -1;
    double m = nodes_[1].min;
    size_t node = 1;
    while (node < size_) {
      size_t left = 2 * node;
      node = nodes_[left].count > 0 && nodes_[left].min == m ? left : left + 1;
    }
    return static_cast<long>(node - size_);
  }

  // The number of present positions after `after` whose value x has
  // x - v <= tolerance.
  size_t countNear(size_t after, double v, double tolerance) const {
    return count(1, 0, size_, after, v, tolerance);
  }

  // The n-th (from 0) of the positions countNear counts, in position order.
  size_t nthNear(size_t after, double v, double tolerance, size_t n) const {
    return nth(1, 0, size_, after, v, tolerance, n);
  }

 private:
  void update(size_t node) {
    for (; node >= 1; node /= 2) combine(node);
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

  // Subtraction is monotone: a subtree whose smallest value is not near v
  // holds none near it, and one whose largest value is near holds only
  // values near it.
  size_t count(size_t node, size_t begin, size_t end, size_t after, double v,
               double tolerance) const {
    const Node& n = nodes_[node];
    if (end <= after + 1 || n.count == 0) return 0;
    if (!(n.min - v <= tolerance)) return 0;
    if (begin > after && n.max - v <= tolerance) return n.count;
    size_t mid = (begin + end) / 2;
    return count(2 * node, begin, mid, after, v, tolerance) +
           count(2 * node + 1, mid, end, after, v, tolerance);
  }

  size_t nth(size_t node, size_t begin, size_t end, size_t after, double v,
             double tolerance, size_t n) const {
    while (node < size_) {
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
    return node - size_;
  }

  // The smallest and largest present value below a node, and how many.
  struct Node {
    double min = 0.0;
    double max = 0.0;
    uint32_t count = 0;
  };

  size_t size_ = 1;
  std::vector<Node> nodes_;  // 1 the root; node k has children 2k, 2k + 1
};

#endif  // KAVRA_NETWORK_MIN_TREE_H_
