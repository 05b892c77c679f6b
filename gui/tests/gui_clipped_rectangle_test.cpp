/*
 * Checks the rectangle with two cut corners that serves as background and outline, and the
 * descriptors that turn pixel positions in a skin into texture coordinates. No frame is involved:
 * a test hands bounds to computeClippedBounds, which fills seven vertices and seven texture
 * coordinates, and renderClippedBounds then draws from those. The bounds therefore have to be
 * computed before drawing, and again after the texture rectangle changes. Descriptors divide by a
 * reference size that is static and so common to every descriptor.
 */
#include "gui/gui_clipped_rectangle.h"

#include <math.h>

#include "gui/gui_tex_coord_descriptor.h"
#include "gui/image.h"
#include "gui/tests/widget_test_support.h"

namespace {

class ClippedRectangleTest : public guitest::WidgetTest {
 protected:
  // Gives `rect` a GL texture of the given size.
  void giveTexture(GUIClippedRectangle* rect, int w, int h) {
    // setData receives a bare pointer, so the width, height and component count have to be set
    // before it for the image to know how much to read. A failed ASSERT leaves this helper only;
    // the calling test goes on.
    Image image;
    image.setComponents(4);
    image.setFormat(glenum::RGBA);
    image.setInternalFormat(glenum::RGBA8);
    image.setWidth(static_cast<uint16_t>(w));
    image.setHeight(static_cast<uint16_t>(h));
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 255);
    ASSERT_TRUE(image.setData(px.data()));
    ASSERT_TRUE(rect->getTexture().load2D(image));
  }
};

TEST_F(ClippedRectangleTest, Defaults) {
  GUIClippedRectangle r(5);
  EXPECT_EQ(r.getClipSize(), 5);
  EXPECT_EQ(r.getTextureRectangle(), Float4(0, 0, 1, 1));
  EXPECT_EQ(r.getBGColor(), Float4(0.413f, 0.7f, 0.52f, 0.75f));
  EXPECT_EQ(r.getBordersColor(), Float3(0, 0.9f, 0));
  EXPECT_FALSE(r.getDrawBackground());
  EXPECT_FALSE(r.getDrawBounds());
  // The clip size is held within 0 to 100.
  EXPECT_EQ(GUIClippedRectangle(500).getClipSize(), 100);
  EXPECT_EQ(GUIClippedRectangle(-2).getClipSize(), 0);
}

// The cut corners are (x1, y1) and (x2, y2), and the seventh point repeats the first to close the
// outline. Texture coordinates run against y: y1 maps to 1 and y2 to 0. For a 100 x 50 box a cut
// of 5 is 5 / 100 = 0.05 across and 5 / 50 = 0.1 down, hence 0.95 and 0.9.
TEST_F(ClippedRectangleTest, OutlinePointsAndTextureCoordinates) {
  GUIClippedRectangle r(5);
  r.computeClippedBounds(IntRect(10, 20, 110, 70));
  const Int2 v[7] = {{10, 25}, {10, 70}, {105, 70}, {110, 65}, {110, 20}, {15, 20}, {10, 25}};
  const Float2 t[7] = {{0, 0.9f}, {0, 0}, {0.95f, 0}, {1, 0.1f}, {1, 1}, {0.05f, 1}, {0, 0.9f}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(r.getVertices()[i], v[i]) << i;
    EXPECT_FLOAT_EQ(r.getTexCoords()[i].x, t[i].x) << i;
    EXPECT_FLOAT_EQ(r.getTexCoords()[i].y, t[i].y) << i;
  }
  // A part of the texture: the cut is measured in that part's units.
  r.setTextureRectangle(0.5f, 0.5f, 1, 1);
  r.computeClippedBounds(IntRect(10, 20, 110, 70));
  // The part spans 0.5 both ways, so the cuts shrink to 0.1 x 0.5 = 0.05 and 0.05 x 0.5 = 0.025.
  EXPECT_FLOAT_EQ(r.getTexCoords()[0].y, 1 - 0.05f);
  EXPECT_FLOAT_EQ(r.getTexCoords()[5].x, 0.5f + 0.025f);
}

TEST_F(ClippedRectangleTest, ClipSizeZeroAndEmptyExtents) {
  GUIClippedRectangle plain(0);
  plain.computeClippedBounds(IntRect(1, 2, 30, 40));
  // With no cut, the points on either side of the first corner fall together on it, but there are
  // still seven.
  EXPECT_EQ(plain.getVertices()[0], Int2(1, 2));
  EXPECT_EQ(plain.getVertices()[6], Int2(1, 2));
  EXPECT_EQ(plain.getVertices()[5], Int2(1, 2));
  GUIClippedRectangle flat(5);
  flat.computeClippedBounds(IntRect(10, 10, 10, 10));
  // The cut is not limited to the width, so the point lands at 10 - 5 = 5, left of the box.
  // Texture coordinates divide by the extent, which is 0 here, and must still come out finite.
  EXPECT_EQ(flat.getVertices()[2], Int2(5, 10));  // vertices stay exact
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(std::isfinite(flat.getTexCoords()[i].x) && std::isfinite(flat.getTexCoords()[i].y));
  }
}

