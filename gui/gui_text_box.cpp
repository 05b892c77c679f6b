/*
 * Edits a line of text around a caret held as a character index into the label's string. A mouse
 * press places the caret, and typed keys insert or erase beside it. handleKey then raises the
 * update flags, so that the next getBounds, which render calls, measures the text again, resizes
 * the box and finds how many characters fit. The caret's pixel position is not stored: getCaretX
 * adds up glyph widths at each drawing.
 */
#include "gui/gui_text_box.h"

#include <math.h>

#include "gui/color_rule.h"
#include "gui/draw.h"
#include "gui/gui_font.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUITextBox::GUITextBox(const std::string& cbs, const std::string& text)
    : GUIAlphaElement(cbs),
      margin(2, 2),
      bordersColor(0.3f, 0.3f, 0.3f),
      blinkClock(0),
      caretIndex(0),
      firstChar(0),
      visibleLength(0),
      caretShown(false) {
  widgetType = TEXT_BOX;
  setDimensions(80, 18);
  setColor(0.5f, 0.5f, 0.5f);
  label.setString(text);
  GUIFont* font = FontsManager::getDefaultFont();
  // One line of the default font plus margin.y: a font 16 pixels high gives 18. With no font the
  // height set above stays.
  if (font != nullptr)
    setDimensions(dimensions.x, static_cast<float>(font->getFontTexture().getFontHeight() + margin.y));
  update = false;
}

bool GUITextBox::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "TextBox")) return Logger::writeErrorLog("Need a TextBox node in the xml file");
  const TiXmlElement* borders = findChildElement(element, "BordersColor");
  if (borders != nullptr) {
    Float3 c = bordersColor;
    setBordersColor(readTupleAttributes(borders, c));
  }
  return GUIAlphaElement::loadFromElement(element);
}

void GUITextBox::setBordersColor(float r, float g, float b) {
  bordersColor.set(colorComponent(r), colorComponent(g), colorComponent(b));
}

void GUITextBox::setMargin(int x, int y) {
  margin.set(x < 0 ? 0 : x > 25 ? 25 : x, y < 0 ? 0 : y > 25 ? 25 : y);
}

GUIFont* GUITextBox::editFont() const {
  GUIFont* font = FontsManager::getFont(label.getFontIndex());
  return font != nullptr ? font : FontsManager::getDefaultFont();
}

int GUITextBox::getCaretX() const {
  int x = windowBounds.x1 + margin.x;
  GUIFont* font = editFont();
  if (font == nullptr) return x;
  const int* widths = font->getFontTexture().getCharWidths();
  const std::string& s = label.getString();
  // Stops at the end of the string even if caretIndex is larger. The cast keeps characters above
  // 127 from becoming negative indexes.
  for (int i = 0; i < caretIndex && i < static_cast<int>(s.size()); ++i) x += widths[static_cast<unsigned char>(s[i])];
  return x;
}

void GUITextBox::placeCaret(int x) {
  if (!focused || !active) return;
  caretIndex = 0;
  GUIFont* font = FontsManager::getFont(label.getFontIndex());
  if (font != nullptr) {
    const int* widths = font->getFontTexture().getCharWidths();
    const std::string& s = label.getString();
    int caret = windowBounds.x1 + margin.x;
    // Steps over whole characters until the caret reaches x - 1. With text starting at 102, glyphs
    // 8 wide and x at 115, it goes 102, 110, 118 and stops at index 2, after the character under
    // the pointer.
    for (size_t i = 0; i < s.size() && caret < x - 1; ++i) {
      caret += widths[static_cast<unsigned char>(s[i])];
      ++caretIndex;
    }
  }
  caretShown = true;
}

IntRect& GUITextBox::getBounds() {
  if (parent == nullptr || !update) return windowBounds;
  label.computeDimensions();
  // A height of 0 means there is no measured text, and the box keeps its height. This must come
  // before computeBounds, and the fitting length after it, since that needs the new width.
  if (label.getHeight() != 0) setPixelHeight(static_cast<float>(label.getHeight() + margin.y));
  computeBounds();
  GUIFont* font = editFont();
  visibleLength =
      font != nullptr ? font->getFontTexture().getMaxFittingLength(label.getString(), windowBounds.x2 - windowBounds.x1) : 0;
  return windowBounds;
}

