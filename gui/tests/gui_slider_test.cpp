/*
 * Checks how a slider turns pointer positions into a progress from 0 to 1, and how its disc and
 * caption affect its bounds and drawing. addSlider() places a slider in the fixture's frame and
 * computes its bounds, and mouse() then sends events straight to the widget, bypassing the frame's
 * routing. Results are read from the slider, from the fixture's listener and from the recorded
 * draw commands, which are cleared before each render so that only that slider's output is
 * compared.
 */
#include "gui/gui_slider.h"

#include <cmath>

#include "gui/gui_frame.h"
#include "gui/tests/widget_test_support.h"

namespace {

using guitest::textWidth;

class SliderTest : public guitest::FramedWidgetTest {
 protected:
  // Names come from the current child count, so each slider added to the frame gets a different
  // one. The anchor is the upper left corner, which makes x and y the start of the track.
  GUISlider* addSlider(int orientation, float x, float y, float w, float h) {
    GUISlider* s = new GUISlider("s" + std::to_string(frame.getChildren().size()), orientation);
    s->setAnchorPoint(CORNERLU);
    s->setPosition(x, y);
    s->setDimensions(w, h);
    EXPECT_TRUE(frame.addChild(s));
    // Computes the bounds now, because the tests send pointer events right after this returns.
    s->getBounds();
    return s;
  }
  void mouse(GUIRectangle* w, int x, int y, int action) {
    MouseEvent e(1, x, y, 400 - y, 0);
    w->handleMouse(e, action, false);
  }
};

TEST_F(SliderTest, Defaults) {
  // An orientation that is neither constant, such as 7, falls back to horizontal.
  GUISlider h("h", GUISlider::HORIZONTAL), v("v", GUISlider::VERTICAL), other("o", 7);
  EXPECT_EQ(h.getDimensions(), Float2(100, 18));
  EXPECT_EQ(v.getDimensions(), Float2(18, 85));
  EXPECT_EQ(other.getOrientation(), GUISlider::HORIZONTAL);
  EXPECT_EQ(h.getDiscDimensions(), Int2(18, 18));
  EXPECT_EQ(h.getProgress(), 0);
  EXPECT_EQ(h.getWidgetType(), SLIDER);
  // Each disc side is held between 5 and 500, so 2 becomes 5 and 700 becomes 500. The slider's
  // length of 100 is left alone.
  h.setDiscDimensions(2, 700);
  EXPECT_EQ(h.getDiscDimensions(), Int2(5, 500));
  EXPECT_EQ(h.getDimensions(), Float2(100, 500));  // the cross size follows the disc
  v.setDiscDimensions(30, 10);
  EXPECT_EQ(v.getDimensions(), Float2(30, 85));
  h.setProgress(7);
  EXPECT_EQ(h.getProgress(), 1);
  // NaN compares false with everything, so a plain range clamp could let it through; it has to end
  // as 0.
  h.setProgress(NAN);
  EXPECT_EQ(h.getProgress(), 0);
}

TEST_F(SliderTest, HorizontalValueFollowsThePointer) {
  // Drawn and hit-tested shifted by half the disc: 100..300.
  GUISlider* s = addSlider(GUISlider::HORIZONTAL, 91, 50, 200, 18);
  EXPECT_EQ(s->getTextOffset(), 9);
  // Room below for a caption line (an empty caption is one font line high).
  EXPECT_EQ(s->getRealBounds(), IntRect(82, 50, 300, 68 + 12));
  // The value is the distance along the shifted track: (250 - 100) / 200 = 0.75. While pressed, an
  // event inside makes two reports and one outside makes a single report. The report counts are
  // running totals.
  struct Step {
    int x, action;
    float progress;
    int reports;
  } steps[] = {
      {250, MOUSE_PRESSED, 0.75f, 2},   // the base report, then the value's
      {150, MOUSE_DRAGGED, 0.25f, 4},
      {100, MOUSE_DRAGGED, 0, 6},
      {300, MOUSE_DRAGGED, 1, 8},
      {350, MOUSE_DRAGGED, 1, 9},       // outside: one report (the value's); clamped
      {40, MOUSE_DRAGGED, 0, 10},
      {200, MOUSE_RELEASED, 0.5f, 12},  // released: follows once more
      {120, MOUSE_MOVED, 0.5f, 13},     // not pressed: only the base report
  };
  for (const Step& st : steps) {
    mouse(s, st.x, 59, st.action);
    EXPECT_FLOAT_EQ(s->getProgress(), st.progress) << st.x;
    EXPECT_EQ(static_cast<int>(listener.reports.size()), st.reports) << st.x;
  }
  // Handling an event moves the bounds by the text offset for the hit test. They must be restored,
  // or the slider would drift with every event.
  EXPECT_EQ(s->getBounds(), IntRect(82, 50, 300, 80));  // shifted back
}

TEST_F(SliderTest, ProgressCannotBeSetWhileDragged) {
  GUISlider* s = addSlider(GUISlider::HORIZONTAL, 91, 50, 200, 18);
  mouse(s, 250, 59, MOUSE_PRESSED);
  // Ignored while the slider is pressed, so the application cannot pull the disc away from the
  // pointer. After the release the same call works.
  s->setProgress(0.3f);
  EXPECT_FLOAT_EQ(s->getProgress(), 0.75f);
  mouse(s, 250, 59, MOUSE_RELEASED);
  s->setProgress(0.3f);
  EXPECT_FLOAT_EQ(s->getProgress(), 0.3f);
}

TEST_F(SliderTest, VerticalValueRunsUpward) {
  GUISlider* s = addSlider(GUISlider::VERTICAL, 50, 91, 18, 200);  // 100..300 once shifted
  EXPECT_EQ(s->getTextOffset(), 9);
  mouse(s, 59, 100, MOUSE_PRESSED);
  EXPECT_FLOAT_EQ(s->getProgress(), 1);
  mouse(s, 59, 300, MOUSE_DRAGGED);
  EXPECT_FLOAT_EQ(s->getProgress(), 0);
  // Progress grows toward the top: (300 - 150) / 200 = 0.75. Positions past either end are
  // clamped, as with 500 below.
  mouse(s, 59, 150, MOUSE_DRAGGED);
  EXPECT_FLOAT_EQ(s->getProgress(), 0.75f);
  mouse(s, 59, 500, MOUSE_DRAGGED);
  EXPECT_FLOAT_EQ(s->getProgress(), 0);
}

TEST_F(SliderTest, ZeroExtentKeepsTheValue) {
  GUISlider* s = addSlider(GUISlider::HORIZONTAL, 91, 50, 100, 18);
  s->setProgress(0.4f);
  s->setDimensions(0.01f, 18);  // 0.01 of 600 truncates to 6: shrink the frame further
  // With a frame 50 wide, 0.01 of it is half a pixel and truncates to 0. The slider is then marked
  // so that getBounds() computes the new width.
  frame.setDimensions(50, 400);
  s->markForUpdate(true);
  s->getBounds();
  ASSERT_EQ(s->getWidth(), 0);
  const IntRect b = s->getBounds();
  // Presses exactly at the start of the shifted track. With no length to divide by, the value must
  // stay as it was.
  mouse(s, b.x1 + s->getTextOffset(), 59, MOUSE_PRESSED);
  EXPECT_FLOAT_EQ(s->getProgress(), 0.4f);
  EXPECT_TRUE(std::isfinite(s->getProgress()));
  draw.clear();
  s->render(0);
  EXPECT_EQ(draw.primitives().size(), 2u);
}

TEST_F(SliderTest, CaptionWiderThanTheTrackWidensTheBounds) {
  ASSERT_EQ(addTestFont(), 0);
  GUISlider* s = new GUISlider("s", GUISlider::HORIZONTAL);
  s->setLabelString("EEEEEEEEEEEEEEE");  // 120 pixels over an 80-pixel track
  ASSERT_EQ(textWidth("EEEEEEEEEEEEEEE"), 120);
  s->setAnchorPoint(CORNERLU);
  s->setPosition(100, 50);
  s->setDimensions(80, 18);
  frame.addChild(s);
  // The track covers 100 to 180. Half the disc adds 9 on each side, and the caption's overhang
  // adds (120 - 80) / 2 = 20 more. The caption line below is 16 / 1.25 = 12.8, truncated to 12.
  EXPECT_EQ(s->getBounds(), IntRect(100 - 9 - 20, 50, 180 + 9 + 20, 68 + static_cast<int>(16 / 1.25f)));
  EXPECT_EQ(s->getTextOffset(), 29);
  draw.clear();
  s->render(0);
  std::vector<const DrawCommand*> p = draw.primitives();
  ASSERT_EQ(p.size(), 2u);
  // Vertices keep their unshifted coordinates and the text offset of 9 + 20 is applied as a
  // translation, so both must be read together to get the place on screen.
  EXPECT_EQ(p[0]->offset, Float2(29, 0));
  EXPECT_EQ(p[0]->vertices, (std::vector<Int2>{{100, 58}, {100, 60}, {180, 58}, {180, 60}}));
  EXPECT_EQ(p[1]->vertices, (std::vector<Int2>{{91, 50}, {91, 68}, {109, 50}, {109, 68}}));  // progress 0
  std::vector<const DrawCommand*> calls = draw.ofKind(DrawCommand::CALL_LISTS);
  ASSERT_EQ(calls.size(), 1u);
  // The caption is centred on the track: middle 140, plus the shift of 29, minus half the text
  // width of 120. It starts just below the 18-pixel slider.
  EXPECT_EQ(calls[0]->offset, Float2(140 + 29 - 60, 68));
}

TEST_F(SliderTest, DiscDrawnFromTheSkin) {
  GUISlider* s = addSlider(GUISlider::VERTICAL, 50, 91, 18, 200);
  s->setProgress(0.5f);
  GUITexCoordDescriptor disc(SLIDER);
  disc.setTexCoords(0.5f, 0, 0.75f, 0.5f);
  // The coordinates are put on the frame, not on the slider, which finds them through its parent.
  frame.putTexCoords(disc);
  draw.clear();
  s->render(0);
  std::vector<const DrawCommand*> p = draw.primitives();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->vertices, (std::vector<Int2>{{58, 91}, {58, 291}, {60, 91}, {60, 291}}));
  EXPECT_EQ(p[0]->offset, Float2(0, 9));
  // At half progress the disc's centre is 100 above the track's end at 291, that is 191, and the
  // 18-pixel disc reaches 9 to each side.
  EXPECT_EQ(p[1]->vertices, (std::vector<Int2>{{50, 182}, {50, 200}, {68, 182}, {68, 200}}));
  EXPECT_EQ(p[1]->texCoords, (std::vector<Float2>{{0.5f, 0}, {0.5f, 0.5f}, {0.75f, 0}, {0.75f, 0.5f}}));
  EXPECT_TRUE(draw.ofKind(DrawCommand::CALL_LISTS).empty());  // no caption when vertical
}

