/*
 * Pins down how ValueSet sizes, indexes, copies, saves, loads and prints its entries, comparing
 * exact doubles and exact bytes. The of helper builds a set from a list, and TempStream lends
 * save, load and print a temporary file that closes with the object. One file position serves both
 * writing and reading, so the tests rewind between saving and loading.
 */
#include "common/valueset.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

ValueSet of(std::vector<double> v) {
  ValueSet s;
  s.values = v;
  return s;
}

struct TempStream {
  FILE* fp = tmpfile();
  ~TempStream() {
    if (fp) fclose(fp);
  }
  // The write position serves as the length, so call this while the stream stands at its end;
  // reading that many bytes leaves it there again.
  std::string text() {
    fflush(fp);
    long end = ftell(fp);
    std::string out(static_cast<size_t>(end), '\0');
    rewind(fp);
    EXPECT_EQ(fread(&out[0], 1, out.size(), fp), out.size());
    return out;
  }
  void put(const std::vector<unsigned char>& b) {
    if (!b.empty()) fwrite(b.data(), 1, b.size(), fp);
    rewind(fp);
  }
};

TEST(ValueSetTest, AllocZeroSumAndScale) {
  ValueSet s;
  s.alloc(0);
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(s.sum(), 0.0);
  s.alloc(-3);
  EXPECT_EQ(s.size(), 0);

  s = of({9, 9});
  // Both nines must turn to 0 as the set grows to three; a bare resize would keep them.
  s.alloc(3);
  EXPECT_EQ(s.values, std::vector<double>({0, 0, 0}));
  s.set(1, 2.5);
  s.set(2, -1.0);
  EXPECT_EQ(s.get(1), 2.5);
  EXPECT_EQ(s.sum(), 1.5);
  s.multiply(2);
  EXPECT_EQ(s.values, std::vector<double>({0, 5, -2}));
  s.zero();
  EXPECT_EQ(s.values, std::vector<double>({0, 0, 0}));
  s.clear();
  EXPECT_EQ(s.size(), 0);
}

TEST(ValueSetTest, SubtractIsElementWise) {
  ValueSet a = of({5, 1}), b = of({2, 3});
  a.subtract(b);
  EXPECT_EQ(a.values, std::vector<double>({3, -2}));
}

TEST(ValueSetDeathTest, IndexAndSizeAreAsserted) {
  ValueSet s = of({1, 2});
  // Index 2 in a set of two is the first one past the end.
  EXPECT_DEATH(s.get(s.size()),
               "Assertion `index >= 0 && index < \\(int\\)values.size\\(\\)' failed\\.");
  EXPECT_DEATH(s.set(-1, 1.0),
               "Assertion `index >= 0 && index < \\(int\\)values.size\\(\\)' failed\\.");
  ValueSet three = of({1, 2, 3});
  EXPECT_DEATH(s.subtract(three), "Assertion `size\\(\\) == subSet.size\\(\\)' failed\\.");
  // The longer set must be stopped too: sizes have to be equal, not just large enough.
  EXPECT_DEATH(three.subtract(s), "valueset.h:[0-9]+: .*Assertion `size\\(\\) == subSet");
}

TEST(ValueSetTest, CopyResizesOnlyWhenSizesDiffer) {
  ValueSet s = of({1, 2});
  s.copy(of({4, 5, 6}));
  EXPECT_EQ(s.values, std::vector<double>({4, 5, 6}));
  s.copy(of({7}));
  EXPECT_EQ(s.values, std::vector<double>({7}));
  ValueSet same = of({1, 2, 3});
  const double* storage = same.values.data();
  // Equal sizes must not reallocate, so the data pointer taken before the copy still holds.
  same.copy(of({8, 9, 10}));
  EXPECT_EQ(same.values.data(), storage);
  EXPECT_EQ(same.values, std::vector<double>({8, 9, 10}));
}

TEST(ValueSetTest, SaveWritesCountAndDoublesAndLoadsBack) {
  TempStream s;
  ASSERT_TRUE(of({0.25, -1.5}).save(s.fp));
  // Four count bytes, lowest first, then 0.25 (0x3fd0 and zeros) and -1.5 (0xbff8 and zeros) as
  // eight bytes each, also lowest first: 20 in all.
  const unsigned char want[] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xd0, 0x3f,
                                0, 0, 0, 0, 0, 0, 0xf8, 0xbf};
  EXPECT_EQ(s.text(), std::string(reinterpret_cast<const char*>(want), sizeof(want)));
  rewind(s.fp);
  // Three old entries show that load replaces the contents instead of appending.
  ValueSet back = of({7, 7, 7});
  ASSERT_TRUE(back.load(s.fp));
  EXPECT_EQ(back.values, std::vector<double>({0.25, -1.5}));

  TempStream empty;
  ASSERT_TRUE(ValueSet().save(empty.fp));
  rewind(empty.fp);
  ASSERT_TRUE(back.load(empty.fp));
  EXPECT_EQ(back.size(), 0);
}

TEST(ValueSetTest, DamagedRecordsFailAndLeaveTheSet) {
  // The count 0x7fffffff comes with a single double, 1.0: the first entry reads and the second
  // fails. The 3 and 4 survive because load swaps its vector in only after the last entry.
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty file", {}},
      {"short count", {1, 0}},
      {"negative count", {0xff, 0xff, 0xff, 0xff}},
      {"most negative count", {0, 0, 0, 0x80}},
      {"absurd count, one entry", {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
      {"short entry", {1, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    TempStream s;
    s.put(c.bytes);
    ValueSet v = of({3, 4});
    EXPECT_FALSE(v.load(s.fp)) << c.name;
    EXPECT_EQ(v.values, std::vector<double>({3, 4})) << c.name;
  }
}

TEST(ValueSetTest, PrintWritesValueElements) {
  TempStream s;
  of({1, 2}).print(s.fp);
  EXPECT_EQ(s.text(), "<value>1.000000</value><value>2.000000</value>");
  TempStream none;
  ValueSet().print(none.fp);
  EXPECT_EQ(none.text(), "");
}

}  // namespace
