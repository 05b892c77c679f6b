// The pictures and the layout shipped in resource/GUI/ for the world program.
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "gui/gui_check_box.h"
#include "gui/gui_frame.h"
#include "gui/image.h"
#include "gui/tests/widget_test_support.h"

namespace {

// Ends in a slash because folder and file names are appended to it directly, here and in the media
// path list.
const std::string kResources = std::string(KAVRA_SOURCE_DIR) + "/resource/";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class AssetsTest : public guitest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // As the world program registers them.
    MediaPathManager::registerDataPath(kResources + "images/");
    MediaPathManager::registerDataPath(kResources + "GUI/");
    // Drops whatever setup logged, so that a test looking at the log sees only lines from its own
    // loading.
    Logger::pendingLines.clear();
  }
  static bool exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
  }
  // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
  // void. After a failed load it therefore carries on and still returns a table, and the caller's
  // width checks may fail as well.
  static GlyphTable glyphs(const std::string& file) {
    Image image;
    EXPECT_TRUE(image.load(file.c_str())) << file;
    GlyphTable table;
    std::string error;
    EXPECT_TRUE(computeGlyphTable(image, &table, &error)) << error;
    return table;
  }
};

TEST_F(AssetsTest, FontSheetGlyphWidths) {
  GlyphTable t = glyphs(kResources + "GUI/font16.png");
  EXPECT_EQ(t.cell, 16);
  EXPECT_EQ(t.fontHeight, 16);
  // DejaVu Sans at 12 pixels, with the one-pixel gap after each glyph.
  struct Case {
    // Unsigned, so that 0xE9 indexes entry 233 of the widths instead of turning negative where
    // plain char is signed.
    unsigned char byte;
    int width;
  } cases[] = {{'A', 10}, {'i', 3}, {'W', 13}, {'m', 11}, {'1', 7}, {0xE9, 8}, {' ', 5}, {'\t', 0}, {127, 0}};
  for (const Case& c : cases) EXPECT_EQ(t.widths[c.byte], c.width) << int(c.byte);
  int reset = 0;
  for (char c : std::string("Reset")) reset += t.widths[static_cast<unsigned char>(c)];
  // The small sheet's test uses this same sum as its upper bound, so a change to the 16-pixel
  // sheet's widths has to be carried over there.
  EXPECT_EQ(reset, 37);
}

// The small sheet the control panel draws captions with in small panes.
TEST_F(AssetsTest, SmallFontSheetGlyphWidths) {
  GlyphTable t = glyphs(kResources + "GUI/font12.png");
  EXPECT_EQ(t.cell, 12);
  EXPECT_EQ(t.fontHeight, 12);
  EXPECT_EQ(t.widths[' '], 4);
  int reset = 0;
  for (char c : std::string("Reset")) reset += t.widths[static_cast<unsigned char>(c)];
  EXPECT_GT(reset, 0);
  EXPECT_LT(reset, 37);  // narrower than the 16-pixel sheet's
}

// Each shipped sheet is what the generator makes of DejaVu Sans: 12 pixels
// in 16-pixel cells, 10 pixels in 12-pixel cells.
TEST_F(AssetsTest, FontSheetsRebuildFromTheFont) {
#ifndef KAVRA_MAKE_FONT_SHEET
  GTEST_SKIP() << "FreeType was not found at configure time (Debian package libfreetype-dev)";
#else
  // A machine without the font skips the test instead of failing it, since the sheets can't be
  // rebuilt there.
  if (!exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed (Debian package fonts-dejavu-core)";
  const struct {
    const char* sheet;
    // Joined to the command line straight after the output path, which is why the second entry
    // begins with a space of its own.
    const char* sizes;
  } sheets[] = {{"font16.png", ""}, {"font12.png", " 10 12"}};
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.sheet);
    const std::string rebuilt = path(sheet.sheet);
    // Stops here when the generator fails, because every later check reads the file it should have
    // written.
    ASSERT_EQ(system((std::string(KAVRA_MAKE_FONT_SHEET) + " " + kDejaVu + " " + rebuilt + sheet.sizes).c_str()),
              0);
    GlyphTable shipped = glyphs(kResources + "GUI/" + sheet.sheet), fresh = glyphs(rebuilt);
    // Widths are compared before the raw bytes, so a mismatch names the character concerned and
    // not just a difference somewhere in the picture.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(fresh.widths[b], shipped.widths[b]) << "byte " << b;
    Image a, b;
    ASSERT_TRUE(a.load((kResources + "GUI/" + sheet.sheet).c_str()));
    ASSERT_TRUE(b.load(rebuilt.c_str()));
    // The sizes must agree before memcmp, which would otherwise read past the end of the smaller
    // picture.
    ASSERT_EQ(a.getDataSize(), b.getDataSize());
    EXPECT_EQ(memcmp(a.getData(), b.getData(), a.getDataSize()), 0);
  }
#endif
}

