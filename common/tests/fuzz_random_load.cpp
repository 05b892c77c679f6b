// Loads a generator state from arbitrary bytes, then draws across a
// regeneration and through push and pop.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "common/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (size == 0 || fp == NULL) {
    if (fp) fclose(fp);
    return 0;
  }
  Random r;
  r.SRAND(1);
  r.RAND_PUSH();
  bool loaded = r.RAND_LOAD(fp);
  fclose(fp);
  if (r.mti < 0 || r.mti > 625) abort();
  if (!loaded && r.mti != 624) abort();  // a failed load leaves the seeded state
  for (int i = 0; i < 700; i++) {
    if (r.RAND_PROB() > 1.0) abort();
  }
  r.RAND_POP();
  return 0;
}
