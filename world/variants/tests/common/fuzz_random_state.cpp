// Arbitrary text as a generator state of the world program's edition: the
// load must stay in bounds, and the generator must keep drawing safely.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "common/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) return 0;
  Random r(1u);
  r.RAND_PUSH();
  r.RAND_LOAD(in);
  fclose(in);
  volatile kavra_ulong sink = 0;
  for (int i = 0; i < 1300; i++) sink ^= r.RAND();
  sink ^= static_cast<kavra_ulong>(r.RAND_CHOICE(7));
  r.RAND_POP();
  (void)sink;
  return 0;
}
