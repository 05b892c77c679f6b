// Checked value streams of network files.
//
// ValueWriter and ValueReader pass every value through the file primitives
// (binary in edition 5.2, text in 5.0) and keep one failure flag: the first
// value that cannot be transferred, or that the caller rejects, fails the
// stream, and a failed reader returns 0 for every later read without
// touching the file. A record is therefore read or written whole and the
// flag tested once.
#ifndef KAVRA_NETWORK_VALUE_STREAM_H_
#define KAVRA_NETWORK_VALUE_STREAM_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "common/fileio.h"
#include "common/kavra_types.h"
#include "common/valueset.h"

// Writes values through the primitives and remembers whether any failed.
class ValueWriter {
 public:
  explicit ValueWriter(FILE* fp) : fp_(fp), ok_(true) {}

  bool ok() const { return ok_; }
  FILE* file() const { return fp_; }
  void check(bool written) {
    if (!written) ok_ = false;
  }

  void Int(int32_t v) { check(myfwriteInt(&v, fp_) > 0); }
  void Count(size_t n) {
    if (n > static_cast<size_t>(INT32_MAX)) ok_ = false;
    Int(static_cast<int32_t>(n));
  }
  void U64(uint64_t v) { check(myfwriteLongLong(&v, fp_) > 0); }
  void Ulong(kavra_ulong v) { check(myfwriteLong(&v, fp_) > 0); }
  void Float(float v) { check(myfwriteFloat(&v, fp_) > 0); }
  void Double(double v) { check(myfwriteDouble(&v, fp_) > 0); }
  void Bool(bool v) { check(myfwriteBool(&v, fp_) > 0); }
  // A count, then the values.
  void Values(const ValueSet& set) { check(set.save(fp_)); }
  // The value as its type writes it (for tables of members of several types).
  void Write(double v) { Double(v); }
  void Write(float v) { Float(v); }
  void Write(int32_t v) { Int(v); }
  void Write(bool v) { Bool(v); }

 private:
  FILE* fp_;
  bool ok_;
};

// Reads values through the primitives. The first value that cannot be read,
// or that the caller finds invalid (fail()), makes every later read a no-op
// that returns 0, so a record can be read whole and ok() tested once.
class ValueReader {
 public:
  explicit ValueReader(FILE* fp) : fp_(fp), ok_(true) {}

  bool ok() const { return ok_; }
  FILE* file() const { return fp_; }
  void fail() { ok_ = false; }
  // Fails the reader unless `cond` holds; returns ok().
  bool expect(bool cond) {
    if (!cond) ok_ = false;
    return ok_;
  }

  int32_t Int() {
    int32_t v = 0;
    if (ok_ && myfreadInt(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0;
  }
  // A count of values or records that follow; never negative.
  int32_t Count() {
    int32_t n = Int();
    expect(n >= 0);
    return ok_ ? n : 0;
  }
  uint64_t U64() {
    uint64_t v = 0;
    if (ok_ && myfreadLongLong(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0;
  }
  kavra_ulong Ulong() {
    kavra_ulong v = 0;
    if (ok_ && myfreadLong(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0;
  }
  float Float() {
    float v = 0.0f;
    if (ok_ && myfreadFloat(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0.0f;
  }
  double Double() {
    double v = 0.0;
    if (ok_ && myfreadDouble(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0.0;
  }
  bool Bool() {
    bool v = false;
    if (ok_ && myfreadBool(&v, fp_) != 1) ok_ = false;
    return ok_ && v;
  }
  // The value as its type reads it (for tables of members of several types).
  void Read(double* v) { *v = Double(); }
  void Read(float* v) { *v = Float(); }
  void Read(int32_t* v) { *v = Int(); }
  void Read(bool* v) { *v = Bool(); }
  // A count that must equal `size`, then that many values, appended as
  // they are read.
  void Values(ValueSet* set, int size) {
    set->values.clear();
    if (!expect(Int() == size)) return;
    // Room for a few values at once: the count is the file's own word.
    set->values.reserve(static_cast<size_t>(size < kValuesAtOnce ? size : kValuesAtOnce));
    for (int i = 0; i < size && ok_; i++) set->values.push_back(Double());
  }

 private:
  static const int kValuesAtOnce = 16;

  FILE* fp_;
  bool ok_;
};

#endif  // KAVRA_NETWORK_VALUE_STREAM_H_
