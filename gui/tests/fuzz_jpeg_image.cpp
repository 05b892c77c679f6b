// Decodes arbitrary bytes as a JPEG image. A rejected file leaves no pixels;
// an accepted one holds width x height x components bytes with the formats
// of its component count, and decoding it again gives the same bytes (no
// state is kept between decodes).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Logger::logPath = "/dev/null";
  Image image;
  if (!image.loadJPEGFromMemory(data, size)) {
    if (image.getData() != nullptr) abort();
    return 0;
  }
  int c = image.getComponents();
  if (!(c == 3 && image.getFormat() == glenum::BGR) && !(c == 1 && image.getFormat() == glenum::LUMINANCE))
    abort();
  if (image.getDataSize() != size_t(image.getWidth()) * image.getHeight() * c) abort();
  Image again;
  if (!again.loadJPEGFromMemory(data, size) || again.getDataSize() != image.getDataSize() ||
      memcmp(again.getData(), image.getData(), image.getDataSize()) != 0)
    abort();
  return 0;
}
