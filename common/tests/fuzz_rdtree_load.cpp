// Loads arbitrary bytes as a tree file. A rejected file must leave the tree
// as it was; an accepted one must save back to exactly the bytes it was
// read from and survive searches, insertions and removals.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "common/fileio.h"
#include "common/RDtree.h"

namespace {

// Patterns now allocated: raised before each insertion and in loadPattern, lowered in
// deletePattern. It shows leaks and double deletions as a wrong count.
int g_live = 0;

float absDistance(void* a, void* b) {
  return fabsf(*static_cast<float*>(a) - *static_cast<float*>(b));
}

void deletePattern(void* p) {
  g_live--;
  delete static_cast<float*>(p);
}

void savePattern(void* p, FILE* fp) { myfwriteFloat(static_cast<float*>(p), fp); }

// Always returns a counted pattern, even at the end of the input, where v keeps its 0.
void* loadPattern(FILE* fp) {
  float v = 0;
  myfreadFloat(&v, fp);
  g_live++;
  return new float(v);
}

void* loadPatternWith(void* object, FILE* fp) {
  // Writes through the owner pointer, so a wrong pointer handed on by the tree would show as a bad
  // access.
  ++*static_cast<int*>(object);
  return loadPattern(fp);
}

// The client pointer itself carries the 32-bit id and refers to no memory, so there is nothing to
// free.
void saveClient(void* c, FILE* fp) {
  int32_t id = static_cast<int32_t>(reinterpret_cast<intptr_t>(c));
  myfwriteInt(&id, fp);
}

void* loadClient(FILE* fp) {
  int32_t id = 0;
  myfreadInt(&id, fp);
  return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

void* loadClientWith(void* object, FILE* fp) { return loadClient(fp); }

std::vector<unsigned char> saved(RDtree* t, bool clients) {
  std::vector<unsigned char> out;
  FILE* fp = tmpfile();
  if (fp == NULL) abort();
  t->save(fp, savePattern, clients ? saveClient : NULL);
  rewind(fp);
  int c;
  while ((c = getc(fp)) != EOF) out.push_back(static_cast<unsigned char>(c));
  fclose(fp);
  return out;
}

bool load(RDtree* t, FILE* fp, bool clients, bool withOwner) {
  int owner = 0;
  if (withOwner) {
    return t->load(fp, &owner, loadPatternWith, clients ? loadClientWith : NULL);
  }
  return t->load(fp, loadPattern, clients ? loadClient : NULL);
}

void check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte selects the set-up and the rest is the tree file. A value of 5 means clients,
  // no owner and radius 1.
  const bool clients = (data[0] & 1) != 0;
  const bool withOwner = (data[0] & 2) != 0;
  const float radius = (data[0] & 4) != 0 ? 1.0f : RDtree::DEFAULT_RADIUS;
  std::vector<unsigned char> body(data + 1, data + size);
  body.push_back(0);  // fmemopen needs a non-empty buffer
  const size_t bodySize = size - 1;

  // The counter outlives a call, and the fuzzer runs many inputs in one process.
  g_live = 0;
  {
    RDtree t(radius, absDistance, deletePattern);
    for (float v : {3.0f, 9.0f, 4.0f}) {
      g_live++;
      t.insert(new float(v), NULL);
    }
    const std::vector<unsigned char> before = saved(&t, clients);
    const int liveBefore = g_live;

    FILE* fp = fmemopen(body.data(), bodySize > 0 ? bodySize : 1, "rb");
    if (fp == NULL) abort();
    // Consumes the padding byte, so that an empty body is seen as the end of the file.
    if (bodySize == 0) fgetc(fp);  // nothing to read
    const bool ok = load(&t, fp, clients, withOwner);
    const long used = ftell(fp);
    fclose(fp);

    if (!ok) {
      // A rejected load must have deleted each pattern it created and kept the old ones.
      check(g_live == liveBefore);
      check(saved(&t, clients) == before);
    } else {
      // Every value read was kept bit for bit, so saving reproduces the
      // bytes that were consumed.
      const std::vector<unsigned char> again = saved(&t, clients);
      // Comes before the memcmp because it also proves that body holds enough bytes. Input left
      // over after the tree is allowed.
      check(used >= 0 && static_cast<size_t>(used) == again.size());
      check(memcmp(again.data(), body.data(), again.size()) == 0);

      for (int k = 1; k <= 3; k++) {
        // Queries are -3, 4 and 11; the last search also passes 5 as its final argument in place
        // of -1.
        float q = static_cast<float>(k * 7 - 10);
        RDtree::RDsearch* r = t.search(&q, k, k == 3 ? 5 : -1);
        int n = 0;
        while (r != NULL) {
          RDtree::RDsearch* next = r->next;
          delete r;
          r = next;
          n++;
        }
        check(n <= k);
      }
      float q = 4.0f;
      t.remove(&q);
      g_live++;
      t.insert(new float(2.5f), NULL);
      if (t.root != NULL) {
        // The value is copied out so that the key does not point into the tree during the removal.
        q = *static_cast<float*>(t.root->pattern);
        t.remove(&q);
      }
    }
  }
  // The tree has gone out of scope here, so its destructor must have deleted the remaining
  // patterns.
  check(g_live == 0);
  return 0;
}
