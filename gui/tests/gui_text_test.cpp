/*
 * Checks how a picture of 16 x 16 glyph cells becomes a usable font, and how captions are measured
 * and printed with it. The font tests follow the path from pixels to a glyph table, then to a
 * texture with 256 display lists, and finally to the shared font list in FontsManager. The text
 * tests build on that list: a GUIText binds to a font when measured and prints by calling the
 * lists. GPU and draw calls are recorded by the fixture, in gpu and draw, so the tests compare
 * commands instead of pixels. Because draw accumulates, tests clear it before the part they
 * inspect.
 */
#include "gui/gui_text.h"

#include <string>

#include "gui/gui_font.h"
#include "gui/image.h"
#include "gui/tests/widget_test_support.h"

namespace {

using guitest::glyphLeft;
using guitest::glyphWidth;
using guitest::textWidth;

// No font is listed when a test begins; tests that need one add it themselves, and some check what
// happens before that.
class FontTest : public guitest::WidgetTest {};

// An in-memory RGBA picture of the test sheet.
void makeSheet(Image* image, int cell, int rows, int width = -1) {
  std::vector<unsigned char> px = guitest::fontSheetPixels(cell, rows);
  image->setComponents(4);
  // Size and component count are set before the data because setData() gets a bare pointer, so the
  // byte count has to come from the image. A negative width means the full 16 cells. An explicit
  // width resizes the buffer to match: 15 x 16 pixels need 960 bytes instead of 1024.
  image->setWidth(static_cast<uint16_t>(width < 0 ? 16 * cell : width));
  image->setHeight(static_cast<uint16_t>(rows * cell));
  if (width >= 0) px.resize(static_cast<size_t>(width) * rows * cell * 4);
  ASSERT_TRUE(image->setData(px.data()));
}

TEST_F(FontTest, GlyphWidthsComeFromTheAlphaChannel) {
  for (int cell : {16, 32}) {
    Image image;
    makeSheet(&image, cell, 16);
    GlyphTable table;
    std::string error;
    ASSERT_TRUE(computeGlyphTable(image, &table, &error)) << error;
    EXPECT_EQ(table.cell, cell);
    EXPECT_EQ(table.fontHeight, cell);
    // A space has no ink to measure, so its width is a third of the cell, rounded down: 5 for
    // 16-pixel cells, 10 for 32.
    EXPECT_EQ(table.widths[32], cell / 3);
    for (int b : {0, 31, 33, 65, 126, 127, 160, 200, 255}) {
      if (b == 32) continue;
      // The helper's widths are for 16-pixel cells and are scaled to the cell in use. A glyph
      // without ink has width 0 and a left edge of 0.
      EXPECT_EQ(table.widths[b], glyphWidth(b) * cell / 16) << "byte " << b;
      EXPECT_EQ(table.left[b], glyphWidth(b) != 0 ? glyphLeft(b) * cell / 16 : 0) << "byte " << b;
    }
  }
}

TEST_F(FontTest, SheetsThatAreNotSixteenSquareCellsEachWayAreRefused) {
  struct Case {
    int cell, rows, width, components;
  } cases[] = {
      {16, 8, -1, 4},    // 256 x 128: eight rows of cells
      {16, 15, -1, 4},   // one pixel row of cells short
      {1, 16, 15, 4},    // narrower than 16 pixels: no cell at all
      {16, 16, -1, 3},   // not RGBA
      {8, 32, -1, 4},    // 128 x 256: taller than wide
      {16, 32, -1, 4},   // 256 x 512
      {16, 17, -1, 4},   // 256 x 272
  };
  for (const Case& c : cases) {
    Image image;
    makeSheet(&image, c.cell, c.rows, c.width);
    // The count is changed after the pixels are stored, so in the three-component case the sheet
    // has valid dimensions and is refused for its component count alone.
    image.setComponents(c.components);
    GlyphTable table;
    std::string error;
    EXPECT_FALSE(computeGlyphTable(image, &table, &error)) << c.cell << " " << c.rows;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(FontTest, LoadingBuildsTheTextureAndOneListPerByte) {
  ASSERT_TRUE(guitest::writeFontSheet(path("font.png")));
  GUIFontTexture font;
  ASSERT_TRUE(font.load(path("font.png")));
  EXPECT_EQ(font.getFontHeight(), 16);
  EXPECT_EQ(font.getCharWidths()[32], 5);
  EXPECT_EQ(font.getCharWidths()[200], glyphWidth(200));
  ASSERT_NE(font.getTexture().getID(), 0u);
  // Clamped, linear, mipmapped.
  std::map<int, int>& params = gpu.parameters[font.getTexture().getID()];
  EXPECT_EQ(params[glenum::TEXTURE_WRAP_S], glenum::CLAMP);
  EXPECT_EQ(params[glenum::TEXTURE_MIN_FILTER], glenum::LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(params[glenum::TEXTURE_MAG_FILTER], glenum::LINEAR);

  // 256 lists; list base + 200 draws byte 200's quad and moves right by its width.
  std::vector<const DrawCommand*> gens = draw.ofKind(DrawCommand::GEN_LISTS);
  ASSERT_EQ(gens.size(), 1u);
  EXPECT_EQ(gens[0]->count, 256);
  const unsigned base = font.getListBase();
  EXPECT_EQ(base, gens[0]->list);
  const int w = glyphWidth(200);
  // Byte 200 sits in column 8 and row 12 of the sheet, so its cell starts at (0.5, 0.75) in
  // texture coordinates. The glyph's left edge is added in pixels over the sheet's width of 256,
  // which makes the quad start at the ink rather than at the cell.
  const float s0 = (200 % 16) / 16.0f + glyphLeft(200) / 256.0f, t0 = (200 / 16) / 16.0f;
  bool found = false;
  for (size_t i = 0; i < draw.commands.size(); ++i) {
    const DrawCommand& c = draw.commands[i];
    if (c.kind != DrawCommand::BEGIN_LIST || c.list != base + 200) continue;
    found = true;
    // The list must hold exactly a strip, a translate and its end, in that order. The translate
    // moves by the glyph's width, which lets consecutive lists place characters side by side.
    const DrawCommand& strip = draw.commands[i + 1];
    ASSERT_EQ(strip.kind, DrawCommand::PRIMITIVE);
    EXPECT_EQ(strip.primitive, Primitive::TriangleStrip);
    EXPECT_EQ(strip.vertices, (std::vector<Int2>{{w, 16}, {w, 0}, {0, 16}, {0, 0}}));
    ASSERT_EQ(strip.texCoords.size(), 4u);
    // Corner 0 is the quad's bottom right and corner 3 its top left. The strip covers the glyph's
    // own width but the full height of the cell, 1/16 of the sheet.
    EXPECT_FLOAT_EQ(strip.texCoords[0].x, s0 + w / 256.0f);
    EXPECT_FLOAT_EQ(strip.texCoords[0].y, t0 + 1 / 16.0f);
    EXPECT_FLOAT_EQ(strip.texCoords[3].x, s0);
    EXPECT_FLOAT_EQ(strip.texCoords[3].y, t0);
    EXPECT_EQ(draw.commands[i + 2].kind, DrawCommand::TRANSLATE);
    EXPECT_EQ(draw.commands[i + 2].value.x, w);
    EXPECT_EQ(draw.commands[i + 3].kind, DrawCommand::END_LIST);
  }
  // Without this the checks in the loop would pass unnoticed if no list for byte 200 had been
  // recorded.
  EXPECT_TRUE(found);
}

TEST_F(FontTest, LoadFailuresAreReported) {
  guitest::writeFile(path("broken.png"), "not a png");
  Image rgb;
  std::vector<unsigned char> px(256 * 256 * 3, 0);
  ASSERT_TRUE(guitest::writeFontSheet(path("short.png"), 16, 8));
  // Sheets taller than wide would give cells whose line height is not their side.
  ASSERT_TRUE(guitest::writeFontSheet(path("tall128.png"), 8, 32));
  ASSERT_TRUE(guitest::writeFontSheet(path("tall256.png"), 16, 32));
  const std::string square = "Font picture must hold 16 x 16 square cells -> ";
  struct Case {
    std::string file, message;
  } cases[] = {
      {path("missing.png"), "Can't load font file"},
      {path("broken.png"), "Can't load font file"},
      {path("short.png"), square + path("short.png")},
      {path("tall128.png"), square + path("tall128.png")},
      {path("tall256.png"), square + path("tall256.png")},
  };
  for (const Case& c : cases) {
    // Messages pile up in a process-wide list, so it is emptied to let each case expect exactly
    // one.
    Logger::pendingLines.clear();
    GUIFontTexture font;
    EXPECT_FALSE(font.load(c.file));
    EXPECT_EQ(errorLines(), std::vector<std::string>{c.message});
  }
  Logger::pendingLines.clear();
  // The sheet itself is valid here, so loading gets as far as creating the texture and fails
  // there. The setting outlives the call, which is why the fixture's gpu is put back at the end.
  setGpuTextures(nullptr);  // no GPU: no texture name
  GUIFontTexture font;
  ASSERT_TRUE(guitest::writeFontSheet(path("font.png")));
  EXPECT_FALSE(font.load(path("font.png")));
  EXPECT_EQ(errorLines().back(), "Can't create font texture");
  setGpuTextures(&gpu);
}

TEST_F(FontTest, StringDimensionsAndFitting) {
  ASSERT_GE(addTestFont(), 0);
  GUIFontTexture& font = FontsManager::getDefaultFont()->getFontTexture();
  // The width is that of the widest line and the height is 16 per line. A trailing newline opens
  // another line, so "AB\n" is 32 high, and even an empty string counts as one line.
  EXPECT_EQ(font.getStringDimensions("A\nBC"), Int2(std::max(glyphWidth('A'), glyphWidth('B') + glyphWidth('C')), 32));
  EXPECT_EQ(font.getStringDimensions("AB\n"), Int2(glyphWidth('A') + glyphWidth('B'), 32));
  EXPECT_EQ(font.getStringDimensions(""), Int2(0, 16));
  // Where char is signed, char(200) is negative; the byte must be read as unsigned before it
  // indexes the width table.
  EXPECT_EQ(font.getStringDimensions(std::string(1, char(200))), Int2(glyphWidth(200), 16));
  // '%' (37) is 4 pixels wide: three of them reach 12.
  ASSERT_EQ(glyphWidth('%'), 4);
  struct Case {
    int width, fits;
  } cases[] = {{10, 2}, {12, 2}, {13, 3}, {100, 3}, {1, 0}, {4, 0}, {5, 1}, {0, 0}, {-5, 0}};
  // The text must stay strictly narrower than the limit: at width 12 three glyphs of 4 pixels just
  // reach it, so 2 fit, and at 13 all 3 do. The result never exceeds the string's length, and a
  // zero or negative width gives 0.
  for (const Case& c : cases) EXPECT_EQ(font.getMaxFittingLength("%%%", c.width), c.fits) << c.width;
  EXPECT_EQ(font.getMaxFittingLength("", 50), 0);
}

TEST_F(FontTest, FontsAreListedOncePerPath) {
  ASSERT_TRUE(guitest::writeFontSheet(path("font.png")));
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<Font path='" + path("font.png") + "'/><Font path='" + path("font.png") + "'/><Font/><Other/>");
  const TiXmlElement* e = doc->FirstChildElement();
  EXPECT_EQ(FontsManager::addFont(e), 0);
  const size_t uploads = gpu.uploads.size();
  // A path already listed gives back its existing index, with no second upload to the GPU.
  EXPECT_EQ(FontsManager::addFont(e->NextSiblingElement()), 0);
  EXPECT_EQ(gpu.uploads.size(), uploads);  // the picture is loaded once
  EXPECT_EQ(FontsManager::getFontCount(), 1);
  EXPECT_EQ(FontsManager::addFont(e->NextSiblingElement()->NextSiblingElement()), -1);
  EXPECT_EQ(FontsManager::addFont(e->NextSiblingElement()->NextSiblingElement()->NextSiblingElement()), -1);
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Null font path", "Need a Font node in the xml file"}));
  EXPECT_EQ(FontsManager::getFont(1), nullptr);
  EXPECT_EQ(FontsManager::getFont(-1), nullptr);
  EXPECT_EQ(FontsManager::getFontIndex(nullptr), -1);
  GUIFont other(path("font.png"));
  // Fonts are matched by path and not by address: this object was never added, yet it is found at
  // index 0.
  EXPECT_EQ(FontsManager::getFontIndex(&other), 0);
  EXPECT_FALSE(FontsManager::addFont(static_cast<GUIFont*>(nullptr)));
}

TEST_F(FontTest, CharWidthsFallBackToTheDefaultFont) {
  EXPECT_EQ(FontsManager::getCharWidth('A', 0), 0);  // no font at all
  ASSERT_EQ(addTestFont(), 0);
  EXPECT_EQ(FontsManager::getCharWidth('A', 0), glyphWidth('A'));
  // An index outside the list falls back to the default font instead of failing; the null font
  // pointer below does the same. The cast there picks the overload that takes a pointer.
  EXPECT_EQ(FontsManager::getCharWidth('A', 7), glyphWidth('A'));
  EXPECT_EQ(FontsManager::getCharWidth(static_cast<unsigned char>(200), static_cast<GUIFont*>(nullptr)),
            glyphWidth(200));
  FontsManager::setCurrentFont(static_cast<GUIFont*>(nullptr));
  EXPECT_EQ(FontsManager::getCurrentFont(), FontsManager::getDefaultFont());
}

// These tests also begin without a font, which the measuring test relies on.
class TextTest : public guitest::WidgetTest {};

TEST_F(TextTest, SettingTheString) {
  GUIText t("Hello");
  EXPECT_TRUE(t.getUpdate());
  t.setUpdate(false);
  // An empty std::string is ignored, while the empty C string further down does erase the text. A
  // null pointer is ignored too.
  t.setString(std::string());
  EXPECT_EQ(t.getString(), "Hello");
  t.setString("Hello");
  // Setting the same text again must not raise the update flag, or unchanged captions would be
  // measured anew.
  EXPECT_FALSE(t.getUpdate());
  t.setString(static_cast<const char*>(nullptr));
  EXPECT_EQ(t.getString(), "Hello");
  t.setString("");
  EXPECT_EQ(t.getString(), "");
  EXPECT_TRUE(t.getUpdate());
  t = std::string("Again");
  EXPECT_EQ(t.getString(), "Again");
  t.clear();
  EXPECT_EQ(t.getString(), "");
  // clear() leaves nothing to measure, so it also drops the update flag and the width, unlike
  // setString("") which raises the flag.
  EXPECT_FALSE(t.getUpdate());
  EXPECT_EQ(t.getWidth(), 0);
  // Scales are clamped to the range 0.1 to 20.
  t.setScales(50, 0.01f);
  EXPECT_EQ(t.getWidthScale(), 20);
  EXPECT_EQ(t.getHeightScale(), 0.1f);
}

TEST_F(TextTest, MeasuringBindsToTheDefaultFontAndScales) {
  GUIText t("AB");
  t.computeDimensions();  // no font yet: nothing measured
  // The flag stays up when there is no font, so a later call can still measure the text, as
  // happens once the font is added.
  EXPECT_TRUE(t.getUpdate());
  EXPECT_EQ(t.getFontIndex(), -1);
  ASSERT_EQ(addTestFont(), 0);
  t.setScales(1.5f, 2);
  t.computeDimensions();
  EXPECT_FALSE(t.getUpdate());
  EXPECT_EQ(t.getFontIndex(), 0);
  // The scaled width is cut to a whole number, not rounded.
  EXPECT_EQ(t.getWidth(), static_cast<int>(textWidth("AB") * 1.5f));
  EXPECT_EQ(t.getHeight(), 32);
  GUIText empty("");
  empty.setWidthScale(3);
  empty.setHeightScale(0.5f);
  empty.computeDimensions();
  // Empty text has no width but keeps one scaled line of height, 16 * 0.5 = 8.
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_EQ(empty.getHeight(), 8);
}

TEST_F(TextTest, LoadingTheTextElement) {
  ASSERT_GE(addTestFont(), 0);
  GUIText t("old");
  t.setHeightScale(3);
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<Text string='Caption' wScale='50'><Color r='200' g='0.5'/><Font path='" + path("font.png") +
      "'/></Text><Label/>");
  EXPECT_TRUE(t.loadFromElement(doc->FirstChildElement()));
  EXPECT_EQ(t.getString(), "Caption");
  // Unlike a text box's border colour, these components are not divided by 255, and the missing b
  // becomes 1.
  EXPECT_EQ(t.getColor(), Float3(200, 0.5f, 1));  // as read
  EXPECT_EQ(t.getHeightScale(), 1);               // reset when missing
  EXPECT_EQ(t.getWidthScale(), 20);
  EXPECT_EQ(t.getFontIndex(), 0);
  EXPECT_FALSE(t.loadFromElement(doc->FirstChildElement()->NextSiblingElement()));
  EXPECT_FALSE(t.loadFromElement(nullptr));
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Need a Text node in the xml file",
                                                    "Need a Text node in the xml file"}));
}

