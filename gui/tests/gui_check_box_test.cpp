/*
 * Checks check boxes and radio buttons: colour and alpha limits, size, drawing, the fading of the
 * mark, clicks and loading from XML. Boxes are added to the fixture's frame or to a panel in it,
 * and events go straight to the widget's handleMouse instead of through the frame. What happened
 * is then read from the widget, from the recorded draw commands and from the listener's reports.
 * Both kinds share the helpers, but a click toggles a check box, while it can only switch a radio
 * button on, at the cost of the others in its panel.
 */
#include "gui/gui_check_box.h"

#include "gui/gui_frame.h"
#include "gui/gui_panel.h"
#include "gui/tests/widget_test_support.h"

namespace {

class CheckBoxTest : public guitest::FramedWidgetTest {
 protected:
  // A box captioned "EEEEE" (40 x 16 pixels) at the frame's top-left corner.
  template <typename Box>
  Box* addBox(const std::string& cbs, GUIPanel* panel = nullptr) {
    // Box is either of the two classes; a null panel means the frame itself is the parent. The
    // dropped getBounds result is there to have the box laid out before it is clicked or drawn.
    Box* box = new Box(cbs);
    box->setLabelString("EEEEE");
    box->setAnchorPoint(CORNERLU);
    box->setPosition(0, 0);
    EXPECT_TRUE((panel != nullptr ? panel : &frame)->addChild(box));
    box->getBounds();
    return box;
  }
  // Press and release happen at the same point, which makes it a click. The default (5, 5) lies
  // inside a box at the frame's corner; a box laid out by a panel needs a point taken from its
  // bounds.
  void click(GUIRectangle* w, int x = 5, int y = 5) {
    MouseEvent e(1, x, y, 0, 0);
    w->handleMouse(e, MOUSE_PRESSED, false);
    w->handleMouse(e, MOUSE_RELEASED, false);
  }
};

// Colour components are judged one by one: up to 1 they are taken as they are, above 1 they are
// divided by 255, and the result is held within 0 to 1. So 200 becomes 200 / 255, 300 becomes 1
// and -5 becomes 0. Setting a colour leaves the alpha alone.
TEST_F(CheckBoxTest, ColourAndAlphaRules) {
  GUICheckBox b;
  EXPECT_FLOAT_EQ(b.getColor().x, 225 / 255.0f);
  EXPECT_FLOAT_EQ(b.getAlpha(), 0.6f);
  struct Case {
    Float3 in, out;
  } cases[] = {{{0.5f, 200, 1}, {0.5f, 200 / 255.0f, 1}}, {{300, -5, 2}, {1, 0, 2 / 255.0f}},
               {{225, 225, 225}, {225 / 255.0f, 225 / 255.0f, 225 / 255.0f}}};
  for (const Case& c : cases) {
    b.setColor(c.in);
    EXPECT_EQ(Float3(b.getColor().x, b.getColor().y, b.getColor().z), c.out);
    EXPECT_FLOAT_EQ(b.getAlpha(), 0.6f);
  }
  b.setMinAlpha(0.1f);
  EXPECT_FLOAT_EQ(b.getMinAlpha(), 0.2f);
  b.setAlphaFadeScale(5000);
  EXPECT_EQ(b.getAlphaFadeScale(), 1000);
  b.setMinAlpha(0.6f);
  b.setAlpha(0);
  // Alpha cannot go below the minimum set just before, so 0 ends as 0.6.
  EXPECT_FLOAT_EQ(b.getAlpha(), 0.6f);
  // The background is only clamped, not scaled: 2 becomes 1 here, where setColor would make it 2 /
  // 255.
  b.setBGColor(2, -1, 0.5f);
  EXPECT_EQ(b.getBGColor(), Float3(1, 0, 0.5f));
  b.setMinMarkAlpha(20);
  EXPECT_EQ(b.getMinMarkAlpha(), 10);
}

// A step is time x fade scale, up while hovered and down otherwise. 0.1 x 1 lifts 0.6 to 0.7; with
// scale 1000, 0.001 is a full step of 1, so the alpha hits its ceiling 1 and, once the mouse has
// left, its floor 0.6.
TEST_F(CheckBoxTest, AlphaFadesWhileHovered) {
  GUICheckBox* box = addBox<GUICheckBox>("box");
  MouseEvent over(0, 5, 5, 0, 0);
  box->handleMouse(over, MOUSE_MOVED, false);
  ASSERT_TRUE(box->isMouseOver());
  box->fadeAlpha(0.1f);
  EXPECT_FLOAT_EQ(box->getAlpha(), 0.7f);
  box->setAlphaFadeScale(1000);
  box->fadeAlpha(0.001f);
  EXPECT_FLOAT_EQ(box->getAlpha(), 1);
  MouseEvent away(0, 150, 90, 0, 0);
  box->handleMouse(away, MOUSE_MOVED, false);
  box->fadeAlpha(0.001f);
  EXPECT_FLOAT_EQ(box->getAlpha(), 0.6f);
}

TEST_F(CheckBoxTest, SizeFollowsTheLabel) {
  GUICheckBox* check = addBox<GUICheckBox>("check");
  GUIRadioButton* radio = addBox<GUIRadioButton>("radio");
  EXPECT_EQ(check->getBoxSize(), 20);
  // The width is the square box plus the caption, 20 + 40, and the height is that of the box.
  EXPECT_EQ(check->getDimensions(), Float2(60, 20));
  EXPECT_EQ(check->getBounds(), IntRect(0, 0, 60, 20));
  EXPECT_EQ(check->getMarkInset(), 3);
  EXPECT_EQ(radio->getMarkInset(), 5);
  EXPECT_EQ(check->getWidgetType(), CHECK_BOX);
  EXPECT_EQ(radio->getWidgetType(), RADIO_BUTTON);
}

TEST_F(CheckBoxTest, DrawsTheBoxTheMarkAndTheLabel) {
  GUICheckBox* box = addBox<GUICheckBox>("box");
  box->setChecked(true);
  draw.clear();
  box->render(0);
  std::vector<const DrawCommand*> p = draw.primitives();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->vertices, (std::vector<Int2>{{0, 0}, {0, 20}, {20, 0}, {20, 20}}));
  EXPECT_TRUE(p[0]->texCoords.empty());  // no skin descriptors
  EXPECT_TRUE(p[0]->blending);
  EXPECT_FLOAT_EQ(p[0]->color.w, 0.6f);
  // The mark is the box drawn in by its inset of 3, so it runs from 3 to 20 - 3 = 17.
  EXPECT_EQ(p[1]->vertices, (std::vector<Int2>{{3, 3}, {3, 17}, {17, 3}, {17, 17}}));
  EXPECT_EQ(p[1]->color, Float4(1, 1, 1, 1));
  std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->bytes, "EEEEE");
  // The caption starts 2 pixels right of the box and is centred on its height: 20 / 2 - 16 / 2 =
  // 2.
  EXPECT_EQ(calls[0]->offset, Float2(22, 10 - 8));

  // With descriptors the skin textures both squares.
  GUITexCoordDescriptor bg(CHECK_BOX), mark(CHECK_BOX_MARK);
  bg.setTexCoords(0, 0, 0.25f, 0.5f);
  mark.setTexCoords(0.5f, 0.5f, 0.75f, 1);
  // The skin is looked up through the frame by descriptor type, so the box and its mark need one
  // each.
  frame.putTexCoords(bg);
  frame.putTexCoords(mark);
  draw.clear();
  box->render(0);
  p = draw.primitives();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->texCoords, (std::vector<Float2>{{0, 0}, {0, 0.5f}, {0.25f, 0}, {0.25f, 0.5f}}));
  EXPECT_EQ(p[1]->texCoords, (std::vector<Float2>{{0.5f, 0.5f}, {0.5f, 1}, {0.75f, 0.5f}, {0.75f, 1}}));

  // Unchecked, the mark fades; at its floor it is not drawn.
  box->setChecked(false);
  draw.clear();
  box->render(0.05f);  // 1 - 0.05 x 1 x 10 = 0.5
  EXPECT_FLOAT_EQ(box->getMarkAlpha(), 0.5f);
  EXPECT_EQ(draw.primitives().size(), 2u);
  draw.clear();
  box->render(1);
  EXPECT_EQ(box->getMarkAlpha(), 0);
  EXPECT_EQ(draw.primitives().size(), 1u);
  box->setVisible(false);
  draw.clear();
  box->render(1);
  EXPECT_TRUE(draw.commands.empty());
}

