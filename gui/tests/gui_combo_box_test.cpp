/*
 * Drives a combo box the way a user would: a layout is loaded into the frame, clicks are sent
 * through the frame, and the box, its two inner panels and the listener's reports are then
 * inspected. Each click is followed by a render, so that an opened or closed list is laid out
 * before the next bounds are read. The upper panel holds the current label and the drop button,
 * the lower one a label for each item. Pointers to these widgets last only as long as the loaded
 * layout.
 */
#include "gui/gui_combo_box.h"

#include "gui/gui_frame.h"
#include "gui/tests/widget_test_support.h"

namespace {

using guitest::textWidth;

class ComboBoxTest : public guitest::FramedWidgetTest {
 protected:
  void SetUp() override {
    // The pixel sizes expected below are worked out from these two widths, so a different font
    // sheet stops the tests here rather than in each of them.
    FramedWidgetTest::SetUp();
    ASSERT_EQ(textWidth("EEEC"), 30);
    ASSERT_EQ(textWidth("EEEEEBB"), 50);
  }
  // Loads the frame from a layout of one free panel filling the window.
  GUIComboBox* load(const std::string& combo, const std::string& after = "") {
    // The text in after becomes the siblings that follow the box. The box must be named combo,
    // since it is looked up by that name and cast without a check; callers test the result for
    // null before using it.
    std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
        "<Panel name='GUI MAIN PANEL'><Panel name='form' anchorPoint='CORNERLU'><Position x='0' y='0'/>"
        "<Dimensions x='1' y='1'/>" + combo + after + "</Panel></Panel>");
    EXPECT_TRUE(frame.loadFromElement(doc->FirstChildElement()));
    // Bounds are read as soon as this returns, so the new tree is laid out and drawn once first.
    frame.markForUpdate(true);
    frame.render(0);
    return static_cast<GUIComboBox*>(frame.findByCallbackString("combo"));
  }
  GUIComboBox* loadTwoItems(const std::string& attributes = "") {
    return load("<ComboBox name='combo' anchorPoint='CORNERLU'" + attributes +
                "><Position x='100' y='20'/><Item string='EEEC'/><Item string='EEEEEBB'/></ComboBox>");
  }
  // The fourth argument is y counted from the bottom of a window 400 pixels high. The release has
  // an event of its own, so nothing done to the press event carries over.
  void click(int x, int y) {
    MouseEvent e(1, x, y, 400 - y, 0);
    frame.handleMouse(e, MOUSE_PRESSED, false);
    MouseEvent r(1, x, y, 400 - y, 0);
    frame.handleMouse(r, MOUSE_RELEASED, false);
    frame.render(0);
  }
  void clickOn(GUIRectangle* w) {
    const IntRect b = w->getBounds();
    click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
  }
  // Counts from 0 in the order of the lower panel's children, without a range check, whereas the
  // callback names count from 1: item 1 is \"itemCBS 2\".
  GUILabel* item(GUIComboBox* c, int i) { return static_cast<GUILabel*>(c->getLowerPanel()->getChildren()[i].get()); }

};

TEST_F(ComboBoxTest, ItemsAreUniqueAndNotEmpty) {
  GUIComboBox c("c");
  for (const char* s : {"a", "b", "a", ""}) c.addItem(s);
  EXPECT_EQ(c.getItemCount(), 2);
  EXPECT_EQ(c.getItemIndex("b"), 1);
  EXPECT_EQ(c.getItemIndex("z"), -1);
  EXPECT_EQ(*c.getItem(0), "a");
  EXPECT_EQ(c.getItem(2), nullptr);
  // Adding items selects none of them; a box loaded from a layout is expected to start on item 0.
  EXPECT_EQ(c.getSelectedItem(), nullptr);
  EXPECT_FALSE(c.selectItem(5));
  EXPECT_TRUE(c.selectItem("b"));
  EXPECT_EQ(c.getSelectedIndex(), 1);
  EXPECT_EQ(c.getCurrentLabel()->getLabelString(), "b");
  EXPECT_EQ(c.getWidgetType(), COMBO_BOX);
  EXPECT_EQ(c.getListener(), &c);
  c.setFontScales(50, 0);
  EXPECT_EQ(c.getFontScales(), Float2(20, 0.01f));
}

