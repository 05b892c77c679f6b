// GUIText: a widget caption. A string (possibly of several lines) with a font
// index, a colour and two scales; it measures itself lazily (after every
// change of the string) and prints itself line by line through its font's
// display lists.
//
// A font index that names no listed font means the default font; the first
// time a text falls back to the default font it is bound to its index. With
// no font at all a text neither measures nor prints.
#ifndef KAVRA_GUI_GUI_TEXT_H_
#define KAVRA_GUI_GUI_TEXT_H_

#include <string>

#include "gui/tuples.h"

class GUIFont;
class TiXmlElement;

// A glyph scale kept within lowest..20 (NaN counts as lowest).
inline float clampScale(float s, float lowest) { return !(s >= lowest) ? lowest : s > 20 ? 20 : s; }

class GUIText {
 public:
  explicit GUIText(const std::string& text = "");
  virtual ~GUIText() {}

  // A "Text" element: children Color (as read, 0..1) and Font, attributes
  // hScale and wScale (1 when missing), fontIndex and string.
  virtual bool loadFromElement(const TiXmlElement* element);

  void setString(const std::string& text);  // an empty string is ignored
  void setString(const char* text);         // NULL is ignored, "" empties
  GUIText& operator=(const std::string& text) {
    setString(text);
    return *this;
  }
  const std::string& getString() const { return string; }
  void clear();

  int getFontIndex() const { return fontIndex; }
  void setFontIndex(int index) { fontIndex = index; }
  void setWidthScale(float s);   // clamped to 0.1..20
  void setHeightScale(float s);
  void setScales(float w, float h);
  float getWidthScale() const { return wScale; }
  float getHeightScale() const { return hScale; }
  void setColor(float r, float g, float b) { color.set(r, g, b); }
  const Float3& getColor() const { return color; }

  // Measures when `update` is raised and a font is at hand.
  void computeDimensions();
  int getWidth() const { return size.x; }
  int getHeight() const { return size.y; }
  bool getUpdate() const { return update; }
  void setUpdate(bool u) { update = u; }

  // Characters start .. end - 1 (end < 0: to the end), top-left at (x, y).
  void print(int x, int y, int start = 0, int end = -1);
  void printCenteredX(int x, int y, int start = 0, int end = -1);
  void printCenteredY(int x, int y, int start = 0, int end = -1);
  void printCentered(int x, int y, int start = 0, int end = -1);


 private:
  // The font last selected for measuring or printing, or the default font:
  // this text's own font right after setCurrentFont(fontIndex).
  GUIFont* font() const;

  std::string string;
  Int2 size;
  float wScale, hScale;
  Float3 color;
  bool update;
  int fontIndex;
};

#endif  // KAVRA_GUI_GUI_TEXT_H_
