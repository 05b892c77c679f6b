// Renders a TrueType font into the toolkit's font sheet: an RGBA PNG of
// 16 x 16 square cells, byte b (Latin-1) in cell (row b / 16, column b % 16)
// counted from the top, white glyphs whose alpha is the coverage.
//
//   make_font_sheet FONT.ttf OUT.png [PIXEL_SIZE=12] [CELL=16]
//
// Each glyph sits one column into its cell on a baseline at 3/4 of the cell
// height; one column of alpha 1 follows it on the baseline, so that the
// toolkit's width rule (the inked columns) leaves a pixel between letters.
// Bytes 0-32 and 127-160 are left empty (the toolkit gives the space its own
// width).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "gui/tools/write_png.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s FONT.ttf OUT.png [PIXEL_SIZE] [CELL]\n", argv[0]);
    return 2;
  }
  const int pixelSize = argc > 3 ? atoi(argv[3]) : 12;
  const int cell = argc > 4 ? atoi(argv[4]) : 16;
  if (pixelSize < 4 || cell < 8 || cell > 64 || pixelSize > cell) {
    fprintf(stderr, "bad pixel size or cell\n");
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
    fprintf(stderr, "cannot load the font %s\n", argv[1]);
    return 1;
  }
  const int side = 16 * cell;
  const int baseline = cell * 3 / 4;
  std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4, 0);
  for (int b = 33; b < 256; ++b) {
    if (b >= 127 && b <= 160) continue;
    if (FT_Load_Char(face, b, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int x0 = (b % 16) * cell + 1, y0 = (b / 16) * cell + baseline - face->glyph->bitmap_top;
    const int width = static_cast<int>(bitmap.width) < cell - 2 ? static_cast<int>(bitmap.width) : cell - 2;
    for (int j = 0; j < static_cast<int>(bitmap.rows); ++j) {
      const int y = y0 + j;
      if (y < (b / 16) * cell || y >= (b / 16 + 1) * cell) continue;  // stays inside its cell
      for (int i = 0; i < width; ++i) {
        unsigned char coverage = bitmap.buffer[j * bitmap.pitch + i];
        unsigned char* p = &rgba[(static_cast<size_t>(y) * side + x0 + i) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = coverage;
      }
    }
    unsigned char* pad = &rgba[(static_cast<size_t>((b / 16) * cell + baseline - 1) * side + x0 + width) * 4];
    pad[0] = pad[1] = pad[2] = 255;
    pad[3] = 1;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  return writeRgbaPng(argv[2], side, side, rgba.data()) ? 0 : 1;
}
