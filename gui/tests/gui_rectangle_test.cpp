#include "gui/gui_rectangle.h"

#include <string>
#include <vector>

#include "gui/tests/gui_test_support.h"
#include "tinyxml.h"

namespace {

// A widget with nothing to draw.
class Box : public GUIRectangle {
 public:
  explicit Box(const std::string& cbs = "box") : GUIRectangle(cbs) {}
  void render(float) override {}
};

// A parent with a fixed rectangle and depth that answers for the listener.
class Host : public Box {
 public:
  // Writes the rectangle and depth straight into the inherited fields, so a Host needs no parent
  // of its own before children can measure against it.
  Host(IntRect r, int depth, GUIEventListener* l) : Box("host"), listener(l) {
    windowBounds = r;
    z = depth;
  }
  IntRect& getBounds() override { return windowBounds; }
  GUIEventListener* getListener() override { return listener; }
  // Public so that a test can swap it while a child is attached. The child asks for it through the
  // parent, so a null set here stops reports from the next event on.
  GUIEventListener* listener;
};

// Keeps the flags of each report's source at the time it was made.
struct Report {
  std::string cbs;
  // Recorder fills these by position. They are all bool, so changing the order here without
  // changing push_back still compiles and mixes up the flags.
  bool over, released, focused, pressed, clicked;
};
class Recorder : public GUIEventListener {
 public:
  void handleGUIEvent(GUIEvent& e) override {
    GUIRectangle* s = e.getEventSource();
    reports.push_back({e.getCallbackString(), s->isMouseOver(), s->isReleased(), s->isFocused(), s->isPressed(),
                       s->isClicked()});
  }
  std::vector<Report> reports;
};

TEST(GUIRectangleTest, ConstructionDefaults) {
  Box b("cbs");
  EXPECT_EQ(b.getCallbackString(), "cbs");
  EXPECT_EQ(b.getDimensions(), Float2(5, 5));
  EXPECT_EQ(b.getPosition(), Float2(0.5f, 0.5f));
  EXPECT_EQ(b.getWidgetType(), UNDEFINED);
  EXPECT_EQ(b.getAnchorPoint(), CENTER);
  EXPECT_EQ(b.getParent(), nullptr);
  EXPECT_EQ(b.getZ(), 1);
  EXPECT_TRUE(b.isVisible());
  EXPECT_TRUE(b.isActive());
  EXPECT_FALSE(b.getUpdate());
  EXPECT_FALSE(b.isMouseOver() || b.isReleased() || b.isFocused() || b.isPressed() || b.isClicked());
  EXPECT_EQ(b.getListener(), nullptr);
  EXPECT_EQ(b.findTexCoords(CHECK_BOX), nullptr);
  // Without a parent nothing is computed.
  EXPECT_EQ(b.getBounds(), IntRect(0, 0, 0, 0));
  // There is no expectation to check: the pair passes if both calls return normally for a widget
  // without a parent.
  b.bindSkinTexture();
  b.unbindSkinTexture();
}

TEST(GUIRectangleTest, SettersClampAndRaiseTheUpdateFlag) {
  Box b;
  // Sizes are held between 0.01 and 2048 on each axis, so 0 becomes 0.01 and 5000 becomes 2048.
  b.setDimensions(0, 5000);
  EXPECT_EQ(b.getDimensions(), Float2(0.01f, 2048));
  EXPECT_TRUE(b.getUpdate());
  b.markForUpdate(false);
  b.setPosition(-3000, 7000);  // no clamp
  EXPECT_EQ(b.getPosition(), Float2(-3000, 7000));
  EXPECT_TRUE(b.getUpdate());
  // Depth set by hand is held between 0 and 65553. A depth computed from the parent follows
  // another rule, tested further down.
  b.setZ(70000);
  EXPECT_EQ(b.getZ(), 65553);
  b.setZ(-3);
  EXPECT_EQ(b.getZ(), 0);
  b.markForUpdate(false);
  // The name overload matches exact upper case and leaves the update flag alone. A name it does
  // not know, such as the lower-case one below, keeps the current anchor.
  b.setAnchorPoint(std::string("CORNERRD"));
  EXPECT_EQ(b.getAnchorPoint(), CORNERRD);
  EXPECT_FALSE(b.getUpdate());
  b.setAnchorPoint(std::string("cornerlu"));
  b.setAnchorPoint(std::string(""));
  EXPECT_EQ(b.getAnchorPoint(), CORNERRD);
  // Unlike an unknown name, a number out of range selects CENTER. The anchor was CORNERRD before,
  // so the fallback shows, and this overload does raise the flag.
  b.setAnchorPoint(9);
  EXPECT_EQ(b.getAnchorPoint(), CENTER);
  EXPECT_TRUE(b.getUpdate());
  b.setAnchorPoint(3);
  EXPECT_EQ(b.getAnchorPoint(), CORNERLD);
  Host h(IntRect(0, 0, 10, 10), 1, nullptr);
  b.setParent(&h);
  EXPECT_TRUE(b.getUpdate());
  // Attaching raises the flag and detaching lowers it, since bounds are not computed without a
  // parent.
  b.setParent(nullptr);
  EXPECT_FALSE(b.getUpdate());
}

// On each axis a position from 0 to 1 is a fraction of the parent, a larger one is pixels from the
// near edge and a negative one is pixels back from the far edge. With x = -10 and a parent ending
// at 300, the left edge is 290. Sizes up to 1 are fractions too. The anchor then shifts the
// result: a width of 10 with CORNERRU moves 100 to 90.
TEST(GUIRectangleTest, BoundsFromFractionsPixelsNegativesAndAnchors) {
  struct Case {
    Float2 position, dimensions;
    int anchor;
    // Left, top, right and bottom in pixels. Right and bottom are the origin plus the size, so 100
    // with a width of 10 gives 110.
    IntRect want;
  } cases[] = {
      // Parent (100, 50)-(300, 150): 200 wide, 100 high.
      {{0, 0}, {10, 20}, CORNERLU, {100, 50, 110, 70}},
      {{1, 1}, {10, 20}, CORNERLU, {300, 150, 310, 170}},       // 1.0 is the far edge
      {{-10, -5}, {4, 4}, CORNERLU, {290, 145, 294, 149}},      // back from the far edge
      {{20, 30}, {4, 4}, CORNERLU, {120, 80, 124, 84}},         // pixels from the near edge
      {{0.5f, 0.25f}, {1, 1}, CORNERLU, {200, 75, 400, 175}},   // 1 is the full size
      {{0, 0}, {0.5f, 0.5f}, CORNERLU, {100, 50, 200, 100}},
      {{0, 0}, {1.5f, 1.5f}, CORNERLU, {100, 50, 101, 51}},     // 1.5 px, truncated
      {{0, 0}, {10, 20}, CORNERRU, {90, 50, 100, 70}},
      {{0, 0}, {10, 20}, CORNERLD, {100, 30, 110, 50}},
      {{0, 0}, {10, 20}, CORNERRD, {90, 30, 100, 50}},
      {{0.5f, 0.5f}, {10, 20}, CENTER, {195, 90, 205, 110}},
      {{-200, 2}, {5, 5}, CENTER, {98, 50, 103, 55}},            // x = 100: 98 and trunc(105) - 2
      {{3e38f, -3e38f}, {5, 5}, CORNERLU, {1 << 28, -(1 << 28), 1 << 28, -(1 << 28)}},  // saturates
  };
  Host parent(IntRect(100, 50, 300, 150), 7, nullptr);
  for (const Case& c : cases) {
    // A fresh box per case keeps one row's anchor or cached rectangle from reaching the next.
    Box b;
    b.setParent(&parent);
    b.setPosition(c.position);
    b.setDimensions(c.dimensions);
    b.setAnchorPoint(c.anchor);
    EXPECT_EQ(b.getBounds(), c.want) << c.position.x << "," << c.position.y << " anchor " << c.anchor;
    // The parent's depth of 7 plus one, replacing the default of 1 the box was built with.
    EXPECT_EQ(b.getZ(), 8);
    EXPECT_TRUE(b.getUpdate());  // computing does not lower the flag
  }
}

TEST(GUIRectangleTest, PixelPlacementReadsSmallValuesAsPixels) {
  Host parent(IntRect(100, 50, 300, 150), 1, nullptr);
  Box b;
  b.setParent(&parent);
  b.setAnchorPoint(CORNERLU);
  // The pixel setters switch off the fraction rule. The left edge is 100 + 0.5, truncated to 100,
  // and the right edge is 100.5 + 1, truncated to 101. Vertically, 51 and 51.5 both give 51, so
  // the box ends up with no height.
  b.setPixelPosition(0.5f, 1);
  b.setPixelDimensions(1, 0.5f);
  EXPECT_EQ(b.getBounds(), IntRect(100, 51, 101, 51));
  // The same numbers now mean half the width and the full height: 100 + 0.5 * 200 = 200 and 50 +
  // 100 = 150. The size becomes 200 by 50.
  b.setPosition(0.5f, 1);  // authored values keep the fraction rule
  b.setDimensions(1, 0.5f);
  EXPECT_EQ(b.getBounds(), IntRect(200, 150, 400, 200));
}

TEST(GUIRectangleTest, ComputedDepthIsNotClampedAndCenterRoundsTowardZero) {
  // The parent already sits at the highest depth, so adding one for the child shows that the limit
  // in setZ() is not applied to computed depths.
  Host parent(IntRect(-11, -11, 0, 0), GUIRectangle::MAX_Z, nullptr);
  Box b;
  b.setParent(&parent);
  b.setAnchorPoint(CORNERLU);
  b.setPosition(0, 0);
  b.setDimensions(3, 3);
  EXPECT_EQ(b.getBounds(), IntRect(-11, -11, -8, -8));
  // The edges add up to -11 + -8 = -19. Rounding down would give -10 instead.
  EXPECT_EQ(b.getCenter(), Int2(-9, -9));  // -19 / 2 toward zero
  EXPECT_EQ(b.getZ(), GUIRectangle::MAX_Z + 1);
}

// Edges are rounded down: a box from x = -0.5 to 4.5 covers pixels -1 to 4
// and keeps its 5 pixels of width (toward zero it would start at 0).
TEST(GUIRectangleTest, EdgesLeftOfOrAboveTheGuiAreaAreRoundedDown) {
  Host parent(IntRect(-11, -21, 10, 20), 1, nullptr);  // 21 x 41
  Box b;
  b.setParent(&parent);
  b.setAnchorPoint(CORNERLU);
  b.setPosition(0.5f, 0.5f);  // (-0.5, -0.5)
  b.setDimensions(5, 7);
  EXPECT_EQ(b.getBounds(), IntRect(-1, -1, 4, 6));
  b.setPixelPosition(-15.25f, -30.75f);  // back from the far edges: (-5.25, -10.75)
  EXPECT_EQ(b.getBounds(), IntRect(-6, -11, -1, -4));
}

// Each step: pointer position, action; then the flags expected after it and
// the number of reports made so far.
struct Step {
  int x, y, action;
  // Filled by position in the tables below, in the order pressed, focused, clicked, released,
  // which differs from the order in Report.
  bool pressed, focused, clicked, released;
  int reports;
};

// Feeds the steps in order to one box and checks it after each, so every row depends on the state
// left by the rows before it. With keepFlags false, clicked and released are already cleared when
// handleMouse() returns and only the recorder sees them.
void runSequence(const char* name, const std::vector<Step>& steps, bool keepFlags = false) {
  Recorder rec;
  Host host(IntRect(0, 0, 100, 100), 0, &rec);
  Box b;
  b.setParent(&host);
  b.setAnchorPoint(CORNERLU);
  b.setPosition(10, 10);
  b.setDimensions(20, 20);
  // Called to compute the rectangle before the first pointer event; the returned value is not
  // needed.
  b.getBounds();  // (10, 10)-(30, 30), inclusive for the pointer
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // The fourth argument is y measured from the bottom of the 100-pixel host, so y = 20 is passed
    // with 80.
    MouseEvent e(1, s.x, s.y, 100 - s.y, 0);
    b.handleMouse(e, s.action, keepFlags);
    // Adds the sequence name and step number to any failure, as the expectations are shared by all
    // the tables.
    SCOPED_TRACE(std::string(name) + " step " + std::to_string(i));
    EXPECT_EQ(b.isPressed(), s.pressed);
    EXPECT_EQ(b.isFocused(), s.focused);
    EXPECT_EQ(b.isClicked(), s.clicked);
    EXPECT_EQ(b.isReleased(), s.released);
    EXPECT_EQ(static_cast<int>(rec.reports.size()), s.reports);
  }
}

