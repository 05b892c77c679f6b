/*
 * Turns a window rectangle into a closed outline with two cut corners and draws it as a fill and a
 * border. computeClippedBounds stores points and texture coordinates, and renderClippedBounds
 * reads them without checking for changes. A new clip size or texture rectangle therefore shows
 * only after computeClippedBounds runs again, whereas colours and the two draw flags take effect
 * at the next draw.
 */
#include "gui/gui_clipped_rectangle.h"

#include "gui/color_rule.h"
#include "gui/draw.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUIClippedRectangle::GUIClippedRectangle(int size)
    : texture(glenum::TEXTURE_2D),
      textureRectangle(0, 0, 1, 1),
      bgColor(0.413f, 0.7f, 0.52f, 0.75f),
      bordersColor(0, 0.9f, 0),
      drawBackground(false),
      drawBounds(false),
      clipSize(0) {
  setClipSize(size);
}

void GUIClippedRectangle::setClipSize(int size) { clipSize = size < 0 ? 0 : size > 100 ? 100 : size; }

void GUIClippedRectangle::setBGColor(float r, float g, float b, float a) {
  bgColor.set(colorComponent(r), colorComponent(g), colorComponent(b), colorComponent(a));
}

void GUIClippedRectangle::setBordersColor(float r, float g, float b) {
  bordersColor.set(colorComponent(r), colorComponent(g), colorComponent(b));
}

void GUIClippedRectangle::setTextureRectangle(float x1, float y1, float x2, float y2) {
  // One value above 1 makes all four count as pixels. On a 128 x 64 texture, (32, 16, 96, 64)
  // becomes (0.25, 0.25, 0.75, 1). Without a GL texture there is no size to divide by, and values
  // above 1 end up as 1.
  if ((x1 > 1 || y1 > 1 || x2 > 1 || y2 > 1) && texture.getID() != 0) {
    float w = static_cast<float>(texture.getWidth()), h = static_cast<float>(texture.getHeight());
    auto toFraction = [](float v, float size) {
      // Negative values and NaN give 0, and so does a texture of size 0, which avoids a division
      // by zero.
      if (!(v > 0)) return 0.0f;
      return size > 0 ? (v > size ? size : v) / size : 0.0f;
    };
    x1 = toFraction(x1, w);
    x2 = toFraction(x2, w);
    y1 = toFraction(y1, h);
    y2 = toFraction(y2, h);
  }
  textureRectangle.set(unitComponent(x1), unitComponent(y1), unitComponent(x2), unitComponent(y2));
}

// For bounds (0, 0)-(100, 50), clip 5 and the full texture, cs is 0.05 and ct is 0.1. The outline
// starts at (0, 5) with texture (0, 0.9), goes down the left edge, along the bottom to (95, 50),
// across the cut to (100, 45), up to (100, 0) and back to (5, 0).
void GUIClippedRectangle::computeClippedBounds(const IntRect& b) {
  const float c = static_cast<float>(clipSize);
  const float s1 = textureRectangle.x, t1 = textureRectangle.y, s2 = textureRectangle.z, t2 = textureRectangle.w;
  // The cut in texture units; an empty extent has no cut to show.
  const float cs = b.x2 != b.x1 ? c / (b.x2 - b.x1) * (s2 - s1) : 0;
  const float ct = b.y2 != b.y1 ? c / (b.y2 - b.y1) * (t2 - t1) : 0;
  vertices[0].set(b.x1, b.y1 + clipSize);
  texCoords[0].set(s1, t2 - ct);
  vertices[1].set(b.x1, b.y2);
  texCoords[1].set(s1, t1);
  vertices[2].set(b.x2 - clipSize, b.y2);
  texCoords[2].set(s2 - cs, t1);
  vertices[3].set(b.x2, b.y2 - clipSize);
  texCoords[3].set(s2, t1 + ct);
  vertices[4].set(b.x2, b.y1);
  texCoords[4].set(s2, t2);
  vertices[5].set(b.x1 + clipSize, b.y1);
  texCoords[5].set(s1 + cs, t2);
  // Repeating the first point closes the border, because a line strip does not join its ends
  // itself.
  vertices[6] = vertices[0];
  texCoords[6] = texCoords[0];
}

void GUIClippedRectangle::renderClippedBounds() {
  if (!drawBackground && !drawBounds) return;
  DrawBackend& draw = drawBackend();
  const bool textured = drawBackground && texture.getID() != 0;
  if (drawBackground) {
    if (textured) draw.bindTexture(texture, 0);
    draw.setBlending(true);
    draw.setColor(bgColor.x, bgColor.y, bgColor.z, bgColor.w);
    draw.drawPrimitive(Primitive::TriangleFan, vertices, textured ? texCoords : nullptr, POINTS);
    draw.setBlending(false);
    if (textured) draw.unbindTexture(texture);
  }
  // Drawn after the fill so that the border lies on top of it.
  if (drawBounds) {
    draw.setColor(bordersColor.x, bordersColor.y, bordersColor.z, 1);
    draw.drawPrimitive(Primitive::LineStrip, vertices, nullptr, POINTS);
  }
  // Leaves the drawing colour white, so the border or fill colour does not carry over into what is
  // drawn next.
  draw.setColor(1, 1, 1, 1);
}

bool GUIClippedRectangle::loadClipSettings(const TiXmlElement* element) {
  if (element == nullptr) return false;
  drawBounds = readBoolAttribute(element, "drawBounds", drawBounds);
  drawBackground = readBoolAttribute(element, "drawBackground", drawBackground);
  setClipSize(readIntAttribute(element, "clipSize", clipSize));
  // Loaded ahead of the loop because setTextureRectangle needs the texture's size to convert
  // pixels, wherever the Texture child stands among its siblings.
  const TiXmlElement* textureElement = findChildElement(element, "Texture");
  if (textureElement != nullptr) texture.loadFromElement(textureElement);
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const std::string& name = child->ValueStr();
    if (name == "TextureRectangle") {
      // The setters run once per matching child, so with duplicates the later one is applied on
      // top of the earlier.
      Float4 r = textureRectangle;
      setTextureRectangle(readTupleAttributes(child, r));
    } else if (name == "BordersColor") {
      Float3 c = bordersColor;
      setBordersColor(readTupleAttributes(child, c));
    } else if (name == "BGColor") {
      Float4 c = bgColor;
      setBGColor(readTupleAttributes(child, c));
    }
  }
  return true;
}
