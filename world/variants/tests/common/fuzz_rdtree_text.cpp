// Arbitrary text as a tree file of the world program's edition: loading must
// stay in bounds, and a loaded tree must save, search and free cleanly.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <cmath>

#include "common/fileio.h"
#include "common/RDtree.h"

namespace {

float distance(void* a, void* b) {
  return std::fabs(*static_cast<float*>(a) - *static_cast<float*>(b));
}
void deletePattern(void* p) { delete static_cast<float*>(p); }
void savePattern(void* p, FILE* fp) { myfwriteFloat(static_cast<float*>(p), fp); }
void* loadPattern(FILE* fp) {
  float v;
  // v has no initial value, so it is used only after a read that reports 1; any other result
  // returns null before anything is allocated.
  if (myfreadFloat(&v, fp) != 1) return nullptr;
  return new float(v);
}
void saveClient(void* c, FILE* fp) {
  int32_t id = static_cast<int32_t>(reinterpret_cast<intptr_t>(c));
  myfwriteInt(&id, fp);
}
void* loadClient(void* object, FILE* fp) {
  // The result of the read is ignored, so this 0 remains when no number can be read, and the
  // client is then null.
  int32_t id = 0;
  myfreadInt(&id, fp);
  return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}
void* loadPatternWith(void* object, FILE* fp) { return loadPattern(fp); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) return 0;
  RDtree tree(distance, deletePattern);
  // The low bit of the first byte picks the load form, and that byte is still part of the text:
  // '1' (0x31) loads with clients, '0' (0x30) without.
  const bool withClients = (data[0] & 1) != 0;
  if (withClients) {
    int owner = 0;
    tree.load(in, &owner, loadPatternWith, loadClient);
  } else {
    tree.load(in, loadPattern, nullptr);
  }
  fclose(in);

  FILE* out = fopen("/dev/null", "w");
  if (out != nullptr) {
    tree.save(out, savePattern, withClients ? saveClient : nullptr);
    fclose(out);
  }
  float query = 0.5f;
  RDtree::RDsearch* found = tree.search(&query, 3, 1000);
  while (found != nullptr) {
    // next has to be read before the delete, since found is gone afterwards.
    RDtree::RDsearch* next = found->next;
    delete found;
    found = next;
  }
  return 0;
}
