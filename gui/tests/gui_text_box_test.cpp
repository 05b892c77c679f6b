/*
 * Drives a text box through layout, mouse, keyboard, rendering and XML loading, and checks its
 * caption, caret and recorded draw commands. A test puts the box in the fixture's frame, clicks it
 * to give it the caret, sends typed keys and then reads the state back. Mouse and key events go
 * straight to the widget instead of through the frame. Layout must be brought up to date with
 * getBounds() after a move or an edit, before caret positions are read. Expected pixel positions
 * come from the glyph widths of the test font sheet, not from fixed numbers.
 */
#include "gui/gui_text_box.h"

#include "gui/gui_frame.h"
#include "gui/tests/widget_test_support.h"

namespace {

using guitest::glyphWidth;
using guitest::textWidth;

// A default font is already listed when a test starts: captions can be measured at once, and a
// font added by a test gets index 1.
class TextBoxTest : public guitest::FramedWidgetTest {
 protected:
  // The left upper anchor makes (100, 50) the box's top left corner, so with the margin of 2 the
  // text starts at x = 102. getBounds() is called for its effect, to lay the box out before the
  // first click; its result is dropped.
  GUITextBox* addBox(const std::string& text, float width = 200) {
    GUITextBox* box = new GUITextBox("box", text);
    box->setAnchorPoint(CORNERLU);
    box->setPosition(100, 50);
    box->setDimensions(width, 18);
    EXPECT_TRUE(frame.addChild(box));
    box->getBounds();
    return box;
  }
  void click(GUIRectangle* w, int x, int y) {
    MouseEvent e(1, x, y, 400 - y, 0);
    w->handleMouse(e, MOUSE_PRESSED, false);
    w->handleMouse(e, MOUSE_RELEASED, false);
  }
  // The keys go to the box whether or not it has focus, so tests can check that an unfocused box
  // ignores them. With an empty list this just refreshes the layout.
  void type(GUITextBox* box, const std::vector<int>& keys) {
    for (int k : keys) box->handleKey(KeyEvent(k), KEY_TYPED);
    box->getBounds();
  }
};

TEST_F(TextBoxTest, Construction) {
  GUITextBox box("b", "hi");
  EXPECT_EQ(box.getWidgetType(), TEXT_BOX);
  EXPECT_EQ(box.getDimensions(), Float2(80, 18));  // 16-pixel font + margin 2
  EXPECT_EQ(box.getLabelString(), "hi");
  EXPECT_EQ(box.getMargin(), Int2(2, 2));
  EXPECT_EQ(box.getBordersColor(), Float3(0.3f, 0.3f, 0.3f));
  EXPECT_FLOAT_EQ(box.getColor().x, 0.5f);
  // Margins are clamped: 30 comes down to 25 and -1 goes up to 0.
  box.setMargin(30, -1);
  EXPECT_EQ(box.getMargin(), Int2(25, 0));
  // With no font listed the box must still come out 80 x 18, so the default size cannot depend on
  // a loaded font.
  FontsManager::clearFonts();
  EXPECT_EQ(GUITextBox("c", "").getDimensions(), Float2(80, 18));
}

TEST_F(TextBoxTest, HeightFollowsTheCaption) {
  GUITextBox* box = addBox("Text");
  EXPECT_EQ(box->getBounds(), IntRect(100, 50, 300, 50 + 16 + 2));
  EXPECT_EQ(box->getVisibleLength(), 4);
}

// The characters shown are fitted with the caption's own font, whatever font
// another caption was measured or printed with last.
TEST_F(TextBoxTest, VisibleTextIsFittedWithTheCaptionsOwnFont) {
  const std::string caption = "EEEEEEEEEEEEEEEEEEEE";
  GUITextBox* box = addBox(caption, 100);
  GUIFontTexture& own = FontsManager::getDefaultFont()->getFontTexture();
  // A glyph 'E' is 8 pixels wide here, so 12 of them (96) fit in 100. In the wide font, with cells
  // twice the size, they take 16 pixels and 6 fit. The two counts must differ, or the test could
  // not tell which font did the fitting.
  const int fitting = own.getMaxFittingLength(caption, 100);
  EXPECT_EQ(box->getVisibleLength(), fitting);
  ASSERT_TRUE(guitest::writeFontSheet(path("wide.png"), 32, 16));
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml("<Font path='" + path("wide.png") + "'/>");
  const int wide = FontsManager::addFont(doc->FirstChildElement());
  ASSERT_EQ(wide, 1);
  ASSERT_NE(FontsManager::getFont(wide)->getFontTexture().getMaxFittingLength(caption, 100), fitting);
  GUIText other("Other");
  other.setFontIndex(wide);
  other.computeDimensions();  // the wide font is now the current one
  box->setPosition(101, 50);  // a new layout
  EXPECT_EQ(box->getBounds().x2 - box->getBounds().x1, 100);
  EXPECT_EQ(box->getVisibleLength(), fitting);
}

// Each case: the starting caption, where the click puts the caret (in
// characters), the keys typed, then the caption and caret index expected.
TEST_F(TextBoxTest, EditingAtTheCaret) {
  struct Case {
    const char* start;
    int clickAfter;  // characters left of the click
    std::vector<int> keys;
    const char* caption;
    int caret;
  } cases[] = {
      {"", 0, {'a'}, "a", 1},
      {"", 0, {'a', 8}, "", 0},
      {"", 0, {8}, "", 0},
      {"", 0, {127}, "", 0},
      {"abc", 3, {'d'}, "abcd", 4},
      {"abc", 0, {'d'}, "dabc", 1},
      {"abc", 1, {'X', 'Y'}, "aXYbc", 3},
      {"abc", 3, {8}, "ab", 2},
      {"abc", 2, {8}, "ac", 1},
      {"abc", 0, {8}, "abc", 0},
      {"abc", 1, {127}, "ac", 1},
      {"abc", 3, {127}, "abc", 3},
      {"a", 0, {127}, "", 0},
      {"abc", 2, {9, 200, 10, 0, 31}, "abc", 2},  // not editing keys
      {"abc", 3, {8, 8, 8, 8}, "", 0},
      {"ab", 2, {' ', '~'}, "ab ~", 4},
  };
  // Key 8 deletes the character before the caret and 127 the one after it; both do nothing at
  // their end of the text. Codes 32 to 126 are inserted at the caret, as the cases with ' ' and
  // '~' show for the two ends of that range. For "abc" clicked after 'a', X gives "aX|bc" and Y
  // gives "aXY|bc", caret index 3.
  for (const Case& c : cases) {
    frame.clearChildren();
    GUITextBox* box = addBox(c.start);
    const int left = 100 + 2;
    // One pixel past a boundary still counts as that boundary; two pixels past would select the
    // next one.
    click(box, left + textWidth(std::string(c.start).substr(0, c.clickAfter)) + 1, 55);
    ASSERT_TRUE(box->isCaretShown()) << c.start;
    ASSERT_EQ(box->getCaretIndex(), c.clickAfter) << c.start;
    type(box, c.keys);
    EXPECT_EQ(box->getLabelString(), c.caption) << c.start;
    EXPECT_EQ(box->getCaretIndex(), c.caret) << c.start;
    EXPECT_EQ(box->getCaretX(), left + textWidth(std::string(c.caption).substr(0, c.caret))) << c.start;
  }
}

TEST_F(TextBoxTest, ClickPutsTheCaretOnTheNextBoundary) {
  GUITextBox* box = addBox("abc");
  const int left = 102, a = glyphWidth('a');
  struct Case {
    int x, caret;
  } cases[] = {{left - 20, 0}, {left, 0}, {left + 1, 0}, {left + 2, 1}, {left + a + 1, 1}, {left + a + 2, 2},
               {299, 3}};
  for (const Case& c : cases) {
    // The first case lies left of the box and is moved to x = 100, its left edge, because a click
    // outside would take the focus away. 299 is the last column inside the box, far beyond the
    // text, and gives the end of the caption.
    click(box, c.x < 100 ? 100 : c.x, 55);
    EXPECT_EQ(box->getCaretIndex(), c.caret) << c.x;
  }
}

TEST_F(TextBoxTest, ClickingElsewhereHidesTheCaretAndStopsKeys) {
  GUITextBox* box = addBox("abc");
  click(box, 150, 55);
  ASSERT_TRUE(box->isCaretShown());
  click(box, 500, 300);
  EXPECT_FALSE(box->isCaretShown());
  EXPECT_FALSE(box->isFocused());
  type(box, {'x'});
  EXPECT_EQ(box->getLabelString(), "abc");
  // An inactive box must not take focus from a click inside it, so the key that follows leaves the
  // caption alone.
  box->setActive(false);
  click(box, 150, 55);
  type(box, {'x'});
  EXPECT_EQ(box->getLabelString(), "abc");
}

TEST_F(TextBoxTest, CaretStaysBetweenTheSameCharactersWhenTheBoxMoves) {
  GUITextBox* box = addBox("abc");
  click(box, 102 + textWidth("ab") + 1, 55);
  ASSERT_EQ(box->getCaretIndex(), 2);
  // A new layout moves the box 60 pixels to the right.
  box->setPosition(160, 50);
  box->getBounds();
  // Backspace removes 'b', which shows that the caret index survived the move. The caret's x is
  // then counted from the new text start, 160 + 2.
  type(box, {8});
  EXPECT_EQ(box->getLabelString(), "ac");
  EXPECT_EQ(box->getCaretX(), 162 + textWidth("a"));
  // The first backspace removes 'a'; the second finds the caret at index 0 and changes nothing.
  type(box, {8, 8});
  EXPECT_EQ(box->getLabelString(), "c");
  EXPECT_EQ(box->getCaretIndex(), 0);
}

TEST_F(TextBoxTest, LongCaptionsShowTheCharactersThatFit) {
  GUITextBox* box = addBox("EEEEEEEEEEEEEEE", 60);  // 8 pixels each
  // Seven characters take 56 of the 60 pixels; an eighth would need 64.
  EXPECT_EQ(box->getVisibleLength(), 7);
  click(box, 500, 55);  // outside: no focus
  click(box, 159, 55);
  type(box, {});
  draw.clear();
  // An elapsed time of 0.75 puts the blink clock in its second half, so the caret is drawn as the
  // third primitive, after the fill and the border.
  box->render(0.75f);
  std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->bytes, "EEEEEEE");
  EXPECT_EQ(calls[0]->offset, Float2(102, 50));
  std::vector<const DrawCommand*> p = draw.primitives();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0]->vertices, (std::vector<Int2>{{100, 50}, {100, 68}, {162, 50}, {162, 68}}));  // fill to x2 + margin
  EXPECT_EQ(p[1]->primitive, Primitive::LineLoop);
  EXPECT_EQ(p[1]->color, Float4(0.3f, 0.3f, 0.3f, 1));
  EXPECT_EQ(p[2]->primitive, Primitive::Lines);
  EXPECT_EQ(p[2]->vertices, (std::vector<Int2>{{158, 51}, {158, 66}}));  // at most x2 - margin
}