TEST(GUIRectangleTest, MouseStateMachine) {
  // Press and release inside: two reports, the second with clicked, focused
  // and released (checked below); clicked and released last one report.
  runSequence("click", {{20, 20, MOUSE_PRESSED, true, false, false, false, 1},
                        {30, 30, MOUSE_RELEASED, false, true, false, false, 2}});
  runSequence("click kept", {{20, 20, MOUSE_PRESSED, true, false, false, false, 1},
                             {10, 10, MOUSE_RELEASED, false, true, true, true, 2}},
              true);
  // Events outside make no report, yet they still change state: the drag leaves pressed set and
  // the release clears it without giving a click or focus.
  runSequence("leave and release outside", {{20, 20, MOUSE_PRESSED, true, false, false, false, 1},
                                            {40, 20, MOUSE_DRAGGED, true, false, false, false, 1},
                                            {40, 20, MOUSE_RELEASED, false, false, false, false, 1}});
  // Leaving and coming back does not cancel the press. The drag back inside is reported, and the
  // release then takes focus as in a plain click.
  runSequence("drag out and back", {{20, 20, MOUSE_PRESSED, true, false, false, false, 1},
                                    {50, 50, MOUSE_DRAGGED, true, false, false, false, 1},
                                    {25, 25, MOUSE_DRAGGED, true, false, false, false, 2},
                                    {25, 25, MOUSE_RELEASED, false, true, false, false, 3}});
  // The last action inside was a press, so a release inside still clicks
  // after `pressed` was cleared by a release outside.
  runSequence("press, release outside, release inside",
              {{20, 20, MOUSE_PRESSED, true, false, false, false, 1},
               {60, 20, MOUSE_RELEASED, false, false, false, false, 1},
               {20, 20, MOUSE_RELEASED, false, true, true, false, 2}},
              true);
  // The last action inside before the release was a move, so the release is reported but gives
  // neither a click nor focus.
  runSequence("press outside, move in, release", {{60, 20, MOUSE_PRESSED, false, false, false, false, 0},
                                                  {20, 20, MOUSE_MOVED, false, false, false, false, 1},
                                                  {20, 20, MOUSE_RELEASED, false, false, false, false, 2}});
  // A second press keeps the focus gained by the first click. FOCUS_CLEARED then drops focus
  // alone, even with the pointer outside, and makes no report.
  runSequence("focus cleared outside keeps pressed",
              {{20, 20, MOUSE_PRESSED, true, false, false, false, 1},
               {20, 20, MOUSE_RELEASED, false, true, false, false, 2},
               {20, 20, MOUSE_PRESSED, true, true, false, false, 3},
               {70, 70, FOCUS_CLEARED, true, false, false, false, 3}});
  // The right edge at 30 still counts as inside, so x = 31 is the first column that makes no
  // report.
  runSequence("moves inside are reported", {{20, 20, MOUSE_MOVED, false, false, false, false, 1},
                                            {21, 20, MOUSE_MOVED, false, false, false, false, 2},
                                            {31, 20, MOUSE_MOVED, false, false, false, false, 2}});
}

