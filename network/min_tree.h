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
    min_.assign(2 * size_, 0.0);
    max_.assign(2 * size_, 0.0);
    count_.assign(2 * size_, 0);
  }

  // Gives back the storage; reset() makes the tree again.
  void release() {
    size_ = 1;
    std::vector<double>().swap(min_);
    std::vector<double>().swap(max_);
    std::vector<uint32_t>().swap(count_);
  }

  // Fills the tree in one pass: value(i) for every position i with
  // present(i).
  template <typename Present, typename Value>
  void assign(size_t n, Present present, Value value) {
    reset(n);
    for (size_t i = 0; i < n; i++) {
      if (!present(i)) continue;
      min_[size_ + i] = max_[size_ + i] = value(i);
      count_[size_ + i] = 1;
    }
    for (size_t node = size_ - 1; node >= 1; node--) combine(node);
  }

  void set(size_t i, double value) {
    size_t node = size_ + i;
    min_[node] = value;
    max_[node] = value;
    count_[node] = 1;
    update(node / 2);
  }

  void clear(size_t i) {
    size_t node = size_ + i;
    count_[node] = 0;
    update(node / 2);
  }

  // The first position whose value equals (==) the smallest present value;
  // -1 when none is present.
  long firstMin() const {
    if (count_[1] == 0) return -1;
    double m = min_[1];
    size_t node = 1;
    while (node < size_) {
      size_t left = 2 * node;
      node = count_[left] > 0 && min_[left] == m ? left : left + 1;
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
    size_t left = 2 * node, right = left + 1;
    count_[node] = count_[left] + count_[right];
    if (count_[left] == 0 || count_[right] == 0) {
      size_t only = count_[left] == 0 ? right : left;
      min_[node] = min_[only];
      max_[node] = max_[only];
    } else {
      min_[node] = min_[right] < min_[left] ? min_[right] : min_[left];
      max_[node] = max_[right] > max_[left] ? max_[right] : max_[left];
    }
  }

  // Subtraction is monotone: a subtree whose smallest value is not near v
  // holds none near it, and one whose largest value is near holds only
  // values near it.
  size_t count(size_t node, size_t begin, size_t end, size_t after, double v,
               double tolerance) const {
    if (end <= after + 1 || count_[node] == 0) return 0;
    if (!(min_[node] - v <= tolerance)) return 0;
    if (begin > after && max_[node] - v <= tolerance) return count_[node];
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

  size_t size_ = 1;
  std::vector<double> min_;
  std::vector<double> max_;
  std::vector<uint32_t> count_;
};

#endif  // KAVRA_NETWORK_MIN_TREE_H_