TEST_F(TextTest, PrintingCallsOneListPerLine) {
  ASSERT_EQ(addTestFont(), 0);
  const unsigned base = FontsManager::getFont(0)->getFontTexture().getListBase();
  struct Case {
    std::string text;
    int start, end;
    std::vector<std::string> lines;
    std::vector<float> tops;
  } cases[] = {
      {"Hello", 0, -1, {"Hello"}, {20}},
      {"A\nBC", 0, -1, {"A", "BC"}, {20, 36}},
      {"A\n\nB", 0, -1, {"A", "B"}, {20, 52}},
      {"AB\n", 0, -1, {"AB"}, {20}},
      {"Hello", 1, 3, {"el"}, {20}},
      {"Hello", 4, 2, {}, {}},  // start clamped to the end: nothing
      {"Hi", 0, 7, {}, {}},     // an end past the string draws nothing
      {std::string(1, char(200)), 0, -1, {std::string(1, char(200))}, {20}},
  };
  // The end index is exclusive and -1 stands for the whole string, so (1, 3) of "Hello" prints
  // "el". Empty lines make no call but still move down: in "A\n\nB" the B lands at 20 + 2 * 16 =
  // 52.
  for (const Case& c : cases) {
    draw.clear();
    GUIText t(c.text);
    t.setHeightScale(2);  // lines still advance by the unscaled height
    t.print(10, 20, c.start, c.end);
    std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
    ASSERT_EQ(calls.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i]->bytes, c.lines[i]) << c.text;
      // The call passes the raw bytes with the font's list base, so byte b runs list base + b, the
      // one built for it on loading.
      EXPECT_EQ(calls[i]->list, base);
      EXPECT_EQ(calls[i]->offset, Float2(10, c.tops[i])) << c.text;
      EXPECT_TRUE(calls[i]->blending);
      EXPECT_EQ(calls[i]->texture, &FontsManager::getFont(0)->getFontTexture().getTexture());
    }
    // Zero means that every matrix pushed while printing was popped again, including when nothing
    // was drawn.
    EXPECT_EQ(draw.matrixDepth(), 0);
  }
  draw.clear();
  GUIText t("Hi");
  t.printCentered(100, 100);
  std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
  ASSERT_EQ(calls.size(), 1u);
  // The text is centred both ways: half its width is taken from x, and half the 16-pixel line from
  // y, giving 92.
  EXPECT_EQ(calls[0]->offset, Float2(100 - textWidth("Hi") / 2, 92));
  draw.clear();
  GUIText("").printCentered(1, 1);
  EXPECT_TRUE(draw.commands.empty());
}

}  // namespace
