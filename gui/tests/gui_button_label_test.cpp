/*
 * Checks buttons, labels and separators by the bounds they take and the commands they draw, with
 * widgets built in code or loaded from XML and, where layout matters, hung in the fixture's frame.
 * The drawing tests clear the recorded commands just before they render one widget, so what they
 * read back came from that call alone. Mouse events go straight to the button, and its reports are
 * read from the fixture's listener. Expected pixels rest on the 16-pixel text height and on
 * textWidth of the caption.
 */
#include "gui/gui_button.h"
#include "gui/gui_frame.h"
#include "gui/gui_label.h"
#include "gui/gui_panel.h"
#include "gui/gui_separator.h"
#include "gui/tests/widget_test_support.h"

namespace {

using guitest::textWidth;

class SimpleWidgetsTest : public guitest::FramedWidgetTest {
 protected:
  // The frame owns the new button, so the returned pointer dies when the frame's children are
  // cleared. The child count makes the name, so buttons added in a row are b0, b1 and so on.
  GUIButton* addButton(const std::string& caption, int anchor, float hScale = 1) {
    GUIButton* b = new GUIButton("b" + std::to_string(frame.getChildren().size()));
    b->setLabelString(caption);
    b->getText().setHeightScale(hScale);
    b->setAnchorPoint(anchor);
    b->setPosition(200, 100);
    EXPECT_TRUE(frame.addChild(b));
    b->getBounds();
    return b;
  }
};

TEST_F(SimpleWidgetsTest, ButtonDefaults) {
  GUIButton b;
  EXPECT_EQ(b.getWidgetType(), BUTTON);
  EXPECT_EQ(b.getDimensions(), Float2(40, 22));
  // The colour is 100, 150 and 190 out of 255, rounded here to five digits, hence the tolerance.
  EXPECT_NEAR(b.getColor().x, 0.39216f, 1e-5);
  EXPECT_NEAR(b.getColor().y, 0.58824f, 1e-5);
  EXPECT_NEAR(b.getColor().z, 0.74510f, 1e-5);
  EXPECT_FLOAT_EQ(b.getAlpha(), 0.6f);
  EXPECT_EQ(b.getBordersColor(), Float3(0, 0, 0));
  EXPECT_TRUE(b.getDrawBackground() && b.getDrawBounds());
  EXPECT_TRUE(b.getBounce());
}

TEST_F(SimpleWidgetsTest, ButtonsGrowToTheirCaption) {
  ASSERT_EQ(textWidth("EEEEEBB"), 50);
  // The caption is 50 pixels wide, the button 40. A left anchor holds its side and puts both
  // shares of 12 on the right, so 240 becomes 264; right-anchored buttons are expected to stay 40
  // wide. In the last row (33 - 22) / 2 is cut to 5, and the box grows 12 both up and down
  // although its anchor is the top left corner.
  struct Case {
    int anchor;
    float hScale;
    IntRect want;
  } cases[] = {
      {CENTER, 1, {200 - 20 - 12, 100 - 11, 200 + 20 + 12, 100 + 11}},  // d = 5 + 5 + 2 = 12 each side
      {CORNERLU, 1, {200, 100, 240 + 24, 122}},
      {CORNERLD, 1, {200, 78, 264, 100}},
      {CORNERRU, 1, {160, 100, 200, 122}},
      {CORNERRD, 1, {160, 78, 200, 100}},
      {CORNERLU, 2, {200, 100, 264, 122}},            // 32 pixels high: no growth
      {CORNERLU, 2.1f, {200, 100 - 12, 264, 122 + 12}},  // 33: d = 5 + 5 + 2
  };
  for (const Case& c : cases) {
    GUIButton* b = addButton("EEEEEBB", c.anchor, c.hScale);
    EXPECT_EQ(b->getBounds(), c.want) << c.anchor << " " << c.hScale;
    EXPECT_EQ(b->getVertices()[1], Int2(c.want.x1, c.want.y2));  // outline from the final bounds
  }
  // A caption that fits leaves the width alone.
  GUIButton* small = addButton("A", CORNERLU);
  EXPECT_EQ(small->getBounds(), IntRect(200, 100, 240, 122));
}

TEST_F(SimpleWidgetsTest, PressedButtonsBounce) {
  GUIButton* b = addButton("Go", CORNERLU);
  MouseEvent e(1, 210, 110, 0, 0);
  b->handleMouse(e, MOUSE_PRESSED, false);
  for (bool bounce : {true, false}) {
    b->setBounce(bounce);
    draw.clear();
    b->render(0);
    const float o = bounce ? 2 : 0;
    std::vector<const DrawCommand*> p = draw.primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]->offset, Float2(o, o));
    EXPECT_EQ(p[0]->primitive, Primitive::TriangleFan);
    std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
    ASSERT_EQ(calls.size(), 1u);
    // The button spans 200..240 by 100..122, so its centre is (220, 111); the caption starts half
    // its width left of that and half of 16 above it, and moves with the background when pressed.
    EXPECT_EQ(calls[0]->offset, Float2(220 - textWidth("Go") / 2 + o, 111 - 8 + o));
    EXPECT_EQ(draw.matrixDepth(), 0);
  }
  // Hovered and pressed, the background brightens with the alpha.
  b->setBounce(true);
  draw.clear();
  b->render(0.2f);
  // The loop rendered with a time of 0 and left the alpha at its default, so 0.6 + 0.2 gives 0.8.
  EXPECT_FLOAT_EQ(draw.primitives()[0]->color.w, 0.8f);
  b->handleMouse(e, MOUSE_RELEASED, false);
  EXPECT_EQ(listener.count(b->getCallbackString()), 2);
  EXPECT_TRUE(listener.reports.back().clicked);
}