void GUITextBox::handleMouse(MouseEvent& event, int action, bool) {
  // The caller's keepFlags is ignored. The caret test below reads clicked, which is lowered
  // together with released afterwards, so neither outlasts this call.
  GUIRectangle::handleMouse(event, action, true);
  if (mouseOver && (clicked || pressed)) placeCaret(event.getX());
  clicked = released = false;
  if (!focused) caretShown = false;
}

void GUITextBox::handleKey(KeyEvent event, int action) {
  if (!focused || !active) return;
  const int key = event.getKey();
  if ((key < 32 || key > 127) && key != 8) action = 0;
  GUIFont* font = editFont();
  if (action == KEY_TYPED && font != nullptr) {
    std::string s = label.getString();
    const int n = static_cast<int>(s.size());
    // Limits the caret to the string, as insert and erase throw past its end. In "abc" with the
    // caret at 1, typing x gives "axbc" and caret 2, backspace gives "bc" and caret 0, and delete
    // gives "ac" with the caret still at 1.
    const int k = caretIndex < n ? caretIndex : n;
    if (event.isDisplayable()) {
      s.insert(static_cast<size_t>(k), 1, event.getKeyChar());
      label.setString(s);
      caretIndex = k + 1;
    } else if (n > 0 && key == 8 && k > 0) {
      s.erase(static_cast<size_t>(k - 1), 1);
      caretIndex = k - 1;
      // setString ignores an empty string, so without clear the last character could never be
      // erased.
      if (s.empty())
        label.clear();
      else
        label.setString(s);
    } else if (n > 0 && key == 127 && k < n) {
      s.erase(static_cast<size_t>(k), 1);
      if (s.empty())
        label.clear();
      else
        label.setString(s);
    }
  }
  // Both flags are needed: getBounds returns early unless the box's own is raised, and the label
  // measures only when its flag is.
  label.setUpdate(true);
  update = true;
}

void GUITextBox::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  fadeAlpha(elapsed);
  // Comes before getCaretX, which starts from windowBounds.
  const IntRect& b = getBounds();
  const int left = b.x1 + margin.x, right = b.x2 - margin.x;
  int caretX = getCaretX();
  // The left limit is applied last, so it wins when the box is narrower than its two margins.
  caretX = caretX > right ? right : caretX;
  caretX = caretX < left ? left : caretX;
  // The phase stays within 0..1 even after a long frame.
  blinkClock += elapsed;
  if (blinkClock > 1) blinkClock = fmodf(blinkClock, 1.0f);
  DrawBackend& draw = drawBackend();
  draw.setBlending(true);
  const Int2 fill[4] = {{b.x1, b.y1}, {b.x1, b.y2}, {b.x2 + margin.x, b.y1}, {b.x2 + margin.x, b.y2}};
  draw.setColor(color.x, color.y, color.z, color.w);
  draw.drawPrimitive(Primitive::TriangleStrip, fill, nullptr, 4);
  // A line loop needs the corners in order round the box; the strip's zigzag order above would
  // draw crossing lines.
  const Int2 outline[4] = {{b.x1, b.y1}, {b.x1, b.y2}, {b.x2 + margin.x, b.y2}, {b.x2 + margin.x, b.y1}};
  draw.setColor(bordersColor.x, bordersColor.y, bordersColor.z, 1);
  draw.drawPrimitive(Primitive::LineLoop, outline, nullptr, 4);
  draw.setBlending(false);
  label.print(left, b.y1, firstChar, visibleLength);
  // The caret shows in the second half of each second.
  if (caretShown && blinkClock > 0.5f) {
    const Float3& c = label.getColor();
    const Int2 caret[2] = {{caretX, b.y1 + margin.y / 2}, {caretX, b.y2 - margin.y}};
    draw.setColor(c.x, c.y, c.z, 1);
    draw.drawPrimitive(Primitive::Lines, caret, nullptr, 2);
    draw.setColor(1, 1, 1, 1);
  }
}