// The mark's alpha is stored up to 10, though anything from 1 upwards already shows it in full.
// After unchecking, a 0.01 second frame takes off 0.01 x 10 = 0.1, so going from 10 to 1 takes
// about 90 frames; the tolerance of 1 absorbs float rounding.
TEST_F(CheckBoxTest, MarkAlphaRisesToTenBeforeFading) {
  GUICheckBox* box = addBox<GUICheckBox>("box");
  box->setChecked(true);
  for (int i = 0; i < 200; ++i) box->render(0.01f);
  EXPECT_FLOAT_EQ(box->getMarkAlpha(), 10);
  box->setChecked(false);
  int fullFrames = 0;
  for (int i = 0; i < 200 && box->getMarkAlpha() >= 1; ++i, ++fullFrames) box->render(0.01f);
  EXPECT_NEAR(fullFrames, 90, 1);
}

TEST_F(CheckBoxTest, AClickTogglesAndReportsTwice) {
  GUICheckBox* box = addBox<GUICheckBox>("box");
  click(box);
  ASSERT_EQ(listener.reports.size(), 3u);
  EXPECT_TRUE(listener.reports[0].pressed);
  EXPECT_TRUE(listener.reports[1].clicked);
  EXPECT_TRUE(listener.reports[2].clicked);
  EXPECT_TRUE(box->isChecked());
  // The click state is reset once the toggle is done, so the next click starts afresh.
  EXPECT_FALSE(box->isClicked() || box->isReleased());
  click(box);
  EXPECT_FALSE(box->isChecked());
  box->setActive(false);
  box->setChecked(true);
  // An inactive box ignores setChecked.
  EXPECT_FALSE(box->isChecked());
}

