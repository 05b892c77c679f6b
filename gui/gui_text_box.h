// GUITextBox: a one-line text entry field with a blinking caret.
//
// A click in the box gives it the focus and puts the caret on the character
// boundary at or right of the pointer; typed characters (32..126) are
// inserted at the caret, 8 deletes before it and 127 at it; a click elsewhere
// takes the focus and hides the caret. The box never scrolls: it shows the
// leading characters that fit.
//
// The caret is kept as a character index into the caption, so it stays
// between the same characters when the box moves in a new layout; its window
// x is worked out from the caption's glyph widths when needed.
#ifndef KAVRA_GUI_GUI_TEXT_BOX_H_
#define KAVRA_GUI_GUI_TEXT_BOX_H_

#include <string>

#include "gui/gui_alpha_element.h"

class GUIFont;

class GUITextBox : public GUIAlphaElement {
 public:
  explicit GUITextBox(const std::string& callbackString = "", const std::string& text = "");

  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
  void handleKey(KeyEvent event, int action) override;
  void render(float elapsed) override;
  IntRect& getBounds() override;
  // A "TextBox" element: a BordersColor child, then the alpha element's attributes.
  bool loadFromElement(const TiXmlElement* element) override;

  void setBordersColor(float r, float g, float b);  // colour rule
  void setBordersColor(const Float3& c) { setBordersColor(c.x, c.y, c.z); }
  const Float3& getBordersColor() const { return bordersColor; }
  void setMargin(int x, int y);  // each clamped to 0..25
  const Int2& getMargin() const { return margin; }

  int getCaretIndex() const { return caretIndex; }
  // The caret's window x: the text's start plus the widths before the caret.
  int getCaretX() const;
  bool isCaretShown() const { return caretShown; }
  int getVisibleLength() const { return visibleLength; }
  float getBlinkClock() const { return blinkClock; }

 private:
  // The font edits and the caret measure with: the caption's, or the default.
  GUIFont* editFont() const;
  // Puts the caret on the first character boundary at or right of x - 1.
  void placeCaret(int x);

  Int2 margin;
  Float3 bordersColor;
  float blinkClock;
  int caretIndex;
  int firstChar;
  int visibleLength;
  bool caretShown;
};

#endif  // KAVRA_GUI_GUI_TEXT_BOX_H_
