/*
 * Checks the Random generator, an MT19937 with a stack of saved states and a binary file form,
 * mostly against std::mt19937 or a second Random. Comparing later outputs also shows how many
 * draws a call used up, because two generators stay equal just as long as they have drawn equally
 * often. The index mti says how far the 624 state words are used: 624 makes the next draw
 * regenerate them, and 625 marks a generator that was not seeded. Some tests build a state record
 * by hand and load it to force a chosen output or a damaged index.
 */
#include "common/random.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <sstream>
#include <vector>

#include "common/fileio.h"
#include "gtest/gtest.h"

namespace {

const uint32_t kAllOnes = 0xFFFFFFFFu;

// Inverse of the MT19937 tempering, so a state word can be chosen for a
// wanted output.
uint32_t untemper(uint32_t y) {
  // Undoes the tempering steps in reverse order. Shifts by 18 and by 15 under this mask are undone
  // by one repetition, since a second shift leaves no bits.
  y ^= y >> 18;
  y ^= (y << 15) & 0xefc60000u;
  uint32_t t = y;
  // The low 7 bits are right at the start, and a pass settles 7 more, so five passes cover 32
  // bits.
  for (int i = 0; i < 5; i++) t = y ^ ((t << 7) & 0x9d2c5680u);
  y = t;
  t = y;
  // The same from the top, 11 bits at a time.
  for (int i = 0; i < 3; i++) t = y ^ (t >> 11);
  return t;
}

std::vector<kavra_ulong> draws(Random& r, int n) {
  std::vector<kavra_ulong> out;
  for (int i = 0; i < n; i++) out.push_back(r.RAND());
  return out;
}

// A temporary binary stream holding whatever was written to it.
struct TempStream {
  FILE* fp = tmpfile();
  ~TempStream() {
    if (fp) fclose(fp);
  }
  std::vector<unsigned char> bytes() {
    fflush(fp);
    // Takes the length from the current position, so the stream must stand at its end. Reading
    // leaves it there again, which makes a second call work.
    long end = ftell(fp);
    std::vector<unsigned char> out(static_cast<size_t>(end));
    rewind(fp);
    EXPECT_EQ(fread(out.data(), 1, out.size(), fp), out.size());
    return out;
  }
  // Leaves the stream at its start, ready for RAND_LOAD. Older content beyond the new bytes is not
  // cut off.
  void put(const std::vector<unsigned char>& b) {
    rewind(fp);
    if (!b.empty()) fwrite(b.data(), 1, b.size(), fp);
    fflush(fp);
    rewind(fp);
  }
};

// Builds the record that RAND_SAVE writes: 8 bytes per word, low byte first with the upper four
// zero, then a 4-byte index. With 624 words this is 624 * 8 + 4 = 4996 bytes.
std::vector<unsigned char> stateRecord(const std::vector<uint32_t>& words, int32_t index) {
  std::vector<unsigned char> out;
  for (uint32_t w : words) {
    for (int i = 0; i < 8; i++) out.push_back(i < 4 ? (w >> (8 * i)) & 0xff : 0);
  }
  for (int i = 0; i < 4; i++) out.push_back((static_cast<uint32_t>(index) >> (8 * i)) & 0xff);
  return out;
}

TEST(RandomTest, MatchesReferenceGeneratorForSeveralSeeds) {
  for (uint32_t seed : {0u, 1u, 5489u, 19650218u, 0xdeadbeefu, kAllOnes}) {
    Random r;
    r.SRAND(seed);
    std::mt19937 ref(seed);
    for (int i = 0; i < 2000; i++) ASSERT_EQ(r.RAND(), ref()) << "seed " << seed << " at " << i;
  }
}

TEST(RandomTest, UnseededDrawsLikeDefaultSeed) {
  Random unseeded, seeded;
  EXPECT_EQ(unseeded.mti, 625);
  seeded.SRAND(5489);
  EXPECT_EQ(draws(unseeded, 1000), draws(seeded, 1000));
}

TEST(RandomTest, OnlyLowWordOfSeedCounts) {
  Random a, b;
  a.SRAND(12345);
  // Adding 2^32 leaves the low 32 bits of the seed unchanged.
  b.SRAND(12345 + (kavra_ulong(1) << 32));
  EXPECT_EQ(draws(a, 700), draws(b, 700));
}

TEST(RandomTest, AllOnesOutputIsReplacedOnlyThere) {
  // A regenerated state whose word 5 tempers to 0xFFFFFFFF.
  std::mt19937 seedGen(42);
  seedGen.discard(1);  // state now regenerated, position 1
  std::stringstream ss;
  ss << seedGen;
  std::vector<uint32_t> words(624);
  for (auto& w : words) ss >> w;
  words[5] = untemper(kAllOnes);

  std::stringstream refState;
  for (uint32_t w : words) refState << w << ' ';
  // The reference's own position was not copied from the first stream; 0 makes it start at word 0,
  // like the index in the record for r.
  refState << 0;
  std::mt19937 ref;
  refState >> ref;

  TempStream s;
  s.put(stateRecord(words, 0));
  Random r;
  ASSERT_TRUE(r.RAND_LOAD(s.fp));
  // Running past 624 draws shows that the replacement changes just the returned value. If the
  // state word were changed too, the regenerated outputs would differ.
  for (int i = 0; i < 1500; i++) {
    uint32_t want = ref();
    if (i == 5) {
      ASSERT_EQ(want, kAllOnes);
      EXPECT_EQ(r.RAND(), 0x7FFFFFFFu);
    } else {
      ASSERT_EQ(r.RAND(), want) << "at " << i;
    }
  }
}

TEST(RandomTest, ProbIsBelowOneForAllOnesOutput) {
  std::vector<uint32_t> words(624, 0);
  words[0] = untemper(kAllOnes);
  TempStream s;
  s.put(stateRecord(words, 0));
  Random r;
  ASSERT_TRUE(r.RAND_LOAD(s.fp));
  double p = r.RAND_PROB();
  EXPECT_LT(p, 1.0);
  // The replaced output 0x7FFFFFFF gives about 0.5, where 0xFFFFFFFF would have given exactly 1.
  EXPECT_DOUBLE_EQ(p, 2147483647.0 / 4294967295.0);
}

TEST(RandomTest, ChanceAndChoiceConsumeDrawsAsStated) {
  Random r, ref;
  r.SRAND(7);
  ref.SRAND(7);
  EXPECT_FALSE(r.RAND_CHANCE(0));
  EXPECT_FALSE(r.RAND_CHANCE(-1));
  EXPECT_EQ(r.RAND(), ref.RAND());  // no draw was made above

  EXPECT_TRUE(r.RAND_CHANCE(1));
  ref.RAND();
  EXPECT_EQ(r.RAND(), ref.RAND());

  // Only p <= 0 skips the draw: a NaN probability draws and fails.
  EXPECT_FALSE(r.RAND_CHANCE(NAN));
  ref.RAND();
  EXPECT_EQ(r.RAND(), ref.RAND());

  for (int i = 0; i < 10; i++) {
    // A choice of one has a fixed answer but still uses up a draw.
    EXPECT_EQ(r.RAND_CHOICE(1), 0);
    ref.RAND();
  }
  EXPECT_EQ(r.RAND(), ref.RAND());
}

TEST(RandomTest, DerivedDrawsFollowTheOutput) {
  Random r, ref;
  r.SRAND(99);
  ref.SRAND(99);
  for (int i = 0; i < 200; i++) {
    kavra_ulong o = ref.RAND();
    // Probabilities divide the output by 2^32 - 1. The interval from -2 to 3 scales that by its
    // width 5 and shifts it by -2, so output 0 gives -2.
    switch (i % 4) {
      case 0: EXPECT_EQ(r.RAND_CHOICE(7), static_cast<int>(o % 7)); break;
      case 1: EXPECT_EQ(r.RAND_BOOL(), (o & 1) != 0); break;
      case 2: EXPECT_DOUBLE_EQ(r.RAND_PROB(), o * (1.0 / 4294967295.0)); break;
      default:
        EXPECT_DOUBLE_EQ(r.RAND_INTERVAL(-2, 3), o * (1.0 / 4294967295.0) * 5 - 2);
    }
  }
  EXPECT_DOUBLE_EQ(external_rand(&r), ref.RAND_PROB());
}

TEST(RandomTest, ChoiceOutsideContractDoesNotCrash) {
  Random r, ref;
  r.SRAND(3);
  ref.SRAND(3);
  EXPECT_EQ(r.RAND_CHOICE(0), 0);
  EXPECT_EQ(r.RAND_CHOICE(-4), 0);
  // Both calls return 0 and still cost one draw apiece, so the reference has to skip two.
  ref.RAND();
  ref.RAND();
  EXPECT_EQ(r.RAND(), ref.RAND());
}

TEST(RandomTest, ReferenceRealAndArrayRoutines) {
  Random r;
  r.SRAND(1);
  std::mt19937 ref(1);
  uint32_t a = ref(), b = ref(), c = ref(), d = ref(), e = ref();
  EXPECT_DOUBLE_EQ(r.genrand_real2(), a / 4294967296.0);
  EXPECT_DOUBLE_EQ(r.genrand_real3(), (b + 0.5) / 4294967296.0);
  EXPECT_EQ(r.genrand_int31(), static_cast<long>(c >> 1));
  // Joins 27 bits of one draw with 26 of the next: 67108864 is 2^26 and the divisor is 2^53.
  EXPECT_DOUBLE_EQ(r.genrand_res53(),
                   ((d >> 5) * 67108864.0 + (e >> 6)) / 9007199254740992.0);

  // The reference array seeding of {0x123, 0x234, 0x345, 0x456} begins
  // with these outputs.
  const kavra_ulong key[4] = {0x123, 0x234, 0x345, 0x456};
  r.init_by_array(key, 4);
  const kavra_ulong expected[5] = {1067595299UL, 955945823UL, 477289528UL,
                                   4107218783UL, 4228976476UL};
  for (kavra_ulong want : expected) EXPECT_EQ(r.RAND(), want);

  Random empty;
  empty.init_by_array(nullptr, 0);  // must not read the absent key
  // Seeding ends by setting the first word to its top bit alone, which keeps the state from being
  // all zero even with an empty key.
  EXPECT_EQ(empty.mt[0], 0x80000000UL);
}

TEST(RandomTest, PushDrawPopReplays) {
  Random r;
  r.SRAND(2024);
  draws(r, 100);
  r.RAND_PUSH();
  auto first = draws(r, 1000);  // crosses a regeneration
  kavra_ulong next = r.RAND();
  r.RAND_POP();
  EXPECT_EQ(draws(r, 1000), first);
  EXPECT_EQ(r.RAND(), next);
  EXPECT_TRUE(r.smt.empty());
  EXPECT_TRUE(r.smti.empty());
}

TEST(RandomTest, ClearReturnsToOldestPush) {
  Random r;
  r.SRAND(5);
  r.RAND_PUSH();
  Random expected;
  // The clone has its own copy of the saved state, so clearing it yields the expected draws
  // without touching r.
  r.RAND_CLONE(expected);
  expected.RAND_CLEAR();
  auto oldest = draws(expected, 50);
  draws(r, 10);
  r.RAND_PUSH();
  draws(r, 10);
  // Must pass over the newer save, go back to the first one and empty the stack.
  r.RAND_CLEAR();
  EXPECT_TRUE(r.smt.empty());
  EXPECT_EQ(draws(r, 50), oldest);
}

TEST(RandomTest, PushFromUnseededKeepsUnseeded) {
  Random r, ref;
  r.RAND_PUSH();
  draws(r, 5);
  r.RAND_POP();
  // The index is saved along with the words. Without it, the restored generator would not seed
  // itself on its next draw.
  EXPECT_EQ(r.mti, 625);
  EXPECT_EQ(draws(r, 5), draws(ref, 5));
}

TEST(RandomTest, CloneAndCopyAreDeepAndIndependent) {
  Random src;
  src.SRAND(11);
  draws(src, 3);
  src.RAND_PUSH();
  draws(src, 700);

  Random dst;
  dst.SRAND(1);
  dst.RAND_PUSH();
  dst.RAND_PUSH();
  src.RAND_CLONE(dst);
  // The two saves dst held before are replaced by the single one from src, not added to.
  ASSERT_EQ(dst.smt.size(), 1u);
  // Separate storage lets both generators pop and be destroyed without freeing the same state
  // twice.
  EXPECT_NE(dst.smt[0], src.smt[0]);
  EXPECT_EQ(src.smt.size(), 1u);

  Random copy(src);
  Random assigned;
  assigned = src;
  auto want = draws(src, 20);
  EXPECT_EQ(draws(dst, 20), want);
  EXPECT_EQ(draws(copy, 20), want);
  EXPECT_EQ(draws(assigned, 20), want);

  src.RAND_POP();
  auto afterPop = draws(src, 20);
  dst.RAND_POP();
  copy.RAND_POP();
  EXPECT_EQ(draws(dst, 20), afterPop);
  EXPECT_EQ(draws(copy, 20), afterPop);
}  // destructors free separate saved states (checked under ASan)

TEST(RandomDeathTest, PopWithoutPushAsserts) {
  Random r;
  EXPECT_DEATH(r.RAND_POP(), "Assertion `smt.size\\(\\) > 0' failed\\.");
}

TEST(RandomTest, SaveWritesTheExactRecord) {
  Random r;
  r.SRAND(77);
  draws(r, 10);
  TempStream s;
  ASSERT_TRUE(r.RAND_SAVE(s.fp));
  std::vector<uint32_t> words(r.mt, r.mt + 624);
  EXPECT_EQ(s.bytes(), stateRecord(words, 10));
  EXPECT_EQ(s.bytes().size(), 4996u);
}

TEST(RandomTest, SaveLoadReproducesSequenceAtAnyIndex) {
  struct Case {
    const char* name;
    bool seed;
    int drawsBefore;
    int expectedIndex;
  } cases[] = {{"unseeded", false, 0, 625},
               {"just seeded", true, 0, 624},
               {"mid state", true, 300, 300},
               {"end of state", true, 624, 624}};
  for (const Case& c : cases) {
    Random r;
    if (c.seed) r.SRAND(31337);
    draws(r, c.drawsBefore);
    EXPECT_EQ(r.mti, c.expectedIndex) << c.name;
    TempStream s;
    ASSERT_TRUE(r.RAND_SAVE(s.fp));
    rewind(s.fp);
    Random loaded;
    loaded.SRAND(1);
    // Gives the target a saved state, so the size check below can show that loading keeps it.
    loaded.RAND_PUSH();
    ASSERT_TRUE(loaded.RAND_LOAD(s.fp)) << c.name;
    EXPECT_EQ(loaded.mti, c.expectedIndex) << c.name;
    EXPECT_EQ(loaded.smt.size(), 1u) << "stacks untouched";
    EXPECT_EQ(draws(loaded, 1500), draws(r, 1500)) << c.name;
  }
}

TEST(RandomTest, LoadedIndexOutsideStateRegeneratesFirst) {
  Random base;
  base.SRAND(8);
  std::vector<uint32_t> words(base.mt, base.mt + 624);
  // From a just-seeded state the next outputs are those after regeneration.
  Random ref;
  ref.SRAND(8);
  auto want = draws(ref, 700);
  // 625 is not in the list because it is the valid mark of an unseeded generator.
  for (int32_t bad : {-1, -624, 626, 1000, INT32_MAX, INT32_MIN}) {
    TempStream s;
    s.put(stateRecord(words, bad));
    Random r;
    ASSERT_TRUE(r.RAND_LOAD(s.fp)) << bad;
    EXPECT_EQ(r.mti, 624) << bad;
    EXPECT_EQ(draws(r, 700), want) << bad;
  }
}

TEST(RandomTest, LoadedWordsKeepTheirLow32Bits) {
  std::vector<unsigned char> rec = stateRecord(std::vector<uint32_t>(624, 0), 0);
  // Byte 4 is the lowest byte of a word's upper half. If it were kept, outputs would exceed 32
  // bits and probabilities would exceed 1.
  for (size_t i = 0; i < 624; i++) rec[8 * i + 4] = 0xAB;  // high halves set
  TempStream s;
  s.put(rec);
  Random r;
  ASSERT_TRUE(r.RAND_LOAD(s.fp));
  for (int i = 0; i < 624; i++) ASSERT_LT(r.mt[i], kavra_ulong(1) << 32);
  for (int i = 0; i < 2000; i++) ASSERT_LE(r.RAND_PROB(), 1.0);
}

TEST(RandomTest, ShortLoadChangesNothing) {
  Random src;
  src.SRAND(4);
  TempStream full;
  ASSERT_TRUE(src.RAND_SAVE(full.fp));
  std::vector<unsigned char> rec = full.bytes();
  // The cuts fall before the record, inside the first word, inside word 300, right before the
  // index and one byte from the end. Words must not replace the state until the index has been
  // read too.
  for (size_t len : {size_t(0), size_t(3), size_t(8 * 300 + 5), size_t(4992), size_t(4995)}) {
    Random r, ref;
    r.SRAND(123);
    ref.SRAND(123);
    draws(r, 7);
    draws(ref, 7);
    TempStream s;
    s.put(std::vector<unsigned char>(rec.begin(), rec.begin() + len));
    EXPECT_FALSE(r.RAND_LOAD(s.fp)) << len;
    EXPECT_EQ(r.mti, 7);
    EXPECT_EQ(draws(r, 800), draws(ref, 800)) << len;
  }
}

}  // namespace
