// Decodes arbitrary bytes as a PNG image. A rejected file leaves no pixels;
// an accepted one holds exactly width x height x components bytes with the
// formats that belong to its component count.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Logger::logPath = "/dev/null";
  Image image;
  if (!image.loadPNGFromMemory(data, size)) {
    if (image.getData() != nullptr) abort();
    return 0;
  }
  const int formats[5] = {0, glenum::LUMINANCE, glenum::LUMINANCE_ALPHA, glenum::RGB, glenum::RGBA};
  int c = image.getComponents();
  if (c < 1 || c > 4 || image.getFormat() != formats[c]) abort();
  if (image.getWidth() == 0 || image.getHeight() == 0) abort();
  if (image.getDataSize() != size_t(image.getWidth()) * image.getHeight() * c) abort();
  // Touch every byte so that an uninitialised or short buffer shows.
  unsigned sum = 0;
  for (size_t i = 0; i < image.getDataSize(); ++i) sum += image.getData()[i];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