TEST_F(ComboBoxTest, LabelAndButtonSizesFollowTheFontAndScales) {
  // The widest item sets the label: 50 + 2 = 52, or 50 * 2 + 2 = 102 with wScale 2. Text 16 pixels
  // high makes the button 16 + 4 = 20 square, and hScale 2 makes it 32 + 4 = 36.
  struct Case {
    const char* attributes;
    Int2 label, button;
  } cases[] = {
      {"", {52, 16}, {20, 20}},
      {" wScale='2'", {102, 16}, {20, 20}},
      {" hScale='2'", {52, 32}, {36, 36}},
  };
  for (const Case& c : cases) {
    frame.clearChildren();
    GUIComboBox* combo = loadTwoItems(c.attributes);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getDropButton()->getDimensions(), Float2(c.button.x, c.button.y)) << c.attributes;
    EXPECT_EQ(combo->getCurrentLabel()->getDimensions(), Float2(c.label.x, c.label.y)) << c.attributes;
    ASSERT_EQ(combo->getLowerPanel()->getChildren().size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(item(combo, i)->getDimensions(), Float2(c.label.x, c.label.y));
    EXPECT_EQ(item(combo, 1)->getCallbackString(), "itemCBS 2");
    EXPECT_EQ(combo->getCurrentLabel()->getCallbackString(), "itemCBS_0");
    EXPECT_EQ(combo->getCurrentLabel()->getLabelString(), "EEEC");
    EXPECT_EQ(combo->getSelectedIndex(), 0);
    // The box takes exactly the room of its upper panel.
    EXPECT_EQ(combo->getBounds(), combo->getUpperPanel()->getBounds());
    EXPECT_EQ(combo->getBounds().x1, 100);
  }
}

// A vertical panel with interval 1 places its first child at the pixel
// (1, 1) from its corner: read as a fraction, 1 would be its far corner.
TEST_F(ComboBoxTest, APixelPositionFromALayoutStaysInPixels) {
  GUIComboBox* combo = load(
      "<Panel name='column' layout='YAXIS' anchorPoint='CORNERLU'><Position x='40' y='30'/>"
      "<Interval x='1' y='1'/><ComboBox name='combo'><Item string='EEEC'/></ComboBox></Panel>");
  ASSERT_NE(combo, nullptr);
  const IntRect column = frame.findByCallbackString("column")->getBounds();
  EXPECT_EQ(column.x1, 40);
  EXPECT_EQ(combo->getBounds().x1, column.x1 + 1);
  EXPECT_EQ(combo->getBounds().y1, column.y1 + 1);
  EXPECT_EQ(combo->getUpperPanel()->getBounds(), combo->getBounds());
  EXPECT_EQ(combo->getLowerPanel()->getBounds().y1, combo->getBounds().y2);
}

TEST_F(ComboBoxTest, OpeningPickingAndClosing) {
  GUIComboBox* combo = loadTwoItems();
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isDeployed());
  clickOn(combo->getDropButton());
  ASSERT_TRUE(combo->isDeployed());
  // The list opens right below the upper panel, left-aligned with it.
  const IntRect upper = combo->getUpperPanel()->getBounds();
  EXPECT_EQ(combo->getLowerPanel()->getBounds().x1, upper.x1);
  EXPECT_EQ(combo->getLowerPanel()->getBounds().y1, upper.y2);
  listener.reports.clear();
  clickOn(item(combo, 1));
  EXPECT_FALSE(combo->isDeployed());
  EXPECT_EQ(combo->getCurrentLabel()->getLabelString(), "EEEEEBB");
  EXPECT_EQ(combo->getSelectedIndex(), 1);
  // Exactly one report may carry the box's own name, and its source is the box, not the item label
  // that was clicked.
  ASSERT_EQ(listener.count("combo"), 1);
  for (const guitest::Report& r : listener.reports)
    if (r.cbs == "combo") {
      EXPECT_EQ(r.source, combo);
    }
  // Picking the item already shown sends nothing.
  clickOn(combo->getCurrentLabel());
  ASSERT_TRUE(combo->isDeployed());
  listener.reports.clear();
  // This pick must also close the list: the next click on the label would otherwise shut it, and
  // the assertion after that click expects it open.
  clickOn(item(combo, 1));
  EXPECT_EQ(listener.count("combo"), 0);
  // A second click on the label closes the list; so does a click elsewhere.
  clickOn(combo->getCurrentLabel());
  ASSERT_TRUE(combo->isDeployed());
  clickOn(combo->getCurrentLabel());
  EXPECT_FALSE(combo->isDeployed());
  clickOn(combo->getDropButton());
  ASSERT_TRUE(combo->isDeployed());
  click(500, 300);
  EXPECT_FALSE(combo->isDeployed());
}

TEST_F(ComboBoxTest, AnOpenListKeepsItsClickFromTheWidgetsAfterIt) {
  GUIComboBox* combo = load(
      "<ComboBox name='combo' anchorPoint='CORNERLU'><Position x='100' y='20'/><Item string='EEEC'/>"
      "<Item string='EEEEEBB'/></ComboBox>",
      "<Button name='origin' anchorPoint='CORNERLU'><Position x='0' y='0'/></Button>");
  ASSERT_NE(combo, nullptr);
  clickOn(combo->getDropButton());
  ASSERT_TRUE(combo->isDeployed());
  listener.reports.clear();
  // The button covers only 0..40 by 0..22, away from the item, but it comes after the box among
  // the children. It must neither report nor look pressed.
  clickOn(item(combo, 1));
  EXPECT_EQ(listener.count("origin"), 0);
  EXPECT_FALSE(frame.findByCallbackString("origin")->isPressed());
  // With the list closed the same button hears its clicks.
  click(5, 5);
  EXPECT_TRUE(listener.reports.back().clicked);
  EXPECT_EQ(listener.reports.back().cbs, "origin");
}

