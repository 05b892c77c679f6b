/*
 * Turns a glyph sheet into per-byte widths and display lists, prints text with them and keeps the
 * process-wide font list. The sheet is measured on the CPU from its alpha bytes, uploaded as a
 * texture, and then recorded as 256 lists whose numbers run on from one base. Text dimensions need
 * only the widths, while printing also needs the lists, so a font whose lists could not be
 * allocated can still be measured but draws nothing. Look-ups by font fall back to the default
 * font when given none.
 */
#include "gui/gui_font.h"

#include <limits.h>
#include <stdint.h>

#include <algorithm>

#include "gui/draw.h"
#include "gui/image.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

std::vector<std::unique_ptr<GUIFont>>& FontsManager::fonts() {
  static std::vector<std::unique_ptr<GUIFont>>* list = new std::vector<std::unique_ptr<GUIFont>>();
  return *list;
}
GUIFont* FontsManager::currentFont = nullptr;
GUIFont* FontsManager::defaultFont = nullptr;

// `table` is written only after the checks pass, so a rejected picture leaves it untouched.
bool computeGlyphTable(const Image& image, GlyphTable* table, std::string* error) {
  const int w = image.getWidth(), h = image.getHeight();
  const int cell = w / 16;
  if (image.getComponents() != 4) {
    *error = "RGBA image required for font";
    return false;
  }
  // A square sheet of 16 x 16 cells: its line height is the cell side, which
  // is also the height of every glyph's quad.
  if (image.getData() == nullptr || cell < 1 || h != w) {
    *error = "Font picture must hold 16 x 16 square cells -> " + image.getPath();
    return false;
  }
  const unsigned char* pixels = image.getData();
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // True when column i of the cell at (row, col) has no visible pixel.
  auto emptyColumn = [&](int row, int col, int i) {
    // The + 3 selects the alpha byte, and stepping by rowBytes walks down the column. With w =
    // 256, the cell at row 4, column 1 and i = 2 start at 4 * 16 * 1024 + 18 * 4 + 3 = 65611.
    const unsigned char* p = pixels + static_cast<size_t>(row) * cell * rowBytes + (col * cell + i) * 4 + 3;
    for (int j = 0; j < cell; ++j, p += rowBytes)
      if (*p != 0) return false;
    return true;
  };
  table->cell = cell;
  table->fontHeight = h / 16;
  for (int b = 0; b < 256; ++b) {
    const int row = b / 16, col = b % 16;
    int left = 0;
    while (left < cell && emptyColumn(row, col, left)) ++left;
    // An empty cell must leave here: the scan from the right has no bound of its own and relies on
    // meeting a visible column.
    if (left == cell) {
      table->widths[b] = 0;
      table->left[b] = 0;
      continue;
    }
    int right = 0;
    while (emptyColumn(row, col, cell - 1 - right)) ++right;
    // A 16-pixel cell with 3 empty columns on the left and 5 on the right gives a width of 8.
    table->widths[b] = cell - left - right;
    table->left[b] = left;
  }
  // Set after the loop, which gives an empty space cell width 0; a 32-pixel cell yields 10.
  table->widths[32] = cell / 3;
  return true;
}

GUIFontTexture::~GUIFontTexture() { deleteLists(); }

// Zeroing the base makes a repeated call harmless, as when the destructor follows a load that got
// no lists.
void GUIFontTexture::deleteLists() {
  if (listBase != 0) drawBackend().deleteLists(listBase, 256);
  listBase = 0;
}

// A picture that cannot be read or measured returns before any member changes, so an earlier sheet
// stays usable.
bool GUIFontTexture::load(const std::string& path) {
  Image image;
  if (!image.load(path.c_str())) return Logger::writeErrorLog("Can't load font file");
  GlyphTable table;
  std::string error;
  if (!computeGlyphTable(image, &table, &error)) return Logger::writeErrorLog(error);
  if (!texture.load2D(image, glenum::CLAMP, glenum::CLAMP, glenum::LINEAR, glenum::LINEAR_MIPMAP_LINEAR, true))
    return Logger::writeErrorLog("Can't create font texture");

  DrawBackend& draw = drawBackend();
  // The old lists go before listBase is overwritten, or their numbers would be lost.
  deleteLists();
  draw.bindTexture(texture, 0);
  listBase = draw.genLists(256);
  const float width = image.getWidth();
  const int cell = table.cell;
  for (int b = 0; b < 256; ++b) {
    charWidths[b] = table.widths[b];
    // Without lists the loop still fills the widths, and print refuses to draw.
    if (listBase == 0) continue;
    const int w = charWidths[b];
    // For byte 65 (row 4, column 1) with 3 empty columns in a 256-pixel sheet, s0 = 1/16 + 3/256 =
    // 19/256 and t0 = 0.25.
    const float s0 = (b % 16) / 16.0f + table.left[b] / width, t0 = (b / 16) / 16.0f;
    const float sw = w / width, th = 1 / 16.0f;
    const Int2 quad[4] = {{w, cell}, {w, 0}, {0, cell}, {0, 0}};
    const Float2 tex[4] = {{s0 + sw, t0 + th}, {s0 + sw, t0}, {s0, t0 + th}, {s0, t0}};
    draw.beginList(listBase + b);
    draw.drawPrimitive(Primitive::TriangleStrip, quad, tex, 4);
    // The move stays in the matrix for the next glyph's list; print undoes the sum of them with
    // popMatrix.
    draw.translate(static_cast<float>(w), 0);
    draw.endList();
  }
  draw.unbindTexture(texture);
  fontHeight = table.fontHeight;
  return true;
}

