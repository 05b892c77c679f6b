// Pictures for the widget tests and fuzz targets (no test framework): PNG
// writing and a font sheet whose glyph widths are known.
#ifndef KAVRA_GUI_TESTS_TEST_PICTURES_H_
#define KAVRA_GUI_TESTS_TEST_PICTURES_H_

#include <string>
#include <vector>

#include "gui/tools/write_png.h"

namespace guitest {

// Writes tightly packed RGBA rows (top row first) as a PNG file.
inline bool writePngRgba(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  return writeRgbaPng(path.c_str(), width, height, rgba.data());
}

// The test sheet: 16-pixel cells; byte b (33..126 and 161..255) is inked in
// `glyphWidth(b)` columns starting `glyphLeft(b)` columns into its cell; the
// other cells are empty.
inline int glyphWidth(int b) { return (b > 32 && b < 127) || b > 160 ? 2 + b % 7 : 0; }
inline int glyphLeft(int b) { return 1 + b % 3; }
inline int textWidth(const std::string& s) {
  int w = 0;
  for (unsigned char c : s) w += c == ' ' ? 5 : glyphWidth(c);
  return w;
}

inline std::vector<unsigned char> fontSheetPixels(int cell, int rows) {
  const int w = 16 * cell, h = rows * cell;
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
  for (int b = 0; b < 256 && b / 16 < rows; ++b) {
    const int gw = glyphWidth(b) * cell / 16, left = glyphLeft(b) * cell / 16;
    for (int j = cell / 8; j < cell - cell / 8; ++j)
      for (int i = left; i < left + gw; ++i) {
        unsigned char* p = &px[(static_cast<size_t>(b / 16 * cell + j) * w + (b % 16) * cell + i) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = j == cell / 8 ? 1 : 255;  // a faint top row still counts as ink
      }
  }
  return px;
}

inline bool writeFontSheet(const std::string& path, int cell = 16, int rows = 16) {
  return writePngRgba(path, 16 * cell, rows * cell, fontSheetPixels(cell, rows));
}

}  // namespace guitest

#endif  // KAVRA_GUI_TESTS_TEST_PICTURES_H_