TEST_F(ComboBoxTest, HighlightFollowsThePointerAndTheOpenListIsDrawnLast) {
  // The button follows the box in child order, so finding it drawn ahead of the highlight shows
  // that the open list waits until the end.
  GUIComboBox* combo = load(
      "<ComboBox name='combo' anchorPoint='CORNERLU'><Position x='1' y='20'/><Item string='EEEC'/>"
      "<Item string='EEEEEBB'/></ComboBox>",
      "<Button name='before' anchorPoint='CORNERLU'><Position x='300' y='300'/></Button>");
  ASSERT_NE(combo, nullptr);
  clickOn(combo->getDropButton());
  const IntRect b = item(combo, 0)->getBounds();
  MouseEvent over(0, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, 0, 0);
  frame.handleMouse(over, MOUSE_MOVED, false);
  draw.clear();
  frame.render(0);
  // The highlight reaches 2 pixels left of the item and 1 pixel right of it, with its corners in
  // strip order.
  const Int2 quad[4] = {{b.x1 - 2, b.y1}, {b.x1 - 2, b.y2}, {b.x2 + 1, b.y1}, {b.x2 + 1, b.y2}};
  std::vector<const DrawCommand*> p = draw.primitives();
  bool highlighted = false;
  size_t highlight = 0, buttonFan = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i]->vertices == std::vector<Int2>(quad, quad + 4) && p[i]->color == combo->getScrollingColor()) {
      highlighted = true;
      highlight = i;
    }
    // The button's fan is known by its fifth vertex, the upper right corner: 300 + 40 = 340.
    if (p[i]->primitive == Primitive::TriangleFan && p[i]->vertices[4] == Int2(340, 300)) buttonFan = i;
  }
  EXPECT_TRUE(highlighted);
  EXPECT_LT(buttonFan, highlight);  // the other child first, the open list after it
  // With the pointer off the items no highlight is drawn, even at x <= 1.
  MouseEvent away(0, 550, 350, 0, 0);
  frame.handleMouse(away, MOUSE_MOVED, false);
  draw.clear();
  frame.render(0);
  for (const DrawCommand* d : draw.primitives()) EXPECT_NE(d->color, combo->getScrollingColor());
}

TEST_F(ComboBoxTest, Loading) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<ComboBox name='c' lowerPanelColorScale='0.5' displayScrollingRectangle='false'>"
      "<BGColor r='200' g='100' b='50' a='1'/><BordersColor r='255' g='0' b='0'/>"
      "<ScrollingColor r='0' g='0' b='255' a='128'/><Item string='one'/><Item/><Item string='two'/>"
      "<Button name='x' bounce='false'><Text string='v'/></Button></ComboBox>"
      "<ComboBox name='empty'><Item/></ComboBox><Combo name='wrong'/>");
  const TiXmlElement* e = doc->FirstChildElement();
  GUIComboBox c;
  EXPECT_TRUE(c.loadFromElement(e));
  // The item without a string is skipped, leaving one and two.
  EXPECT_EQ(c.getItemCount(), 2);
  EXPECT_FALSE(c.getDisplayScrollingRectangle());
  EXPECT_EQ(c.getUpperPanel()->getBGColor(), Float4(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1));
  // The scale of 0.5 halves red, green and blue, 200 to 100 for instance, but leaves the alpha at
  // 1.
  EXPECT_EQ(c.getLowerPanel()->getBGColor(), Float4(100 / 255.0f, 50 / 255.0f, 25 / 255.0f, 1));
  EXPECT_EQ(c.getLowerPanel()->getBordersColor(), Float3(1, 0, 0));
  EXPECT_EQ(c.getScrollingColor(), Float4(0, 0, 1, 128 / 255.0f));
  // The name x from the layout is not kept, while the bounce setting is.
  EXPECT_EQ(c.getDropButton()->getCallbackString(), "cbddb");
  EXPECT_FALSE(c.getDropButton()->getBounce());
  GUIComboBox empty, wrong;
  // A box left without items fails to load but logs nothing, so the one error line below belongs
  // to the wrong tag.
  EXPECT_FALSE(empty.loadFromElement(e->NextSiblingElement()));
  EXPECT_FALSE(wrong.loadFromElement(e->NextSiblingElement()->NextSiblingElement()));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Need a ComboBox node in the xml file"});
}

}  // namespace
