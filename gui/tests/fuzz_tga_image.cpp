// Decodes arbitrary bytes as a TGA image. A rejected file leaves no pixels;
// an accepted one holds exactly width x height x components bytes with one
// of the reader's format pairs.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Logger::logPath = "/dev/null";
  Image image;
  if (!image.loadTGAFromMemory(data, size)) {
    if (image.getData() != nullptr) abort();
    return 0;
  }
  int c = image.getComponents(), f = image.getFormat();
  bool formatOk = c == 3 ? (f == glenum::BGR || f == glenum::RGB)
                         : c == 4 && (f == glenum::BGRA || f == glenum::RGBA);
  if (!formatOk) abort();
  if (image.getDataSize() != size_t(image.getWidth()) * image.getHeight() * c) abort();
  unsigned sum = 0;
  for (size_t i = 0; i < image.getDataSize(); ++i) sum += image.getData()[i];
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