TEST_F(SimpleWidgetsTest, LabelsAreAtLeastTheirCaption) {
  GUIPanel* panel = new GUIPanel("panel");
  panel->setAnchorPoint(CORNERLU);
  panel->setPosition(0, 0);
  panel->setDimensions(200, 100);
  frame.addChild(panel);
  GUILabel* label = new GUILabel("Hello", "label");
  // Fractions of a 200 x 100 panel would make 100 x 10 pixels, but the label is expected to take
  // its caption's size instead.
  label->setDimensions(0.5f, 0.1f);
  label->setAnchorPoint(CORNERLU);
  label->setPosition(10, 10);
  panel->addChild(label);
  frame.markForUpdate(true);
  frame.settle();
  EXPECT_EQ(label->getDimensions(), Float2(textWidth("Hello"), 16));
  EXPECT_EQ(label->getBounds(), IntRect(10, 10, 10 + textWidth("Hello"), 26));
  // A second pass must not resize a label that already fits its caption.
  frame.markForUpdate(true);
  frame.settle();
  EXPECT_EQ(label->getDimensions(), Float2(textWidth("Hello"), 16));
  // A wider pixel dimension is kept.
  label->setDimensions(100, 2);
  frame.markForUpdate(true);
  frame.settle();
  // The width ends at 10 + 100 = 110, while the height of 2 is still raised to 16, which gives 26.
  EXPECT_EQ(label->getBounds(), IntRect(10, 10, 110, 26));
}

TEST_F(SimpleWidgetsTest, LabelsPrintByTheirAnchor) {
  struct Case {
    int anchor;
    Float2 top;
  } cases[] = {
      {CORNERLU, {100, 50}}, {CORNERRU, {100 - 40 + 40, 50}}, {CORNERLD, {100, 50 - 16 - 16}},
      {CORNERRD, {60 + 40, 34 - 16}},
  };
  for (const Case& c : cases) {
    frame.clearChildren();
    GUILabel* label = new GUILabel("Hello", "label");
    label->setAnchorPoint(c.anchor);
    label->setPosition(100, 50);
    label->setDimensions(40, 16);
    frame.addChild(label);
    label->getBounds();
    draw.clear();
    label->render(0);
    std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
    ASSERT_EQ(calls.size(), 1u);
    const IntRect& b = label->getBounds();
    // The x comes from the side the anchor names; lower anchors start one text line above the box.
    // For CORNERLD the box top is 50 - 16 = 34, so the caption is drawn at 18.
    Float2 want = c.anchor == CORNERLU   ? Float2(b.x1, b.y1)
                  : c.anchor == CORNERRU ? Float2(b.x2, b.y1)
                  : c.anchor == CORNERLD ? Float2(b.x1, b.y1 - 16)
                                         : Float2(b.x2, b.y1 - 16);
    EXPECT_EQ(calls[0]->offset, want) << c.anchor;
  }
  // CENTER: the caption is centred on the label's centre.
  frame.clearChildren();
  GUILabel* centred = new GUILabel("Hello", "label");
  centred->setPosition(100, 50);
  centred->setDimensions(40, 16);
  frame.addChild(centred);
  draw.clear();
  centred->render(0);
  const Int2 c = centred->getCenter();
  EXPECT_EQ(draw.ofKind(DrawCommand::CALL_LISTS)[0]->offset, Float2(c.x - textWidth("Hello") / 2, c.y - 8));
}