TEST_F(AssetsTest, SkinMatchesItsGenerator) {
  const std::string rebuilt = path("skin.png");
  ASSERT_EQ(system((std::string(KAVRA_MAKE_SKIN) + " " + rebuilt).c_str()), 0);
  Image shipped, fresh;
  ASSERT_TRUE(shipped.load((kResources + "GUI/skin.png").c_str()));
  ASSERT_TRUE(fresh.load(rebuilt.c_str()));
  EXPECT_EQ(shipped.getComponents(), 4);
  ASSERT_EQ(shipped.getDataSize(), fresh.getDataSize());
  EXPECT_EQ(memcmp(shipped.getData(), fresh.getData(), shipped.getDataSize()), 0);
  // The check mark's tile has a visible stroke and transparent corners.
  auto alpha = [&](int x, int y) { return shipped.getData()[(static_cast<size_t>(y) * 128 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(32, 0), 0);
  EXPECT_EQ(alpha(32 + 13, 24), 255);
  EXPECT_EQ(alpha(16, 16), 255);
}

// Gives each test a freshly loaded frame of 400 x 75, so toggles and sizes left by one test don't
// reach the next. The base SetUp has to come first, as it registers the folder in which the
// layout's bare file name is found. A fatal failure during SetUp keeps gtest from running the test
// body.
class ShippedLayoutTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    frame.setListener(&listener);
    ASSERT_TRUE(frame.loadFromFile("JozzGUILayout.xml"));
    frame.setDimensions(400, 75);
    // The new size is followed by a marked update and a render, so the widgets are laid out before
    // any test reads their bounds or clicks them.
    frame.markForUpdate(true);
    frame.render(0);
  }
  // Presses and releases at the widget's centre. The event carries y both as it is and flipped
  // against the frame height, so a centre at y 30 also gives 45. The 75 is fixed here: a test that
  // resizes the frame can't use this helper unchanged.
  void click(GUIRectangle* w) {
    const Int2 c = w->getCenter();
    MouseEvent e(1, c.x, c.y, 75 - c.y, 8);
    frame.handleMouse(e, MOUSE_PRESSED, false);
    frame.handleMouse(e, MOUSE_RELEASED, false);
  }

  GUIFrame frame;
  guitest::RecordingListener listener;
};

TEST_F(ShippedLayoutTest, LoadsCleanlyAndFitsTheControlPane) {
  EXPECT_EQ(errorLines(), std::vector<std::string>{});
  EXPECT_EQ(frame.getCallbackString(), "GUI MAIN PANEL");
  // The captions' font, and the small one for small panes.
  ASSERT_EQ(FontsManager::getFontCount(), 2);
  EXPECT_EQ(FontsManager::getDefaultFont(), FontsManager::getFont(0));
  EXPECT_EQ(FontsManager::getFont(0)->getFontTexture().getFontHeight(), 16);
  EXPECT_EQ(FontsManager::getFont(1)->getFontTexture().getFontHeight(), 12);
  EXPECT_NE(frame.getSkinTexture().getID(), 0u);
  for (int type : {CHECK_BOX, CHECK_BOX_MARK, RADIO_BUTTON, CHECK_RB_MARK, SLIDER})
    EXPECT_NE(frame.findTexCoords(type), nullptr) << type;
  GUIRectangle* controls = frame.findByCallbackString("controls");
  ASSERT_NE(controls, nullptr);
  // A copy of the bounds at 400 x 75; the checks after the resize need a second read through the
  // same widget pointer.
  const IntRect b = controls->getBounds();
  EXPECT_GE(b.x1, 0);
  EXPECT_GE(b.y1, 0);
  EXPECT_LE(b.x2, 400);
  EXPECT_LE(b.y2, 75);
  // It keeps to the pane's right edge, and fits a 640-pixel-wide window's
  // pane too.
  EXPECT_GE(b.x2, 390);
  frame.setDimensions(320, 60);
  frame.markForUpdate(true);
  frame.render(0);
  const IntRect small = controls->getBounds();
  EXPECT_GE(small.x1, 0);
  EXPECT_LE(small.x2, 320);
  EXPECT_LE(small.y2, 60);
}

TEST_F(ShippedLayoutTest, EveryControlIsFoundAndReportsItsClick) {
  struct Control {
    const char* cbs;
    int type;
  } controls[] = {{"manual", CHECK_BOX}, {"pause", CHECK_BOX}, {"reset", BUTTON},
                  {"step", BUTTON},      {"help", BUTTON},     {"exit", BUTTON}};
  // Every control gets a click of its own, and the reports are checked both for the expected
  // sender and for the absence of the other five.
  for (const Control& c : controls) {
    GUIRectangle* w = frame.findByCallbackString(c.cbs);
    ASSERT_NE(w, nullptr) << c.cbs;
    EXPECT_EQ(w->getWidgetType(), c.type) << c.cbs;
    // Cleared for each control, or reports of the previous click would count against this one.
    listener.reports.clear();
    click(w);
    bool clickedReport = false;
    for (const guitest::Report& r : listener.reports) {
      // One clicked report among several is enough, since a press and release can also bring
      // reports that aren't clicks.
      if (r.cbs == c.cbs && r.clicked) clickedReport = true;
      // No other control hears the click.
      for (const Control& other : controls) {
        // Converting one side to std::string makes this compare the text; two plain char pointers
        // would compare addresses. Reports from the main panel pass, as its name is not in the
        // table.
        if (other.cbs != std::string(c.cbs)) {
          EXPECT_NE(r.cbs, other.cbs) << c.cbs;
        }
      }
    }
    EXPECT_TRUE(clickedReport) << c.cbs;
    EXPECT_GE(listener.count("GUI MAIN PANEL"), 2);
  }
}

TEST_F(ShippedLayoutTest, ManualToggles) {
  // The cast is unchecked and relies on this control being a check box, which the test above
  // verifies by widget type. A null result stays null through the cast, so the assertion below
  // still catches a missing control.
  GUICheckBox* manual = static_cast<GUICheckBox*>(frame.findByCallbackString("manual"));
  ASSERT_NE(manual, nullptr);
  EXPECT_FALSE(manual->isChecked());
  click(manual);
  EXPECT_TRUE(manual->isChecked());
  click(manual);
  EXPECT_FALSE(manual->isChecked());
  // Two clicks on one box must also leave its neighbour unchecked.
  EXPECT_FALSE(static_cast<GUICheckBox*>(frame.findByCallbackString("pause"))->isChecked());
}

}  // namespace
