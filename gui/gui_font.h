// Bitmap fonts: GUIFontTexture (one glyph sheet on the GPU with its widths
// and display lists), GUIFont (a font named by its sheet's path) and
// FontsManager (the process-wide list of fonts, the default and the current
// font).
//
// A sheet is a square RGBA picture of 16 x 16 cells, byte b in cell
// (row b / 16, column b % 16) counted from the picture's first row of pixel
// data. A glyph's advance is its cell's width less the fully transparent
// columns on either side (0 for an empty cell), the space's a third of a cell;
// the line height is the picture's height / 16. Each byte gets a display
// list that draws its quad and moves right by its width, so a string is
// printed with one list call. Width look-ups use the byte's unsigned value.
//
// Fonts live until clearFonts (the world program never calls it). One thread.
#ifndef KAVRA_GUI_GUI_FONT_H_
#define KAVRA_GUI_GUI_FONT_H_

#include <memory>
#include <string>
#include <vector>

#include "gui/named_string.h"
#include "gui/texture.h"
#include "gui/tuples.h"

class Image;
class TiXmlElement;

// The glyph geometry of a sheet, found from its alpha channel alone.
struct GlyphTable {
  int cell = 0;          // cell side in pixels: width / 16
  int fontHeight = 0;    // height / 16
  int widths[256] = {};  // advances; the space's is cell / 3
  int left[256] = {};    // empty columns before each glyph (0 for an empty cell)
};

// Fills `table` from a square 4-component picture of at least 16 x 16
// pixels; otherwise false with the reason in `error`.
bool computeGlyphTable(const Image& image, GlyphTable* table, std::string* error);

class GUIFontTexture {
 public:
  GUIFontTexture() {}
  ~GUIFontTexture();
  GUIFontTexture(const GUIFontTexture&) = delete;
  GUIFontTexture& operator=(const GUIFontTexture&) = delete;

  // The sheet's texture, widths and display lists; failures are logged.
  bool load(const std::string& path);
  // Width of the widest line, height fontHeight x (1 + line breaks).
  Int2 getStringDimensions(const std::string& text) const;
  // Leading characters whose widths sum below `width` (0 for width <= 0).
  int getMaxFittingLength(const std::string& text, int width) const;
  // Draws bytes start .. end - 1 with its top-left corner at (x, y).
  void print(float x, float y, float sx, float sy, float r, float g, float b, int start, int end,
             const std::string& text);

  int getFontHeight() const { return fontHeight; }
  const int* getCharWidths() const { return charWidths; }
  unsigned getListBase() const { return listBase; }
  Texture& getTexture() { return texture; }

 private:
  void deleteLists();

  Texture texture;
  int charWidths[256] = {};
  int fontHeight = 0;
  unsigned listBase = 0;
};

class GUIFont {
 public:
  explicit GUIFont(const std::string& path = "") : path(path) {}

  // A "Font" element: path from its "path" attribute (missing: empty).
  bool loadFromElement(const TiXmlElement* element);
  // Loads the sheet; an empty path fails with "Null font path".
  bool build();

  const std::string& getPath() const { return path.getString(); }
  GUIFontTexture& getFontTexture() { return fontTexture; }

 private:
  NamedString path;
  GUIFontTexture fontTexture;
};

class FontsManager {
 public:
  // Loads a font from a "Font" element unless one of that path is listed;
  // its index, or -1.
  static int addFont(const TiXmlElement* element);
  static bool addFont(GUIFont* font);  // takes ownership; false for NULL
  static GUIFont* getFont(int index);  // NULL outside the list
  static int getFontIndex(const GUIFont* font);  // by path; -1 for none
  static void setCurrentFont(int index);
  // NULL selects the default font (nothing without one).
  static void setCurrentFont(GUIFont* font);
  static GUIFont* getCurrentFont() { return currentFont; }
  static void setDefaultFont(int index);
  static void setDefaultFont(GUIFont* font) { defaultFont = font; }
  static GUIFont* getDefaultFont() { return defaultFont; }
  // From `font`, or the default font for NULL; 0 without a font.
  static int getCharWidth(unsigned char c, GUIFont* font);
  static int getCharWidth(unsigned char c, int fontIndex);
  static void clearFonts();
  static int getFontCount() { return static_cast<int>(fonts().size()); }

 private:
  // Never destroyed: a font holds display lists and a texture, which must
  // not be released at exit, after the GL context and the texture registry.
  static std::vector<std::unique_ptr<GUIFont>>& fonts();
  static GUIFont* currentFont;
  static GUIFont* defaultFont;
};

#endif  // KAVRA_GUI_GUI_FONT_H_