TEST_F(TextBoxTest, CaretBlinksInTheSecondHalfOfEachSecond) {
  GUITextBox* box = addBox("abc");
  click(box, 150, 55);
  struct Step {
    float elapsed;
    bool caret;
  } steps[] = {{0.3f, false}, {0.3f, true}, {0.3f, true}, {0.3f, false}, {5.75f, true}, {0.1f, false}, {0.5f, true}};
  // The clock keeps the fraction of a second when it wraps: 0.9 + 0.3 leaves 0.2, and adding 5.75
  // gives 5.95, so 0.95 and a visible caret. A clock reset to zero at the wrap would fail that
  // step.
  for (const Step& s : steps) {
    draw.clear();
    box->render(s.elapsed);
    EXPECT_EQ(draw.primitives().size(), s.caret ? 3u : 2u) << box->getBlinkClock();
    EXPECT_LE(box->getBlinkClock(), 1);
  }
}

TEST_F(TextBoxTest, Loading) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<TextBox name='t'><BordersColor r='255' g='0' b='0'/><Text string='Edit me'/></TextBox><Slider name='s'/>");
  GUITextBox box;
  EXPECT_TRUE(box.loadFromElement(doc->FirstChildElement()));
  // Border components are divided by 255 on loading, so r='255' becomes 1.
  EXPECT_EQ(box.getBordersColor(), Float3(1, 0, 0));
  EXPECT_EQ(box.getLabelString(), "Edit me");
  EXPECT_FALSE(box.loadFromElement(doc->FirstChildElement()->NextSiblingElement()));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Need a TextBox node in the xml file"});
}

}  // namespace