TEST(GUIRectangleTest, ReportsCarryTheFlagsOfTheirMoment) {
  Recorder rec;
  Host host(IntRect(0, 0, 100, 100), 0, &rec);
  Box b("button");
  b.setParent(&host);
  // Default placement centres the 5 by 5 box in the host, giving (48, 48)-(53, 53), so the pointer
  // at (50, 50) is inside.
  b.getBounds();
  MouseEvent e(1, 50, 50, 50, 0);
  b.handleMouse(e, MOUSE_PRESSED, false);
  b.handleMouse(e, MOUSE_RELEASED, false);
  ASSERT_EQ(rec.reports.size(), 2u);
  EXPECT_EQ(rec.reports[0].cbs, "button");
  EXPECT_TRUE(rec.reports[0].pressed && rec.reports[0].over);
  // Focus is gained on release, not on press, so the first report must not show it.
  EXPECT_FALSE(rec.reports[0].clicked || rec.reports[0].released || rec.reports[0].focused);
  EXPECT_TRUE(rec.reports[1].clicked && rec.reports[1].focused && rec.reports[1].released);
  EXPECT_FALSE(rec.reports[1].pressed);
  // Without a listener the state still moves.
  host.listener = nullptr;
  b.handleMouse(e, MOUSE_PRESSED, false);
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(rec.reports.size(), 2u);
}

