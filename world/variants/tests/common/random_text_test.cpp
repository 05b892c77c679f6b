// The world program's edition of Random: 32-bit words, the seeding
// constructor and the generator state as 625 text lines.
#include <stdlib.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

static_assert(sizeof(kavra_ulong) == 4, "edition 5.0 words are 32 bits");
static_assert(sizeof(Random::mt[0]) == 4, "edition 5.0 words are 32 bits");

std::vector<kavra_ulong> draws(Random& r, int n) {
  std::vector<kavra_ulong> out;
  for (int i = 0; i < n; i++) out.push_back(r.RAND());
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

TEST(Random50, SeedingConstructorMatchesTheReferenceSequence) {
  // The reference MT19937 of the standard library, seeded alike; 0xFFFFFFFF
  // does not occur in these first outputs, so no substitution applies.
  for (kavra_ulong seed : {0u, 1u, 5489u, 4294967295u}) {
    SCOPED_TRACE(seed);
    Random r(seed);
    std::mt19937 ref(seed);
    // 2000 draws pass the 624-word state three times (at 624, 1248 and 1872), so the refills are
    // compared as well as the seeding.
    for (int i = 0; i < 2000; i++) ASSERT_EQ(ref(), r.RAND()) << i;
  }
}

TEST(Random50, SeedingConstructorEqualsDefaultThenSrand) {
  Random a(12345u);
  Random b;
  b.SRAND(12345u);
  EXPECT_EQ(draws(a, 1000), draws(b, 1000));
  // A generator that was not seeded must draw as if seeded with 5489; 700 draws go past the first
  // 624 words into a second block.
  Random unseeded;
  Random dflt(5489u);
  EXPECT_EQ(draws(unseeded, 700), draws(dflt, 700));
}

TEST(Random50, StateIs625DecimalLines) {
  Random r(777u);
  for (int i = 0; i < 10; i++) r.RAND();
  TempText file;
  ASSERT_TRUE(r.RAND_SAVE(file.fp));
  const std::vector<std::string> text = lines(file.text());
  ASSERT_EQ(625u, text.size());
  for (int i = 0; i < 624; i++) {
    ASSERT_EQ(std::to_string(r.mt[i]), text[i]) << i;
  }
  EXPECT_EQ("10", text[624]);
}

TEST(Random50, SavedStateReplaysTheSequence) {
  struct Case {
    const char* name;
    int seedDraws;  // -1 unseeded, 0 right after seeding
    const char* index;
  };
  // The last line of the state is the index: 625 marks a generator not yet seeded, 624 one seeded
  // but not drawn from, and 900 draws leave 900 - 624 = 276.
  const Case cases[] = {{"unseeded", -1, "625"}, {"seeded", 0, "624"}, {"drawn", 900, "276"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Random r;
    // -1 skips both the seeding and the loop below, so the unseeded state itself is saved.
    if (c.seedDraws >= 0) r.SRAND(99u);
    for (int i = 0; i < c.seedDraws; i++) r.RAND();
    TempText file;
    ASSERT_TRUE(r.RAND_SAVE(file.fp));
    EXPECT_EQ(c.index, lines(file.text()).back());
    // text() puts the position back at the end of what was written, so the load needs the rewind.
    rewind(file.fp);
    Random back;
    ASSERT_TRUE(back.RAND_LOAD(file.fp));
    EXPECT_EQ(draws(r, 1500), draws(back, 1500));
  }
}

TEST(Random50, TruncatedStateLeavesTheGeneratorAlone) {
  Random r(5u);
  TempText file;
  ASSERT_TRUE(r.RAND_SAVE(file.fp));
  std::string text = file.text();
  text.resize(text.size() / 2);
  TempText shortFile(text);
  Random other(6u);
  // same is the control: seeded like other but given no load, it shows up a word or index that the
  // failed load changed.
  Random same(6u);
  EXPECT_FALSE(other.RAND_LOAD(shortFile.fp));
  EXPECT_EQ(draws(same, 700), draws(other, 700));
}

TEST(Random50, WordsAboveThirtyTwoBitsAreRejected) {
  Random r(5u);
  TempText file;
  ASSERT_TRUE(r.RAND_SAVE(file.fp));
  std::string text = file.text();
  // Only the first line changes, to 2^32, one above the largest 32-bit word; the text keeps its
  // 625 lines, so the value alone causes the refusal.
  text.replace(0, text.find('\n'), "4294967296");
  TempText damaged(text);
  Random other(6u);
  Random same(6u);
  EXPECT_FALSE(other.RAND_LOAD(damaged.fp));
  EXPECT_EQ(draws(same, 700), draws(other, 700));
}

}  // namespace
