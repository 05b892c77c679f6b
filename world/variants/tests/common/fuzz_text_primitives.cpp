// Arbitrary text through every text primitive of the world program's
// edition, with sentinels around the buffers of the sized reads.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "common/fileio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) return 0;
  const int len = data[0] % 17;
  for (int round = 0; round < 64 && !feof(in); round++) {
    int32_t i;
    int16_t s;
    kavra_ulong l;
    uint64_t ll;
    float f;
    double d;
    bool b;
    unsigned char c;
    // Exactly len + 1 bytes from the heap, so ASan sees any overrun.
    char* str = static_cast<char*>(malloc(static_cast<size_t>(len) + 1));
    unsigned char* bytes = static_cast<unsigned char*>(malloc(len > 0 ? len : 1));
    switch (round % 10) {
      case 0: myfreadInt(&i, in); break;
      case 1: myfreadShort(&s, in); break;
      case 2: myfreadLong(&l, in); break;
      case 3: myfreadLongLong(&ll, in); break;
      case 4: myfreadFloat(&f, in); break;
      case 5: myfreadDouble(&d, in); break;
      case 6: myfreadBool(&b, in); break;
      case 7: myfreadChar(&c, in); break;
      case 8: myfreadBytes(bytes, len, in); break;
      case 9:
        if (myfreadString(str, len, in) > 0) {
          if (strlen(str) > static_cast<size_t>(len)) abort();
        }
        break;
    }
    free(str);
    free(bytes);
  }
  fclose(in);
  return 0;
}