TEST(GUIRectangleTest, EventRecords) {
  // An event without a source is still usable: it gives a fixed name and a null source.
  EXPECT_EQ(GUIEvent().getCallbackString(), "Unknown");
  EXPECT_EQ(GUIEvent().getEventSource(), nullptr);
  Box b("src");
  GUIEvent e(&b);
  EXPECT_EQ(e.getCallbackString(), "src");
  EXPECT_FALSE(e.isConsumed());
  // A copied event points at the same widget; the widget itself is not copied.
  GUIEvent copy = e;
  EXPECT_EQ(copy.getEventSource(), &b);
  MouseEvent m(1, 2, 3, 4, 5);
  EXPECT_EQ(m.getButton(), 1);
  EXPECT_EQ(m.getX(), 2);
  EXPECT_EQ(m.getY(), 3);
  EXPECT_EQ(m.getYInverse(), 4);
  EXPECT_EQ(m.getExtra(), 5);
  EXPECT_EQ(MouseEvent().getX(), 0);
  struct {
    int key;
    bool displayable;
  } keys[] = {{31, false}, {32, true}, {126, true}, {127, false}, {-1, false}, {200, false}};
  // Displayable keys run from 32 to 126 inclusive. The table tests both sides of each end, plus a
  // negative code and one above 127.
  for (auto k : keys) EXPECT_EQ(KeyEvent(k.key).isDisplayable(), k.displayable) << k.key;
  EXPECT_EQ(KeyEvent('a').getKeyChar(), 'a');
}

