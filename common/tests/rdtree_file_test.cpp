/*
 * Checks that an RDtree written to a stream and read back has the same shape, distances, patterns
 * and clients, and that a damaged stream leaves the existing tree intact. The tree handles
 * patterns and clients through callbacks, so the helpers here supply functions that save, load,
 * print, measure and delete them. Expected files are either built value by value with Image or
 * taken from a first save and compared byte for byte. Loading comes in two forms, with plain
 * callbacks and with callbacks that also get an object, and several tests run both through a loop
 * over form. The count g_live ties the tests together by exposing patterns that were leaked or
 * freed twice.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "common/RDtree.h"
#include "common/tests/temp_dir.h"
#include "gtest/gtest.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Patterns are heap floats; clients are small ids held in the pointer.
int g_live = 0;  // patterns made and not yet freed

float absDistance(void* a, void* b) {
  return fabsf(*static_cast<float*>(a) - *static_cast<float*>(b));
}

void* newPattern(float v) {
  g_live++;
  return new float(v);
}

void deletePattern(void* p) {
  g_live--;
  delete static_cast<float*>(p);
}

void savePattern(void* p, FILE* fp) { myfwriteFloat(static_cast<float*>(p), fp); }

// A stored -999 stands for a record the reader cannot turn into a pattern.
void* loadPattern(FILE* fp) {
  float v = 0;
  if (myfreadFloat(&v, fp) != 1 || v == -999.0f) return NULL;
  return newPattern(v);
}

// The id is kept in the pointer value itself, so nothing is allocated or freed for a client.
void saveClient(void* c, FILE* fp) {
  int32_t id = static_cast<int32_t>(reinterpret_cast<intptr_t>(c));
  myfwriteInt(&id, fp);
}

// A failed read yields id 0 and is not reported, so the tree has to notice a cut at this place by
// itself.
void* loadClient(FILE* fp) {
  int32_t id = 0;
  myfreadInt(&id, fp);
  return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

struct Owner {
  int patterns = 0;
  int clients = 0;
};

// Counts the call before reading, so a pattern that fails to load is counted as well. The counts
// show that the object reached the callback.
void* loadPatternWith(void* object, FILE* fp) {
  static_cast<Owner*>(object)->patterns++;
  return loadPattern(fp);
}

void* loadClientWith(void* object, FILE* fp) {
  static_cast<Owner*>(object)->clients++;
  return loadClient(fp);
}

void printPattern(void* p, FILE* fp) { fprintf(fp, "%g", *static_cast<float*>(p)); }

// Ids start at 1, so an inserted client differs from the null pointer that stands for no client.
// The tree takes over the new patterns and frees them through deletePattern.
void fill(RDtree* t, const std::vector<float>& values) {
  for (size_t i = 0; i < values.size(); i++) {
    t->insert(newPattern(values[i]), reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
  }
}

Bytes contents(FILE* fp) {
  Bytes out;
  fflush(fp);
  rewind(fp);
  int c;
  while ((c = getc(fp)) != EOF) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// Without a client function the ids are left out of the stream altogether, which gives a shorter
// record.
Bytes saved(RDtree* t, bool clients) {
  FILE* fp = tmpfile();
  t->save(fp, savePattern, clients ? saveClient : NULL);
  Bytes b = contents(fp);
  fclose(fp);
  return b;
}

FILE* streamOf(const Bytes& b) {
  FILE* fp = tmpfile();
  if (!b.empty()) fwrite(b.data(), 1, b.size(), fp);
  rewind(fp);
  return fp;
}

std::string printed(RDtree* t) {
  FILE* fp = tmpfile();
  t->print(printPattern, fp);
  Bytes b = contents(fp);
  fclose(fp);
  return std::string(b.begin(), b.end());
}

// Little-endian image of the values a tree file holds.
struct Image {
  Bytes b;
  // Appends the low byte first and returns the object, so a file can be written as one chain of
  // calls.
  Image& i(int32_t v) {
    for (int k = 0; k < 4; k++) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Image& f(float v) {
    uint32_t u;
    // Copies the bits of the float; a conversion would store its rounded value instead.
    memcpy(&u, &v, 4);
    return i(static_cast<int32_t>(u));
  }
  // pattern, client, distance
  Image& node(float pattern, int32_t client, float distance) { return f(pattern).i(client).f(distance); }
};

class RDtreeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { g_live = 0; }
  // Runs after the test body's trees are destroyed. A count above 0 means a leak, one below 0 a
  // double free.
  void TearDown() override { EXPECT_EQ(g_live, 0) << "patterns leaked or freed twice"; }
};

TEST_F(RDtreeFileTest, EmptyTreeIsASingleZero) {
  RDtree t(absDistance, deletePattern);
  EXPECT_EQ(saved(&t, true), Image().i(0).b);
  EXPECT_EQ(printed(&t), "<RDtree>\n</RDtree>\n");

  fill(&t, {1, 2});
  // Loading an empty tree over a filled one is a success that empties it, not an error.
  FILE* fp = streamOf(Image().i(0).b);
  EXPECT_TRUE(t.load(fp, loadPattern, loadClient));
  fclose(fp);
  EXPECT_EQ(t.root, nullptr);
  EXPECT_EQ(g_live, 0);  // the old patterns were freed
}

TEST_F(RDtreeFileTest, NodesArePreorderEachFollowedByItsChildCount) {
  RDtree t(0.0f, absDistance, deletePattern);
  fill(&t, {0, 1, 2});  // 0 -> [1, 2]
  Image want;
  // A leading 1 says that a root follows. Node 0 has id 1, distance 0 and two children; nodes 1
  // and 2 follow at distances 1 and 2 from it, both with the child count 0.
  want.i(1).node(0, 1, 0).i(2).node(1, 2, 1).i(0).node(2, 3, 2).i(0);
  EXPECT_EQ(saved(&t, true), want.b);

  Image noClients;
  noClients.i(1).f(0).f(0).i(2).f(1).f(1).i(0).f(2).f(2).i(0);
  EXPECT_EQ(saved(&t, false), noClients.b);
}

TEST_F(RDtreeFileTest, SaveLoadSaveKeepsShapeBytesAndSearches) {
  RDtree t(2.0f, absDistance, deletePattern);
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(-50, 50);
  std::vector<float> v;
  for (int i = 0; i < 300; i++) v.push_back(u(rng));
  fill(&t, v);
  // Removes every fourth value, 75 of 300, so 225 nodes remain. This also tests shapes that plain
  // inserting may not produce.
  for (int i = 0; i < 300; i += 4) t.remove(&v[i]);
  const Bytes first = saved(&t, true);

  for (int form = 0; form < 2; form++) {
    RDtree back(2.0f, absDistance, deletePattern);
    FILE* fp = streamOf(first);
    Owner owner;
    bool ok = form == 0 ? back.load(fp, loadPattern, loadClient)
                        : back.load(fp, &owner, loadPatternWith, loadClientWith);
    ASSERT_TRUE(ok);
    // The load must use up the whole file and stop at its end.
    EXPECT_EQ(ftell(fp), static_cast<long>(first.size()));
    fclose(fp);
    if (form == 1) {
      EXPECT_EQ(owner.patterns, 225);
      EXPECT_EQ(owner.clients, 225);
    }
    EXPECT_EQ(saved(&back, true), first);
    EXPECT_EQ(printed(&back), printed(&t));
    for (int q = 0; q < 50; q++) {
      float query = u(rng);
      RDtree::RDsearch* a = t.search(&query, 3, -1);
      RDtree::RDsearch* b = back.search(&query, 3, -1);
      // Both searches must return exactly three results in the same order. Results form a linked
      // list that the caller frees, so next is read before the element is deleted.
      for (int k = 0; k < 3; k++) {
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(*static_cast<float*>(a->node->pattern), *static_cast<float*>(b->node->pattern));
        EXPECT_EQ(a->node->client, b->node->client);
        EXPECT_EQ(a->distance, b->distance);
        RDtree::RDsearch* na = a->next;
        RDtree::RDsearch* nb = b->next;
        delete a;
        delete b;
        a = na;
        b = nb;
      }
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(b, nullptr);
    }
  }
}

TEST_F(RDtreeFileTest, LoadingReplacesTheTreeAndFreesItsPatterns) {
  RDtree source(1.0f, absDistance, deletePattern);
  fill(&source, {7, 8});
  const Bytes file = saved(&source, true);
  for (int form = 0; form < 2; form++) {
    RDtree t(2.0f, absDistance, deletePattern);
    t.srchStkSize = 64;
    fill(&t, {1, 2, 3, 4});
    int before = g_live;
    FILE* fp = streamOf(file);
    Owner owner;
    ASSERT_TRUE(form == 0 ? t.load(fp, loadPattern, loadClient)
                          : t.load(fp, &owner, loadPatternWith, loadClientWith));
    fclose(fp);
    // The source's 2 patterns and the tree's 4 make 6 before the load. The 4 are freed and 2 are
    // loaded, which leaves 4.
    EXPECT_EQ(g_live, before - 4 + 2);
    EXPECT_EQ(saved(&t, true), file);
    EXPECT_EQ(t.radius, 2.0f);  // neither is stored in the file
    EXPECT_EQ(t.srchStkSize, 64);
  }
}

TEST_F(RDtreeFileTest, WithoutClientFunctionsClientsAreNull) {
  RDtree t(1.0f, absDistance, deletePattern);
  fill(&t, {0, 1, 5});
  const Bytes file = saved(&t, false);
  // The 4-byte flag is followed by three nodes of pattern, distance and child count, 12 bytes
  // apiece: 40 in total.
  EXPECT_EQ(file.size(), 4u + 3 * 12);
  RDtree back(1.0f, absDistance, deletePattern);
  FILE* fp = streamOf(file);
  ASSERT_TRUE(back.load(fp, loadPattern, NULL));
  fclose(fp);
  EXPECT_EQ(back.root->client, nullptr);
  EXPECT_EQ(back.root->firstChild->client, nullptr);
  EXPECT_EQ(back.root->firstChild->firstChild->client, nullptr);
  // A distance is measured to the parent, here |5 - 1| = 4, and not to the root.
  EXPECT_EQ(back.root->firstChild->firstChild->distance, 4.0f);
  EXPECT_EQ(saved(&back, false), file);

  Owner owner;
  fp = streamOf(file);
  ASSERT_TRUE(back.load(fp, &owner, loadPatternWith, NULL));
  fclose(fp);
  EXPECT_EQ(owner.patterns, 3);
  EXPECT_EQ(owner.clients, 0);
}

// The tree from inserting 0, 1, 5 and -0.25 with radius 1. The 5 stands above the 1 although it
// was inserted later, and 1 shows its distance to that parent, |1 - 5| = 4.
const char kPrinted015[] =
    "<RDtree>\n"
    "<node>\n"
    "  <pattern>0</pattern>\n"
    "  <distance>0.000000</distance>\n"
    "  <children>\n"
    "  <node>\n"
    "    <pattern>5</pattern>\n"
    "    <distance>5.000000</distance>\n"
    "    <children>\n"
    "    <node>\n"
    "      <pattern>1</pattern>\n"
    "      <distance>4.000000</distance>\n"
    "      <children>\n"
    "      </children>\n"
    "    </node>\n"
    "    </children>\n"
    "  </node>\n"
    "  <node>\n"
    "    <pattern>-0.25</pattern>\n"
    "    <distance>0.250000</distance>\n"
    "    <children>\n"
    "    </children>\n"
    "  </node>\n"
    "  </children>\n"
    "</node>\n"
    "</RDtree>\n";

TEST_F(RDtreeFileTest, PrintIndentsTwoSpacesPerLevel) {
  RDtree t(1.0f, absDistance, deletePattern);
  fill(&t, {0, 1, 5, -0.25f});
  EXPECT_EQ(printed(&t), kPrinted015);

  ::testing::internal::CaptureStdout();
  // A null path prints to standard output, which must stay open for the caller.
  bool ok = t.print(NULL, printPattern);
  fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), kPrinted015);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(t.print("/nonexistent-dir/tree.txt", printPattern));
  // On Linux this device opens normally but refuses the data. So short a text may stay in the
  // buffer until the stream is flushed, so the result has to take flushing into account.
  EXPECT_FALSE(t.print("/dev/full", printPattern)) << "a print that was lost";
}

TEST_F(RDtreeFileTest, PathFormsOpenBinaryFiles) {
  TempDir dir;
  const std::string path = dir.file("tree.bin");
  const std::string printPath = dir.file("tree.txt");
  const std::string missing = dir.file("none/tree.bin");

  RDtree t(1.0f, absDistance, deletePattern);
  fill(&t, {0, 1, 5, -0.25f});
  ASSERT_TRUE(t.save(path.c_str(), savePattern, saveClient));
  FILE* fp = fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(contents(fp), saved(&t, true));
  fclose(fp);

  RDtree back(1.0f, absDistance, deletePattern);
  EXPECT_TRUE(back.load(path.c_str(), loadPattern, loadClient));
  EXPECT_EQ(saved(&back, true), saved(&t, true));
  Owner owner;
  EXPECT_TRUE(back.load(path.c_str(), &owner, loadPatternWith, loadClientWith));
  EXPECT_EQ(owner.patterns, 4);

  EXPECT_FALSE(back.load(missing.c_str(), loadPattern, loadClient));
  EXPECT_FALSE(back.load(missing.c_str(), &owner, loadPatternWith, loadClientWith));
  // The directory does not exist, so the open fails. None of these calls may change the tree, as
  // the next line checks for back.
  EXPECT_FALSE(t.save(missing.c_str(), savePattern, saveClient));
  EXPECT_EQ(saved(&back, true), saved(&t, true));

  ASSERT_TRUE(t.print(printPath.c_str(), printPattern));
  fp = fopen(printPath.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  Bytes text = contents(fp);
  fclose(fp);
  EXPECT_EQ(std::string(text.begin(), text.end()), kPrinted015);
}

// A damaged file fails, frees whatever it produced and leaves the tree as
// it was.
TEST_F(RDtreeFileTest, SaveByPathReportsFailedWrites) {
  RDtree t(1.0f, absDistance, deletePattern);
  fill(&t, {0, 1, 5, -0.25f});
  // The file opens, but its data cannot be written, so success must depend on more than the open.
  EXPECT_FALSE(t.save("/dev/full", savePattern, saveClient));
}

// Tries both load forms on a tree that already holds three patterns. The load must return false,
// the number of live patterns must be the same afterwards, and the old tree must still save to the
// same bytes.
void expectRejected(const Bytes& file, bool clients, const std::string& what) {
  SCOPED_TRACE(what);
  for (int form = 0; form < 2; form++) {
    RDtree t(1.0f, absDistance, deletePattern);
    fill(&t, {3, 9, 4});
    const Bytes before = saved(&t, true);
    int live = g_live;
    FILE* fp = streamOf(file);
    Owner owner;
    bool ok = form == 0
                  ? t.load(fp, loadPattern, clients ? loadClient : NULL)
                  : t.load(fp, &owner, loadPatternWith, clients ? loadClientWith : NULL);
    fclose(fp);
    EXPECT_FALSE(ok);
    // Patterns made before the error was met must have been freed again, and the old ones kept.
    EXPECT_EQ(g_live, live);
    EXPECT_EQ(saved(&t, true), before);
  }
}

TEST_F(RDtreeFileTest, EveryTruncationIsRejected) {
  RDtree t(1.0f, absDistance, deletePattern);
  fill(&t, {0, 1, 5, -0.25f, 2, 2.5f});
  for (bool clients : {true, false}) {
    const Bytes file = saved(&t, clients);
    // Stops one byte short of the full file, which would load. The cuts fall inside the flag,
    // patterns, ids, distances and child counts.
    for (size_t n = 0; n < file.size(); n++) {
      expectRejected(Bytes(file.begin(), file.begin() + n), clients,
                     "truncated to " + std::to_string(n) + (clients ? " with clients" : ""));
    }
  }
}

TEST_F(RDtreeFileTest, ImpossibleValuesAreRejected) {
  struct Case {
    const char* what;
    Image file;
  };
  // The flag may be 0 or 1, and a child count may not be negative. A huge count is followed by one
  // child at most, so the load has to fail when the records run out. The value -999 makes
  // loadPattern return NULL; in the last case two patterns already exist by then and must be
  // freed.
  const Case cases[] = {
      {"flag 2", Image().i(2).node(1, 1, 0).i(0)},
      {"flag -1", Image().i(-1)},
      {"negative root child count", Image().i(1).node(1, 1, 0).i(-1)},
      {"negative inner child count", Image().i(1).node(1, 1, 0).i(1).node(2, 2, 1).i(-5)},
      {"huge root child count", Image().i(1).node(1, 1, 0).i(0x7fffffff).node(2, 2, 1).i(0)},
      {"huge inner child count", Image().i(1).node(1, 1, 0).i(1).node(2, 2, 1).i(0x7fffffff)},
      {"more children than stored", Image().i(1).node(1, 1, 0).i(3).node(2, 2, 1).i(0).node(3, 3, 2).i(0)},
      {"record without its distance", Image().i(1).f(1).i(1)},
      {"root pattern unreadable", Image().i(1).node(-999, 1, 0).i(0)},
      {"child pattern unreadable", Image().i(1).node(1, 1, 0).i(2).node(2, 2, 1).i(0).node(-999, 3, 1).i(0)},
  };
  for (const Case& c : cases) expectRejected(c.file.b, true, c.what);
}

TEST_F(RDtreeFileTest, LoadStopsRightAfterTheTree) {
  Image file;
  file.i(1).node(1, 1, 0).i(1).node(2, 2, 1).i(0);
  const size_t treeSize = file.b.size();
  file.i(12345);  // what the owner stores next
  RDtree t(absDistance, deletePattern);
  FILE* fp = streamOf(file.b);
  ASSERT_TRUE(t.load(fp, loadPattern, loadClient));
  // A tree can be one part of a larger file, so the load must leave the stream at the first byte
  // after its last node.
  EXPECT_EQ(ftell(fp), static_cast<long>(treeSize));
  int32_t next = 0;
  EXPECT_EQ(myfreadInt(&next, fp), 1);
  EXPECT_EQ(next, 12345);
  fclose(fp);
}

TEST_F(RDtreeFileTest, VeryDeepTreeLoadsSavesAndFrees) {
  // A chain far deeper than recursion could follow.
  const int depth = 300000;
  Image file;
  file.i(1);
  // Each node but the last has one child. Nodes lie 1 apart, and the root has the distance 0.
  for (int k = 0; k < depth; k++) file.node(static_cast<float>(k), k, k == 0 ? 0.0f : 1.0f).i(k + 1 < depth ? 1 : 0);
  {
    // The inner block destroys the tree before the final count. Loading, saving and freeing must
    // therefore all manage without one call level per node, or the stack would overflow.
    RDtree t(absDistance, deletePattern);
    FILE* fp = streamOf(file.b);
    ASSERT_TRUE(t.load(fp, loadPattern, loadClient));
    fclose(fp);
    EXPECT_EQ(g_live, depth);
    EXPECT_EQ(saved(&t, true), file.b);
  }
  EXPECT_EQ(g_live, 0);
}

}  // namespace
