// Cuts a font's glyph table from arbitrary pictures: two bytes of width, two
// of height (each up to 512), one of components, then the pixels (repeated to
// fill the picture). A table is accepted only from a square 4-component
// picture of 16 x 16 cells, and then every width lies within its cell.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "gui/gl_enums.h"
#include "gui/gui_font.h"
#include "gui/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const int w = (data[0] | data[1] << 8) % 513, h = (data[2] | data[3] << 8) % 513;
  const int components = 1 + data[4] % 4;
  Image image;
  image.setWidth(static_cast<uint16_t>(w));
  image.setHeight(static_cast<uint16_t>(h));
  image.setComponents(components);
  image.setFormat(glenum::RGBA);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * components);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = size > 5 ? data[5 + i % (size - 5)] : 0;
  if (!pixels.empty()) image.setData(pixels.data());
  GlyphTable table;
  std::string error;
  if (!computeGlyphTable(image, &table, &error)) {
    if (error.empty()) abort();
    return 0;
  }
  if (components != 4 || table.cell < 1 || h != w || table.fontHeight != h / 16) abort();
  for (int b = 0; b < 256; ++b)
    if (table.widths[b] < 0 || table.widths[b] > table.cell || table.left[b] + table.widths[b] > table.cell) abort();
  return 0;
}