TEST_F(CheckBoxTest, ReportsSeeTheStateBeforeAndAfterTheToggle) {
  struct States : GUIEventListener {
    void handleGUIEvent(GUIEvent& e) override {
      // The cast holds because the check box is the one widget added in this test. The recorded
      // values place the toggle between the second and the third report.
      checked.push_back(static_cast<GUICheckBox*>(e.getEventSource())->isChecked());
    }
    std::vector<bool> checked;
  } states;
  frame.setListener(&states);
  GUICheckBox* box = addBox<GUICheckBox>("box");
  click(box);
  EXPECT_EQ(states.checked, (std::vector<bool>{false, false, true}));
}

TEST_F(CheckBoxTest, RadioButtonsExcludeEachOtherWithinTheirPanel) {
  GUIPanel* left = new GUIPanel("left");
  GUIPanel* right = new GUIPanel("right");
  ASSERT_TRUE(frame.addChild(left));
  ASSERT_TRUE(frame.addChild(right));
  GUIRadioButton* a = addBox<GUIRadioButton>("a", left);
  GUIRadioButton* b = addBox<GUIRadioButton>("b", left);
  GUIRadioButton* c = addBox<GUIRadioButton>("c", right);
  a->setChecked(true);
  c->setChecked(true);
  listener.reports.clear();
  // The panel decides where its children go, so the click point is taken from the laid-out bounds.
  const IntRect r = b->getBounds();
  click(b, r.x1 + 1, r.y1 + 1);
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(c->isChecked());
  EXPECT_EQ(listener.count("b"), 2);  // press and release, no second report
  listener.reports.clear();
  click(b, r.x1 + 1, r.y1 + 1);
  // A second click leaves the button checked: a radio button is switched off by another one, not
  // by itself.
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(listener.count("b"), 2);
  // An inactive radio button keeps its check.
  a->setChecked(true);
  // The check is set before the button is made inactive, since the setter may have no effect
  // afterwards. radioChecked is then called directly, as if b had just been checked.
  a->setActive(false);
  left->radioChecked(b);
  EXPECT_TRUE(a->isChecked());
}

// The element asks for a box both checked and inactive and must get both, even though setChecked
// does nothing on an inactive box. Of the two BGColor children the first one counts, and its
// absent g and b stay at 0.8.
TEST_F(CheckBoxTest, LoadingChecksTheElementName) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<CheckBox name='c' checked='true' active='false'><BGColor r='0.5'/><BGColor r='0.1'/>"
      "<Text string='Hi'/><Color r='255' g='0' b='0'/></CheckBox>");
  GUICheckBox box;
  EXPECT_TRUE(box.loadFromElement(doc->FirstChildElement()));
  EXPECT_TRUE(box.isChecked());
  EXPECT_FALSE(box.isActive());
  EXPECT_EQ(box.getBGColor(), Float3(0.5f, 0.8f, 0.8f));
  EXPECT_EQ(box.getLabelString(), "Hi");
  EXPECT_EQ(box.getColor().x, 1);
  GUIRadioButton radio;
  EXPECT_FALSE(radio.loadFromElement(doc->FirstChildElement()));
  GUICheckBox other;
  EXPECT_FALSE(other.loadFromElement(nullptr));
  // The order follows the calls: the radio button refusing a CheckBox element, then the check box
  // refusing null.
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Need a RadioButton node in the xml file",
                                                    "Need a CheckBox node in the xml file"}));
}

}  // namespace