TEST_F(SimpleWidgetsTest, SeparatorsSpanTheirRatioOfThePanel) {
  GUIPanel* stack = new GUIPanel("stack");
  stack->setLayout(GUIPanel::YAXIS);
  stack->setAnchorPoint(CORNERLU);
  stack->setPosition(0, 0);
  stack->setDimensions(200, 5);
  stack->setDrawBackground(true);
  stack->setBordersColor(0, 0, 255);
  frame.addChild(stack);
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml("<Separator ratio='0.5'/><Separator ratio='0'/>");
  GUISeparator* half = new GUISeparator(0);
  ASSERT_TRUE(half->loadFromElement(doc->FirstChildElement()));
  ASSERT_TRUE(stack->addChild(half));  // as the factory adds a separator: no name, this parent
  GUISeparator thin;
  ASSERT_TRUE(thin.loadFromElement(doc->FirstChildElement()->NextSiblingElement()));
  EXPECT_FLOAT_EQ(thin.getRatio(), 0.1f);
  stack->markForUpdate(true);
  draw.clear();
  half->render(0);
  std::vector<const DrawCommand*> p = draw.primitives();
  ASSERT_EQ(p.size(), 1u);
  const int w = stack->getWidth();
  // Half the panel is covered and a quarter left free at each end: a width of 200 gives a line
  // from 50 to 150. Its colour is the panel's border colour.
  EXPECT_EQ(p[0]->vertices, (std::vector<Int2>{{w / 4, 4}, {w - w / 4, 4}}));
  EXPECT_EQ(p[0]->color, Float4(0, 0, 1, 1));
  EXPECT_EQ(half->getBounds(), IntRect(0, 0, 0, 1));  // its share of the stacking
  stack->setDrawBackground(false);
  draw.clear();
  half->render(0);
  EXPECT_TRUE(draw.commands.empty());
  GUISeparator vertical(7);
  EXPECT_EQ(vertical.getOrientation(), 1);
  EXPECT_EQ(vertical.getWidgetType(), SEPARATOR);
}

TEST_F(SimpleWidgetsTest, ElementNamesAreChecked) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<Panel/><Button name='b' bounce='no' clipSize='9'><Text string='Hi'/></Button><Label name='l'/>");
  const TiXmlElement* wrong = doc->FirstChildElement();
  GUILabel label;
  GUIButton button;
  GUISeparator separator;
  EXPECT_FALSE(label.loadFromElement(wrong));
  EXPECT_FALSE(button.loadFromElement(wrong));
  EXPECT_FALSE(separator.loadFromElement(wrong));
  EXPECT_FALSE(separator.loadFromElement(nullptr));
  // Each refused element logs one line, and a null element gets the same message as a wrong tag.
  // The refusals leave the button and label fit to be loaded below.
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Need a Label node in the xml file",
                                                    "Need a Button node in the xml file",
                                                    "Need a <Separator> tag", "Need a <Separator> tag"}));
  EXPECT_TRUE(button.loadFromElement(wrong->NextSiblingElement()));
  EXPECT_FALSE(button.getBounce());
  EXPECT_EQ(button.getClipSize(), 9);
  EXPECT_EQ(button.getLabelString(), "Hi");
  EXPECT_TRUE(label.loadFromElement(wrong->NextSiblingElement()->NextSiblingElement()));
  EXPECT_EQ(label.getCallbackString(), "l");
}

}  // namespace
