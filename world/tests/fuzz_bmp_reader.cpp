// Any bytes, read as a BMP file under every combination of the reader's
// flags (the first byte picks them).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "world/images/bmp_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int flags = data[0] & 7;
  BmpImage img;
  if (readBmpMemory(data + 1, size - 1, flags, &img) == 1) {
    // Touch every output byte: the buffer must be as large as promised.
    const size_t bytes = bmpOutputRowSize(img.width, flags) * img.height;
    volatile unsigned sum = 0;
    for (size_t i = 0; i < bytes; i++) sum += img.rgbData[i];
    freeBmp(&img);
  }
  return 0;
}
