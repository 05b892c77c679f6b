// GUITexCoordDescriptor: the rectangle of the root frame's skin texture (an
// atlas of widget pictures) that belongs to one widget type.
//
// Rectangles are fractions (x1, y1, x2, y2) of the skin, each 0..1. In the
// layout they are given in pixels ("TexCoordsDesc" xStart, yStart, xEnd,
// yEnd) and divided by the process-wide reference size, which starts at
// 256 x 256 and which the root frame sets to the skin's size when it loads
// the skin (each kept within 8..1024). Copyable.
#ifndef KAVRA_GUI_GUI_TEX_COORD_DESCRIPTOR_H_
#define KAVRA_GUI_GUI_TEX_COORD_DESCRIPTOR_H_

#include <string>

#include "gui/gui_events.h"
#include "gui/tuples.h"

class TiXmlElement;

class GUITexCoordDescriptor {
 public:
  explicit GUITexCoordDescriptor(int type = UNDEFINED);

  void setTexCoords(float x1, float y1, float x2, float y2);  // each clamped to 0..1
  void setTexCoords(const Float4& r) { setTexCoords(r.x, r.y, r.z, r.w); }
  const Float4& getTexCoords() const { return texCoords; }

  // The words of the widget types 1 to 11 ("SLIDER" .. "SEPARATOR"), case
  // included. An empty word is reported and keeps the type; an unknown one is
  // reported and gives UNDEFINED.
  void setType(const std::string& word);
  void setType(int t) { type = t; }
  int getType() const { return type; }

  // A "TexCoordsDesc" element; any other element, or none, does nothing.
  void loadFromElement(const TiXmlElement* element);

  static void setTextureWidth(int width);   // clamped to 8..1024
  static void setTextureHeight(int height);
  static int getTextureWidth() { return textureWidth; }
  static int getTextureHeight() { return textureHeight; }

 private:
  static int textureWidth;
  static int textureHeight;

  Float4 texCoords;
  int type;
};

#endif  // KAVRA_GUI_GUI_TEX_COORD_DESCRIPTOR_H_