TEST_F(SliderTest, Loading) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<Slider name='a' discHeight='2' discWidth='700' progress='0.25'/>"
      "<Slider name='b' orientation='VERTICAL' discHeight='40' progress='3'/>"
      "<Slider name='c' discHeight='40'><Dimensions x='60' y='30'/></Slider><TextBox name='d'/>");
  const TiXmlElement* e = doc->FirstChildElement();
  // The limits of the setters also hold for loaded values: the disc of a becomes 500 by 5 and the
  // progress of b becomes 1.
  GUISlider a, b, c, d;
  EXPECT_TRUE(a.loadFromElement(e));
  EXPECT_EQ(a.getDiscDimensions(), Int2(500, 5));
  EXPECT_FLOAT_EQ(a.getProgress(), 0.25f);
  EXPECT_EQ(a.getDimensions(), Float2(100, 18));  // the disc does not change a loaded slider's height
  EXPECT_TRUE(b.loadFromElement(e->NextSiblingElement()));
  EXPECT_EQ(b.getOrientation(), GUISlider::VERTICAL);
  EXPECT_EQ(b.getDimensions(), Float2(18, 85));
  EXPECT_EQ(b.getProgress(), 1);
  EXPECT_TRUE(c.loadFromElement(e->NextSiblingElement()->NextSiblingElement()));
  EXPECT_EQ(c.getDimensions(), Float2(60, 30));
  // The element's tag decides, not its attributes: a TextBox is refused even though it has a name.
  EXPECT_FALSE(d.loadFromElement(e->NextSiblingElement()->NextSiblingElement()->NextSiblingElement()));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Need a Slider node in the xml file"});
}

}  // namespace