// Each component is judged alone, alpha included: up to 1 it is a fraction, above 1 it is taken
// out of 255, and the result is held within 0 to 1. That makes 1 full intensity but 2 merely 2 /
// 255.
TEST_F(ClippedRectangleTest, ColoursFollowTheColourRule) {
  GUIClippedRectangle r;
  r.setBGColor(255, 0, 0, 128);
  EXPECT_FLOAT_EQ(r.getBGColor().w, 128 / 255.0f);
  EXPECT_EQ(r.getBGColor().x, 1);
  r.setBGColor(0.2f, 300, -4, 0.5f);
  EXPECT_EQ(r.getBGColor(), Float4(0.2f, 1, 0, 0.5f));
  r.setBordersColor(1, 2, 0.5f);
  EXPECT_EQ(r.getBordersColor(), Float3(1, 2 / 255.0f, 0.5f));
}

TEST_F(ClippedRectangleTest, TextureRectangleInPixelsNeedsATexture) {
  GUIClippedRectangle bare;
  bare.setTextureRectangle(0, 0, 64, 32);
  // Pixel values can't be turned into fractions without a texture size, so the call leaves the
  // whole texture selected.
  EXPECT_EQ(bare.getTextureRectangle(), Float4(0, 0, 1, 1));
  GUIClippedRectangle r;
  giveTexture(&r, 256, 128);
  r.setTextureRectangle(0, 0, 64, 32);
  EXPECT_EQ(r.getTextureRectangle(), Float4(0, 0, 0.25f, 0.25f));
  r.setTextureRectangle(-10, 500, 300, 2);
  // The four values are scaled and clamped separately and not put in order: 500 / 128 is cut to 1
  // although the end, 2 / 128, is smaller.
  EXPECT_EQ(r.getTextureRectangle(), Float4(0, 1, 1, 2 / 128.0f));
}

// TextureRectangle stands before Texture in the element, yet its pixels are divided by the
// picture's 256 x 128, so the texture has to be loaded first whatever the order in the XML.
TEST_F(ClippedRectangleTest, LoadsItsSettingsAndItsTextureFirst) {
  std::vector<unsigned char> px(256 * 128 * 4, 200);
  ASSERT_TRUE(guitest::writePngRgba(path("bg.png"), 256, 128, px));
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<Panel drawBounds='true' drawBackground='yes' clipSize='300'>"
      "<TextureRectangle x='0' y='0' z='64' w='32'/>"
      "<BGColor r='255' g='0' b='0' a='128'/><BordersColor g='255'/><BGColor a='0.5'/>"
      "<Texture path='" + path("bg.png") + "'/></Panel>");
  GUIClippedRectangle r;
  // Switched on beforehand so that the load is seen to switch it off: 'yes' does not count as
  // true.
  r.setDrawBackground(true);
  EXPECT_TRUE(r.loadClipSettings(doc->FirstChildElement()));
  EXPECT_TRUE(r.getDrawBounds());
  EXPECT_FALSE(r.getDrawBackground());
  EXPECT_EQ(r.getClipSize(), 100);
  EXPECT_NE(r.getTexture().getID(), 0u);
  EXPECT_EQ(r.getTextureRectangle(), Float4(0, 0, 0.25f, 0.25f));
  // The second BGColor has just an alpha; it replaces 128 / 255 with 0.5 and leaves the red, green
  // and blue of the first in place.
  EXPECT_EQ(r.getBGColor(), Float4(1, 0, 0, 0.5f));  // the second BGColor applies again
  EXPECT_EQ(r.getBordersColor(), Float3(0, 1, 0));
  EXPECT_FALSE(r.loadClipSettings(nullptr));
}

// The background is blended and may be textured; the outline is drawn after it, unblended and
// opaque. Each part has its own switch.
TEST_F(ClippedRectangleTest, DrawsAFanThenTheOutline) {
  GUIClippedRectangle r(5);
  r.computeClippedBounds(IntRect(10, 20, 110, 70));
  r.renderClippedBounds();
  EXPECT_TRUE(draw.commands.empty());  // nothing switched on
  r.setDrawBackground(true);
  r.setDrawBounds(true);
  r.renderClippedBounds();
  std::vector<const DrawCommand*> p = draw.primitives();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->primitive, Primitive::TriangleFan);
  EXPECT_EQ(p[0]->vertices, std::vector<Int2>(r.getVertices(), r.getVertices() + 7));
  EXPECT_TRUE(p[0]->blending);
  EXPECT_EQ(p[0]->color, r.getBGColor());
  EXPECT_TRUE(p[0]->texCoords.empty());  // no texture
  EXPECT_EQ(p[1]->primitive, Primitive::LineStrip);
  EXPECT_FALSE(p[1]->blending);
  EXPECT_EQ(p[1]->color, Float4(0, 0.9f, 0, 1));
  EXPECT_EQ(draw.commands.back().kind, DrawCommand::COLOR);
  // The colour is put back to white at the end so that later drawing is not tinted by the outline.
  EXPECT_EQ(draw.commands.back().value, Float4(1, 1, 1, 1));

  giveTexture(&r, 32, 32);
  draw.clear();
  r.renderClippedBounds();
  p = draw.primitives();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->texture, &r.getTexture());
  EXPECT_EQ(p[0]->texCoords.size(), 7u);
  EXPECT_EQ(p[1]->texture, nullptr);  // unbound before the outline
  r.setDrawBackground(false);
  draw.clear();
  r.renderClippedBounds();
  ASSERT_EQ(draw.primitives().size(), 1u);
  EXPECT_TRUE(draw.ofKind(DrawCommand::BIND_TEXTURE).empty());  // textured only with a background
}

