// ValueSet: a vector of doubles with one entry per need.
//
// In edition 5.2 get and set assert that the index lies inside the set and
// subtract asserts equal sizes. Edition 5.0 checks nothing by assertion; an
// index outside the set reads 0.0 and writes nothing there, and subtract
// stops at the shorter set.
//
// File form: the count (myfwriteInt), then each entry (myfwriteDouble).
#ifndef KAVRA_COMMON_VALUESET_H_
#define KAVRA_COMMON_VALUESET_H_

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "common/fileio.h"
#include "common/kavra_assert.h"

class ValueSet {
 public:
  ValueSet() {}

  void clear() { values.clear(); }

  // n entries of 0.0 (none for n <= 0).
  void alloc(int n) {
    clear();
    if (n > 0) values.resize(static_cast<size_t>(n), 0.0);
  }

  int size() const { return static_cast<int>(values.size()); }

  double get(int index) const {
    KAVRA_ASSERT(index >= 0 && index < (int)values.size());
    if (index < 0 || index >= (int)values.size()) return 0.0;
    return values[index];
  }

  void set(int index, double value) {
    KAVRA_ASSERT(index >= 0 && index < (int)values.size());
    if (index < 0 || index >= (int)values.size()) return;
    values[index] = value;
  }

  void zero() {
    for (size_t i = 0; i < values.size(); i++) values[i] = 0.0;
  }

  double sum() const {
    double s = 0.0;
    for (size_t i = 0; i < values.size(); i++) s += values[i];
    return s;
  }

  void multiply(double factor) {
    for (size_t i = 0; i < values.size(); i++) values[i] *= factor;
  }

  // Entry i -= subSet entry i.
  void subtract(const ValueSet& subSet) {
    KAVRA_ASSERT(size() == subSet.size());
    size_t n = values.size();
    if (subSet.values.size() < n) n = subSet.values.size();
    for (size_t i = 0; i < n; i++) values[i] -= subSet.values[i];
  }

  // Takes the other's size and values; the storage is kept when the sizes
  // already agree.
  void copy(const ValueSet& other) {
    if (values.size() != other.values.size()) values.resize(other.values.size());
    for (size_t i = 0; i < values.size(); i++) values[i] = other.values[i];
  }

  // Reads a count and that many entries. A negative count or a short read
  // returns false and leaves the set unchanged. Entries are appended as
  // they arrive, so a damaged count cannot allocate more than the file
  // holds.
  bool load(FILE* fp) {
    int32_t count = 0;
    if (myfreadInt(&count, fp) != 1 || count < 0) return false;
    std::vector<double> loaded;
    loaded.reserve(count < kReserveLimit ? count : kReserveLimit);
    for (int32_t i = 0; i < count; i++) {
      double v = 0.0;
      if (myfreadDouble(&v, fp) != 1) return false;
      loaded.push_back(v);
    }
    values.swap(loaded);
    return true;
  }

  // Returns true when every value was written.
  bool save(FILE* fp) const {
    int32_t count = size();
    bool ok = myfwriteInt(&count, fp) > 0;
    for (size_t i = 0; i < values.size(); i++) {
      if (myfwriteDouble(&values[i], fp) <= 0) ok = false;
    }
    return ok;
  }

  // "<value>%f</value>" per entry, no separators, no line end.
  void print(FILE* fp) const {
    for (size_t i = 0; i < values.size(); i++) {
      fprintf(fp, "<value>%f</value>", values[i]);
    }
  }

  std::vector<double> values;

 private:
  enum { kReserveLimit = 1024 };
};

#endif  // KAVRA_COMMON_VALUESET_H_