class GUIRectangleXmlTest : public guitest::ToolkitTest {};

// When both are given, callbackString wins over name. Attributes left out keep their defaults, and
// only lower-case true counts as true, so active='TRUE' gives false. An axis missing from Position
// keeps its value, which lets two Position elements set one axis each.
TEST_F(GUIRectangleXmlTest, CommonAttributes) {
  struct Case {
    const char* xml;
    bool ok;
    const char* cbs;
    int anchor;
    bool visible, active;
    Float2 position, dimensions;
  } cases[] = {
      {"<W callbackString='a' name='b'/>", true, "a", CENTER, true, true, {0.5f, 0.5f}, {5, 5}},
      {"<W name='b' anchorPoint='CORNERRU' visible='false' active='TRUE'/>", true, "b", CORNERRU, false, false,
       {0.5f, 0.5f}, {5, 5}},
      {"<W name='c' anchorPoint='SIDEWAYS'/>", true, "c", CENTER, true, true, {0.5f, 0.5f}, {5, 5}},
      {"<W name='d'><Position x='12'/><Dimensions y='0' x='9000'/></W>", true, "d", CENTER, true, true,
       {12, 0.5f}, {2048, 0.01f}},
      {"<W name='e'><Position x='1'/><Position y='-4'/></W>", true, "e", CENTER, true, true, {1, -4}, {5, 5}},
      {"<W anchorPoint='CORNERLD'/>", false, "", CENTER, true, true, {0.5f, 0.5f}, {5, 5}},
  };
  for (const Case& c : cases) {
    // Drops earlier log lines so that the count at the end of the loop belongs to this case alone.
    Logger::pendingLines.clear();
    TiXmlDocument doc;
    doc.Parse(c.xml);
    Box b("");
    EXPECT_EQ(b.loadFromElement(doc.FirstChildElement()), c.ok) << c.xml;
    EXPECT_EQ(b.getCallbackString(), c.cbs) << c.xml;
    // In the failing case the anchor stays CENTER although the XML names CORNERLD: without a name,
    // loading stops before that attribute is applied.
    EXPECT_EQ(b.getAnchorPoint(), c.anchor) << c.xml;
    EXPECT_EQ(b.isVisible(), c.visible) << c.xml;
    EXPECT_EQ(b.isActive(), c.active) << c.xml;
    EXPECT_EQ(b.getPosition(), c.position) << c.xml;
    EXPECT_EQ(b.getDimensions(), c.dimensions) << c.xml;
    EXPECT_EQ(errorLines().size(), c.ok ? 0u : 1u);
  }
  // Still holds the line logged by the last case, the one without a name, because nothing clears
  // the log after it.
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Need a <name> or <callbackString> attribute, check W"});
  Box b;
  EXPECT_FALSE(b.loadFromElement(nullptr));
}

}  // namespace