// Words are matched exactly, upper case included, so 'slider' is unknown and gives UNDEFINED plus
// an error. A null message means that nothing may be logged.
TEST_F(ClippedRectangleTest, DescriptorWordsAndReferenceSize) {
  struct Case {
    const char* word;
    int type;
    const char* message;
  } cases[] = {
      {"MATERIAL_SURFACE", MATERIAL_SURFACE, nullptr}, {"CHECK_BOX_MARK", CHECK_BOX_MARK, nullptr},
      {"CHECK_RB_MARK", CHECK_RB_MARK, nullptr},       {"RADIO_BUTTON", RADIO_BUTTON, nullptr},
      {"SEPARATOR", SEPARATOR, nullptr},               {"CHECK_BOX", CHECK_BOX, nullptr},
      {"TEXT_AREA", TEXT_AREA, nullptr},               {"BUTTON", BUTTON, nullptr},
      {"SLIDER", SLIDER, nullptr},                     {"PANEL", PANEL, nullptr},
      {"LABEL", LABEL, nullptr},
      {"slider", UNDEFINED, "Unknow GUITexCoordDescriptor type -> slider"},
      {"", BUTTON, "NULL GUITexCoordDescriptor type"},  // keeps the type
  };
  for (const Case& c : cases) {
    // Cleared for each word, so that errorLines holds what this word alone caused.
    Logger::pendingLines.clear();
    GUITexCoordDescriptor d(BUTTON);
    d.setType(std::string(c.word));
    EXPECT_EQ(d.getType(), c.type) << c.word;
    EXPECT_EQ(errorLines(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
  GUITexCoordDescriptor::setTextureWidth(4);
  // The reference size is held within 8 to 1024.
  EXPECT_EQ(GUITexCoordDescriptor::getTextureWidth(), 8);
  GUITexCoordDescriptor::setTextureHeight(5000);
  EXPECT_EQ(GUITexCoordDescriptor::getTextureHeight(), 1024);
}

TEST_F(ClippedRectangleTest, DescriptorFromPixels) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<TexCoordsDesc xStart='64' yStart='32' xEnd='512' yEnd='96' type='CHECK_BOX'/>"
      "<TexCoordsDesc type='LABEL'/><Other type='SLIDER'/><TexCoordsDesc xEnd='32'/>");
  const TiXmlElement* e = doc->FirstChildElement();
  GUITexCoordDescriptor d;
  d.loadFromElement(e);
  // The reference size is 256 x 256 at this point: 64 / 256 = 0.25, 32 / 256 = 0.125 and 96 / 256
  // = 0.375, while 512 / 256 is cut to 1.
  EXPECT_EQ(d.getTexCoords(), Float4(0.25f, 0.125f, 1, 0.375f));
  EXPECT_EQ(d.getType(), CHECK_BOX);
  d.loadFromElement(e->NextSiblingElement());
  // Absent attributes count as 0, so nothing of the previous load remains. An element of another
  // name, loaded next, changes nothing.
  EXPECT_EQ(d.getTexCoords(), Float4(0, 0, 0, 0));
  EXPECT_EQ(d.getType(), LABEL);
  d.loadFromElement(e->NextSiblingElement()->NextSiblingElement());  // not a descriptor
  EXPECT_EQ(d.getType(), LABEL);
  GUITexCoordDescriptor::setTextureWidth(64);
  d.loadFromElement(e->NextSiblingElement()->NextSiblingElement()->NextSiblingElement());
  // With the width now 64, xEnd 32 gives 0.5.
  EXPECT_EQ(d.getTexCoords(), Float4(0, 0, 0.5f, 0));
  // The single error comes from the last element, which has no type; the element of another name
  // is passed over silently.
  EXPECT_EQ(errorLines(), std::vector<std::string>{"NULL GUITexCoordDescriptor type"});
  GUITexCoordDescriptor copy = d;
  EXPECT_EQ(copy.getTexCoords(), d.getTexCoords());
  EXPECT_EQ(copy.getType(), d.getType());
}

}  // namespace
