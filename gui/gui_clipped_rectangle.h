// GUIClippedRectangle: the cut-corner background of panels and buttons.
//
// A rectangle whose top-left and bottom-right corners are cut by a diagonal
// of clipSize pixels along each edge, filled with a blended colour (textured
// when its texture holds a GL texture) and outlined in a border colour. Its
// owner feeds it the window bounds after every layout (computeClippedBounds),
// which computes the seven outline points and their texture coordinates once;
// drawing then uses them as they are. The texture's t axis runs up the
// screen: t1 lies on the bottom edge.
#ifndef KAVRA_GUI_GUI_CLIPPED_RECTANGLE_H_
#define KAVRA_GUI_GUI_CLIPPED_RECTANGLE_H_

#include "gui/texture.h"
#include "gui/tuples.h"

class TiXmlElement;

class GUIClippedRectangle {
 public:
  static constexpr int POINTS = 7;

  explicit GUIClippedRectangle(int clipSize = 5);
  virtual ~GUIClippedRectangle() {}

  // Fan of the seven points in bgColor (blended), then the outline strip.
  virtual void renderClippedBounds();
  // drawBounds, drawBackground, clipSize, and the children Texture (loaded
  // first), TextureRectangle, BordersColor and BGColor. False without element.
  virtual bool loadClipSettings(const TiXmlElement* element);

  void computeClippedBounds(const IntRect& bounds);

  void setClipSize(int size);  // clamped to 0..100
  int getClipSize() const { return clipSize; }
  void setDrawBackground(bool on) { drawBackground = on; }
  void setDrawBounds(bool on) { drawBounds = on; }
  bool getDrawBackground() const { return drawBackground; }
  bool getDrawBounds() const { return drawBounds; }

  // By the colour rule (color_rule.h), alpha included.
  void setBGColor(float r, float g, float b, float a);
  void setBGColor(const Float4& c) { setBGColor(c.x, c.y, c.z, c.w); }
  void setBordersColor(float r, float g, float b);
  void setBordersColor(const Float3& c) { setBordersColor(c.x, c.y, c.z); }
  const Float4& getBGColor() const { return bgColor; }
  const Float3& getBordersColor() const { return bordersColor; }

  // Values above 1 are pixels of the texture, converted when it holds a GL
  // texture; then all four are clamped to 0..1.
  void setTextureRectangle(float x1, float y1, float x2, float y2);
  void setTextureRectangle(const Float4& r) { setTextureRectangle(r.x, r.y, r.z, r.w); }
  const Float4& getTextureRectangle() const { return textureRectangle; }

  Texture& getTexture() { return texture; }
  const Int2* getVertices() const { return vertices; }
  const Float2* getTexCoords() const { return texCoords; }

 protected:
  Texture texture;
  Float2 texCoords[POINTS];
  Float4 textureRectangle;
  Float4 bgColor;
  Float3 bordersColor;
  Int2 vertices[POINTS];
  bool drawBackground;
  bool drawBounds;
  int clipSize;
};

#endif  // KAVRA_GUI_GUI_CLIPPED_RECTANGLE_H_
