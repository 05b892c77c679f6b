// Records of world objects as text: what an object's save writes, and
// whether its load accepts a text.
#ifndef KAVRA_WORLD_TESTS_RECORD_TEXT_H_
#define KAVRA_WORLD_TESTS_RECORD_TEXT_H_

#include <gtest/gtest.h>

#include <string>

#include "world/tests/value_text.h"

// The record of an object with save(ValueWriter&), which must write it whole.
template <typename T>
std::string recordText(const T& object) {
  bool ok = false;
  const std::string text = writtenText([&](ValueWriter& out) { object.save(out); }, &ok);
  EXPECT_TRUE(ok);
  return text;
}

// Whether an object with load(ValueReader&) accepts `text`.
template <typename T>
bool loadsRecord(T& object, const std::string& text) {
  return readsText(text, [&](ValueReader& in) {
    object.load(in);
    return true;
  });
}

#endif  // KAVRA_WORLD_TESTS_RECORD_TEXT_H_
