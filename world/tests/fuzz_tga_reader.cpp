// Any bytes, read as a TGA file.
#include <stddef.h>
#include <stdint.h>

#include "world/images/tga_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TgaTexture t;
  if (readTgaMemory(data, size, &t)) {
    const size_t bytes = static_cast<size_t>(t.bpp / 8) * t.width * t.height;
    // Reading each promised byte lets a memory checker catch a short buffer; volatile keeps the
    // unused sum from being optimised away.
    volatile unsigned sum = 0;
    for (size_t i = 0; i < bytes; i++) sum += t.imageData[i];
    freeTga(&t);
  }
  return 0;
}
