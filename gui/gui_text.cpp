/*
 * Measures a caption in its font and prints it line by line. A changed string raises update, and
 * the next computeDimensions() scales the font's measurements to a pixel size and lowers the flag;
 * the printing methods call it themselves. The font passes through shared state: setCurrentFont()
 * selects it and font() reads the selection back, so the two calls belong together in that order.
 */
#include "gui/gui_text.h"

#include "gui/gui_font.h"
#include "gui/gui_rectangle.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUIText::GUIText(const std::string& text)
    : wScale(1), hScale(1), color(1, 1, 1), update(true), fontIndex(-1) {
  setString(text);
}

bool GUIText::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Text")) return Logger::writeErrorLog("Need a Text node in the xml file");
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (child->ValueStr() == "Color") {
      readTupleAttributes(child, color);
    } else if (child->ValueStr() == "Font") {
      fontIndex = FontsManager::addFont(child);
    }
  }
  setHeightScale(readFloatAttribute(element, "hScale", 1));
  setWidthScale(readFloatAttribute(element, "wScale", 1));
  // The attribute wins over a Font child; without it the index set so far stays.
  setFontIndex(readIntAttribute(element, "fontIndex", fontIndex));
  const char* text = readTextAttribute(element, "string");
  if (text != nullptr) setString(text);
  return true;
}

void GUIText::setString(const std::string& text) {
  if (text.empty() || text == string) return;
  string = text;
  update = true;
}

void GUIText::setString(const char* text) {
  if (text == nullptr || string == text) return;
  string = text;
  update = true;
}

void GUIText::clear() {
  string.clear();
  // The size is already known to be 0 x 0. A caller that wants an empty caption to take a line's
  // height must raise update again, as the text box does after a key.
  update = false;
  size.set(0, 0);
}

void GUIText::setWidthScale(float s) { wScale = clampScale(s, 0.1f); }

void GUIText::setHeightScale(float s) { hScale = clampScale(s, 0.1f); }

void GUIText::setScales(float w, float h) {
  setHeightScale(h);
  setWidthScale(w);
}

GUIFont* GUIText::font() const {
  GUIFont* f = FontsManager::getCurrentFont();
  return f != nullptr ? f : FontsManager::getDefaultFont();
}

void GUIText::computeDimensions() {
  if (!update) return;
  FontsManager::setCurrentFont(fontIndex);
  GUIFont* f = font();
  // update stays raised here, so the text is measured once a font exists.
  if (f == nullptr) return;
  if (f == FontsManager::getDefaultFont()) fontIndex = FontsManager::getFontIndex(f);
  GUIFontTexture& texture = f->getFontTexture();
  if (!string.empty()) {
    Int2 d = texture.getStringDimensions(string);
    size.set(truncPixel(static_cast<double>(d.x) * wScale), truncPixel(static_cast<double>(d.y) * hScale));
  } else {
    size.y = truncPixel(static_cast<double>(texture.getFontHeight()) * hScale);
  }
  update = false;
}

void GUIText::print(int x, int y, int start, int end) {
  if (string.empty()) return;
  const int length = static_cast<int>(string.size());
  if (end < 0) end = length;
  start = start < 0 ? 0 : start > end ? end : start;
  // Selected here as well, because computeDimensions() returns without selecting when the size is
  // current.
  FontsManager::setCurrentFont(fontIndex);
  computeDimensions();
  GUIFont* f = font();
  if (f == nullptr) return;
  GUIFontTexture& texture = f->getFontTexture();
  int p = start, ly = y;
  // For "ab\ncd" this prints characters 0 and 1, moves p to 3 and ly down one font height, and
  // leaves "cd" to the call after the loop. An empty line prints nothing but still moves down.
  for (;;) {
    size_t found = string.find('\n', p);
    if (found == std::string::npos || static_cast<int>(found) >= end) break;
    const int lineEnd = static_cast<int>(found);
    if (p < lineEnd) texture.print(x, ly, wScale, hScale, color.x, color.y, color.z, p, lineEnd, string);
    p = lineEnd + 1;
    if (p >= end) return;
    ly += texture.getFontHeight();
  }
  texture.print(x, ly, wScale, hScale, color.x, color.y, color.z, p, end, string);
}

void GUIText::printCenteredX(int x, int y, int start, int end) {
  if (string.empty()) return;
  // Must come before size is read, which may still belong to an earlier string.
  computeDimensions();
  print(x - size.x / 2, y, start, end);
}

void GUIText::printCenteredY(int x, int y, int start, int end) {
  if (string.empty()) return;
  computeDimensions();
  print(x, y - size.y / 2, start, end);
}

void GUIText::printCentered(int x, int y, int start, int end) {
  if (string.empty()) return;
  computeDimensions();
  print(x - size.x / 2, y - size.y / 2, start, end);
}
