// The text form of ValueSet in the world program's edition.
#include <gtest/gtest.h>

#include "common/valueset.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

TEST(ValueSet50, SavesCountThenSixDecimalEntries) {
  ValueSet v;
  v.alloc(3);
  v.set(0, 0.25);
  v.set(1, -1.5);
  v.set(2, 0.1234567);
  TempText file;
  EXPECT_TRUE(v.save(file.fp));
  EXPECT_EQ("3\n0.250000\n-1.500000\n0.123457\n", file.text());

  rewind(file.fp);
  ValueSet back;
  EXPECT_TRUE(back.load(file.fp));
  ASSERT_EQ(3, back.size());
  EXPECT_EQ(0.25, back.get(0));
  EXPECT_EQ(-1.5, back.get(1));
  EXPECT_EQ(0.123457, back.get(2));  // rounded to six decimals
}

TEST(ValueSet50, EmptySetIsOneLine) {
  ValueSet v;
  TempText file;
  EXPECT_TRUE(v.save(file.fp));
  EXPECT_EQ("0\n", file.text());
}

TEST(ValueSet50, DamagedTextKeepsTheSet) {
  // In turn: a negative count, fewer entries than counted, no number, no text at all, and the
  // largest 32-bit count with a single entry behind it.
  const char* cases[] = {"-1\n", "3\n1.0\n2.0\n", "x\n", "", "2147483647\n0.5\n"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    ValueSet v;
    v.alloc(2);
    // This set of two entries is what a failed load has to leave in place, its size as well as its
    // value.
    v.set(1, 7.0);
    TempText file(text);
    EXPECT_FALSE(v.load(file.fp));
    ASSERT_EQ(2, v.size());
    EXPECT_EQ(7.0, v.get(1));
  }
}

TEST(ValueSet50, PrintHasNoLineEnd) {
  ValueSet v;
  v.alloc(2);
  v.set(0, 1);
  v.set(1, 2);
  TempText file;
  // Unlike save, print writes neither a count nor line ends, so further output would continue
  // right behind the last tag.
  v.print(file.fp);
  EXPECT_EQ("<value>1.000000</value><value>2.000000</value>", file.text());
}

}  // namespace
