// Tree files of the world program's edition: the same sequence of values as
// the binary form, one per line, and path forms that open in text mode.
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/fileio.h"
#include "common/RDtree.h"
#include "common/tests/temp_dir.h"
#include "world/variants/tests/common/temp_text.h"

namespace {

float numberDistance(void* a, void* b) {
  return std::fabs(*static_cast<float*>(a) - *static_cast<float*>(b));
}
void deleteNumber(void* p) { delete static_cast<float*>(p); }

void saveNumber(void* p, FILE* fp) { myfwriteFloat(static_cast<float*>(p), fp); }
void* loadNumber(FILE* fp) {
  float v;
  if (myfreadFloat(&v, fp) != 1) return nullptr;
  return new float(v);
}
void* loadNumberWith(void* object, FILE* fp) {
  // The int behind object counts the calls, one per pattern read, which lets a test check how many
  // nodes a load went through.
  ++*static_cast<int*>(object);
  return loadNumber(fp);
}

// Clients are small ids stored in the pointer.
void saveId(void* c, FILE* fp) {
  int32_t id = static_cast<int32_t>(reinterpret_cast<intptr_t>(c));
  myfwriteInt(&id, fp);
}
void* loadId(FILE* fp) {
  int32_t id = 0;
  myfreadInt(&id, fp);
  return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}
// object is left alone here, so clients do not add to the count kept by loadNumberWith.
void* loadIdWith(void* object, FILE* fp) { return loadId(fp); }

void insertNumbers(RDtree* tree, std::initializer_list<float> values) {
  // Ids start at 1 and follow the order of insertion, so no client is null.
  intptr_t id = 1;
  for (float v : values) tree->insert(new float(v), reinterpret_cast<void*>(id++));
}

std::string saved(RDtree* tree, bool clients) {
  TempText file;
  tree->save(file.fp, saveNumber, clients ? saveId : nullptr);
  return file.text();
}

TEST(RDtreeText, NodesInPreorderOnePerLine) {
  // With radius 1, inserting 0, 1 and 5 gives 0, child 5, grandchild 1.
  RDtree tree(1.0f, numberDistance, deleteNumber);
  // The values get ids 1, 2 and 3 in this order. In preorder 5 comes before 1, so the ids appear
  // as 1, 3, 2, and the last distance is |1 - 5| = 4, measured to the parent.
  insertNumbers(&tree, {0, 1, 5});
  EXPECT_EQ(
      "1\n"
      "0.000000\n0.000000\n1\n"  // root: pattern, distance, one child
      "5.000000\n5.000000\n1\n"
      "1.000000\n4.000000\n0\n",
      saved(&tree, false));
  EXPECT_EQ(
      "1\n"
      "0.000000\n1\n0.000000\n1\n"  // clients follow the patterns
      "5.000000\n3\n5.000000\n1\n"
      "1.000000\n2\n4.000000\n0\n",
      saved(&tree, true));
}

TEST(RDtreeText, EmptyTreeIsASingleZero) {
  RDtree tree(numberDistance, deleteNumber);
  EXPECT_EQ("0\n", saved(&tree, true));
  TempText file("0\n");
  // A node is put in first, so the load has to replace it: reading a valid empty tree succeeds and
  // clears the old content.
  insertNumbers(&tree, {3});
  EXPECT_TRUE(tree.load(file.fp, loadNumber, loadId));
  EXPECT_EQ("0\n", saved(&tree, true));
}

TEST(RDtreeText, SaveLoadSaveGivesTheSameText) {
  RDtree tree(numberDistance, deleteNumber);
  // 1e-7 is written as 0.000000 and comes back as 0, which saves as the same text again. The
  // repeated 10 keeps a node of its own, hence the 11 calls below.
  insertNumbers(&tree, {10, 3.25f, 7, -2, 10, 0.5f, 99, 42, 41.75f, 8, 1e-7f});
  const std::string first = saved(&tree, true);

  TempText file(first);
  RDtree back(numberDistance, deleteNumber);
  int calls = 0;
  ASSERT_TRUE(back.load(file.fp, &calls, loadNumberWith, loadIdWith));
  EXPECT_EQ(11, calls);
  EXPECT_EQ(first, saved(&back, true));

  // The loaded tree answers searches with the same clients.
  float query = 40;
  // 41.75 is 1.75 away from 40 and 42 is 2 away, so the ninth value inserted is the nearest.
  RDtree::RDsearch* hit = back.search(&query, 1, -1);
  ASSERT_NE(nullptr, hit);
  EXPECT_EQ(9, reinterpret_cast<intptr_t>(hit->node->client));  // 41.75
  delete hit;
}

TEST(RDtreeText, PathFormsUseTextFiles) {
  TempDir dir;
  const std::string path = dir.file("tree.txt");

  RDtree tree(numberDistance, deleteNumber);
  insertNumbers(&tree, {1, 2, 300});
  ASSERT_TRUE(tree.save(path.c_str(), saveNumber, saveId));

  FILE* f = fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, f);
  TempText copy;
  int c;
  while ((c = getc(f)) != EOF) putc(c, copy.fp);
  fclose(f);
  EXPECT_EQ(saved(&tree, true), copy.text());

  RDtree back(numberDistance, deleteNumber);
  EXPECT_TRUE(back.load(path.c_str(), loadNumber, loadId));
  EXPECT_EQ(saved(&tree, true), saved(&back, true));
  // back already holds the tree from the load before; the second load replaces it and asks for
  // three patterns again.
  int calls = 0;
  EXPECT_TRUE(back.load(path.c_str(), &calls, loadNumberWith, loadIdWith));
  EXPECT_EQ(3, calls);

  // The folder none does not exist, so neither reading nor writing can open the file, and the
  // failed load must leave back as it was.
  const std::string missing = dir.file("none/tree.txt");
  EXPECT_FALSE(back.load(missing.c_str(), loadNumber, loadId));
  EXPECT_FALSE(tree.save(missing.c_str(), saveNumber, saveId));
  EXPECT_EQ(saved(&tree, true), saved(&back, true));
}

TEST(RDtreeText, DamagedTextKeepsTheTree) {
  const char* cases[] = {
      "1\n0.5\n",                 // no distance
      "1\n0.5\n0.0\n",            // no child count
      "1\n0.5\n0.0\n3\n1.0\n1.0\n0\n",  // fewer children than counted
      "1\n",                      // no root pattern
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    RDtree tree(numberDistance, deleteNumber);
    insertNumbers(&tree, {4, 5});
    // This text is the reference: a load that fails, even after a root and a child were read, must
    // leave 4 and 5 in place.
    const std::string before = saved(&tree, false);
    TempText file(text);
    EXPECT_FALSE(tree.load(file.fp, loadNumber, nullptr));
    EXPECT_EQ(before, saved(&tree, false));
  }
}

}  // namespace