// Empty text still counts as one line, and a trailing line break adds another.
Int2 GUIFontTexture::getStringDimensions(const std::string& text) const {
  // Summed in 64 bits and saturated: a long caption of wide glyphs cannot
  // overflow.
  int64_t widest = 0, line = 0, lines = 1;
  for (unsigned char c : text) {
    if (c == '\n') {
      ++lines;
      line = 0;
      continue;
    }
    line += charWidths[c];
    if (line > widest) widest = line;
  }
  const int64_t height = lines * fontHeight;
  return Int2(static_cast<int>(std::min<int64_t>(widest, INT_MAX)), static_cast<int>(std::min<int64_t>(height, INT_MAX)));
}

// The sum must stay strictly below `width`, so the character that reaches it is dropped. With
// 5-pixel glyphs, width 10 gives 1 and width 11 gives 2.
int GUIFontTexture::getMaxFittingLength(const std::string& text, int width) const {
  if (width <= 0 || text.empty() || texture.getID() == 0) return 0;
  int64_t sum = 0;
  size_t i = 0;
  while (i < text.size() && sum < width) sum += charWidths[static_cast<unsigned char>(text[i++])];
  return static_cast<int>(sum < width ? i : i - 1);
}

void GUIFontTexture::print(float x, float y, float sx, float sy, float r, float g, float b, int start, int end,
                           const std::string& text) {
  if (start < 0 || start >= end || text.size() < static_cast<size_t>(end) || listBase == 0) return;
  DrawBackend& draw = drawBackend();
  draw.setColor(r, g, b, 1);
  draw.bindTexture(texture, 0);
  draw.setBlending(true);
  draw.pushMatrix();
  // Translating before scaling keeps x and y in unscaled pixels while glyphs and advances are
  // scaled.
  draw.translate(x, y);
  draw.scale(sx, sy);
  draw.callLists(listBase, reinterpret_cast<const unsigned char*>(text.data()) + start, end - start);
  draw.popMatrix();
  draw.setBlending(false);
  draw.unbindTexture(texture);
  draw.setColor(1, 1, 1, 1);
}

bool GUIFont::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Font")) return Logger::writeErrorLog("Need a Font node in the xml file");
  path.set(readTextAttribute(element, "path"));
  return true;
}

bool GUIFont::build() {
  if (path.getString().empty()) return Logger::writeErrorLog("Null font path");
  return fontTexture.load(path.getString());
}

int FontsManager::addFont(const TiXmlElement* element) {
  std::unique_ptr<GUIFont> font(new GUIFont());
  if (!font->loadFromElement(element)) return -1;
  int listed = getFontIndex(font.get());
  // `listed` is -1 for a new path, so this one return gives a duplicate's index without loading it
  // again, and -1 when the build fails.
  if (listed >= 0 || !font->build()) return listed;
  fonts().push_back(std::move(font));
  return static_cast<int>(fonts().size()) - 1;
}

// Neither builds the font nor looks for a duplicate path; getFontIndex finds the first of equals.
bool FontsManager::addFont(GUIFont* font) {
  if (font == nullptr) return false;
  fonts().emplace_back(font);
  return true;
}

GUIFont* FontsManager::getFont(int index) {
  return index >= 0 && index < static_cast<int>(fonts().size()) ? fonts()[index].get() : nullptr;
}

int FontsManager::getFontIndex(const GUIFont* font) {
  if (font == nullptr) return -1;
  for (size_t i = 0; i < fonts().size(); ++i)
    if (fonts()[i]->getPath() == font->getPath()) return static_cast<int>(i);
  return -1;
}

void FontsManager::setCurrentFont(int index) { setCurrentFont(getFont(index)); }

// A font with the current one's path leaves the current pointer as it is.
void FontsManager::setCurrentFont(GUIFont* font) {
  if (font == nullptr) font = defaultFont;
  if (font == nullptr) return;
  if (currentFont != nullptr && currentFont->getPath() == font->getPath()) return;
  currentFont = font;
}

// An index outside the list clears the default font, whereas setCurrentFont falls back to it.
void FontsManager::setDefaultFont(int index) { setDefaultFont(getFont(index)); }

int FontsManager::getCharWidth(unsigned char c, GUIFont* font) {
  if (font == nullptr) font = defaultFont;
  return font != nullptr ? font->getFontTexture().getCharWidths()[c] : 0;
}

int FontsManager::getCharWidth(unsigned char c, int fontIndex) { return getCharWidth(c, getFont(fontIndex)); }

// Both pointers refer into the list and would dangle if kept. Destroying the fonts deletes their
// display lists, so the drawing backend must still work.
void FontsManager::clearFonts() {
  fonts().clear();
  currentFont = nullptr;
  defaultFont = nullptr;
}
