/*
 * Builds small widget trees under a 400 x 300 frame, in code or from XML text, and checks
 * GUIPanel's layout arithmetic, child ownership, input, drawing, lookup and XML loading against
 * exact numbers and messages. Marking a panel for update lays it out at once, so the layout tests
 * read rectangles straight afterwards. Marking the frame sets a number of passes, which settle or
 * render then runs. The loading tests write their XML into the fixture's folder, load it through
 * the frame, and compare the tree and the logged error lines. Those lines add up over a test, so
 * tests that check several loads clear Logger::pendingLines in between.
 */
#include "gui/gui_panel.h"

#include <string>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_frame.h"
#include "gui/gui_label.h"
#include "gui/gui_separator.h"
#include "gui/tests/widget_test_support.h"
#include "gui/xml_object.h"

namespace {

// A child of a fixed pixel size that notes when it is drawn.
class Block : public GUIRectangle {
 public:
  // The vector belongs to the test and must outlive the block's last render; null means drawing is
  // not recorded.
  Block(const std::string& cbs, float w, float h, std::vector<std::string>* drawn = nullptr)
      : GUIRectangle(cbs), drawn(drawn) {
    // Small values such as 0.5 would be taken as fractions of the parent, so the tests pass sizes
    // of 4 and more to get plain pixels.
    setDimensions(w, h);
  }
  void render(float) override {
    if (drawn != nullptr) drawn->push_back(callbackString);
  }
  std::vector<std::string>* drawn;
};

// Fixture with a frame of known size. Widgets added to the frame belong to it, so the tests keep
// plain pointers and delete just what addChild refused.
class PanelTest : public guitest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Expected values below depend on this size: a panel at -10 from the right edge ends at x =
    // 390, for example.
    frame.setDimensions(400, 300);
    frame.setListener(&listener);
  }
  // A panel at (10, 20) of the frame, `w` x `h` pixels, with the given layout.
  GUIPanel* addPanel(int layout, float w = 5, float h = 5) {
    // The child count makes the names panel0, panel1 and so on. Siblings must differ in callback
    // string, or addChild refuses the second one.
    GUIPanel* p = new GUIPanel("panel" + std::to_string(frame.getChildren().size()));
    p->setLayout(layout);
    p->setAnchorPoint(CORNERLU);
    p->setPosition(10, 20);
    p->setDimensions(w, h);
    EXPECT_TRUE(frame.addChild(p));
    return p;
  }
  // A child's place relative to its panel's top-left corner.
  static Int2 placeIn(GUIRectangle* child, GUIPanel* panel) {
    // Subtracting the panel's corner keeps the expected values free of where the panel itself
    // ended up, for instance after being moved back inside its parent.
    const IntRect& c = child->getBounds();
    const IntRect& p = panel->getBounds();
    return Int2(c.x1 - p.x1, c.y1 - p.y1);
  }
  bool load(const std::string& xml) {
    // Each call overwrites the same layout.xml, so a test that needs several files at once writes
    // them itself under other names.
    guitest::writeFile(path("layout.xml"), xml);
    return frame.loadFromFile(path("layout.xml").c_str());
  }

  GUIFrame frame;
  guitest::RecordingListener listener;
};

TEST_F(PanelTest, VerticalLayout) {
  // Both vertical layouts give the panel the same size; they differ in the x offset of children
  // narrower than the widest one.
  for (int layout : {GUIPanel::YAXIS, GUIPanel::CEN_YAXIS}) {
    frame.clearChildren();
    GUIPanel* p = addPanel(layout);
    Block* a = new Block("a", 20, 10);
    Block* b = new Block("b", 30, 12);
    p->addChild(a);
    p->addChild(b);
    p->markForUpdate(true);
    // Width is the widest child plus the interval on both sides, 30 + 2 * 4 = 38. Height is each
    // child plus one interval, and one more at the end: (10 + 4) + (12 + 4) + 4 = 34.
    EXPECT_EQ(p->getWidth(), 38);
    EXPECT_EQ(p->getHeight(), 34);
    // Centred, the 20 pixel child gets half of the spare 30 - 20 pixels on top of the interval: 4
    // + 5 = 9.
    EXPECT_EQ(placeIn(a, p), Int2(layout == GUIPanel::YAXIS ? 4 : 9, 4));
    // The first child takes 10 + 4 pixels after the leading interval, so the second starts at 4 +
    // 14 = 18. As the widest child it has no offset in either layout.
    EXPECT_EQ(placeIn(b, p), Int2(4, 18));
    EXPECT_EQ(a->getWidth(), 20);
    // The layout has to leave both flags lowered, on the panel and on the children it placed; a
    // raised flag would mean the rectangles count as out of date.
    EXPECT_FALSE(a->getUpdate());
    EXPECT_FALSE(p->getUpdate());
  }
  // The panel's own width is a minimum.
  frame.clearChildren();
  GUIPanel* wide = addPanel(GUIPanel::YAXIS, 100);
  wide->addChild(new Block("a", 20, 10));
  wide->markForUpdate(true);
  // 100 is wider than the child's 20, so the width is 100 + 2 * 4 = 108.
  EXPECT_EQ(wide->getWidth(), 108);
}

TEST_F(PanelTest, HorizontalLayout) {
  GUIPanel* p = addPanel(GUIPanel::XAXIS);
  Block* a = new Block("a", 20, 10);
  Block* b = new Block("b", 30, 13);
  p->addChild(a);
  p->addChild(b);
  p->markForUpdate(true);
  // Across, the sum is (20 + 4) + (30 + 4) + 4 = 62. The height is the tallest child plus two
  // intervals, 13 + 2 * 4 = 21.
  EXPECT_EQ(p->getWidth(), 62);
  EXPECT_EQ(p->getHeight(), 21);
  // Children are centred vertically: (13 - 10) / 2 + 4 = 5.5. The stored position keeps the half
  // pixel, while the rectangle, checked next, is rounded down to 5.
  EXPECT_EQ(a->getPosition(), Float2(4, 5.5f));
  EXPECT_EQ(placeIn(a, p), Int2(4, 5));
  EXPECT_EQ(placeIn(b, p), Int2(28, 4));
}

TEST_F(PanelTest, ComputedOffsetsBelowOnePixelStayPixels) {
  GUIPanel* p = addPanel(GUIPanel::XAXIS);
  // Without an interval the centring offset is the whole y position: (10 - 9) / 2 = 0.5, a value
  // that setPosition would take as a fraction of the parent.
  p->setInterval(0, 0);
  Block* tall = new Block("tall", 20, 10);
  Block* shorter = new Block("short", 20, 9);
  p->addChild(tall);
  p->addChild(shorter);
  p->markForUpdate(true);
  EXPECT_EQ(shorter->getPosition().y, 0.5f);
  EXPECT_EQ(placeIn(shorter, p), Int2(20, 0));  // half a pixel, not half the panel
  EXPECT_EQ(placeIn(tall, p), Int2(0, 0));
}

TEST_F(PanelTest, FreePlacementEnclosesTheChildrenWithTheClipMargin) {
  GUIPanel* p = addPanel(GUIPanel::FREE, 50, 40);  // (10, 20)-(60, 60)
  Block* inside = new Block("in", 10, 10);
  inside->setAnchorPoint(CORNERLU);
  inside->setPosition(100, 5);  // reaches past the panel's right edge
  p->addChild(inside);
  p->markForUpdate(true);
  // The child spans x 110 to 120, and the margin of 5 pushes the right edge to 125. The other
  // edges stay, since the child plus its margin lies within them: 35 + 5 = 40 is still above the
  // bottom at 60.
  EXPECT_EQ(p->getBounds(), IntRect(10, 20, 125, 60));
  EXPECT_EQ(inside->getBounds(), IntRect(110, 25, 120, 35));
  // GRID lays out like free placement.
  GUIPanel* grid = addPanel(GUIPanel::GRID, 50, 40);
  Block* g = new Block("g", 10, 10);
  g->setAnchorPoint(CORNERLU);
  g->setPosition(100, 5);
  grid->addChild(g);
  grid->markForUpdate(true);
  EXPECT_EQ(grid->getBounds(), p->getBounds());
}

TEST_F(PanelTest, PanelsAreKeptInsideTheirParent) {
  // Negative positions count back from the far edges; the correction moves
  // the laid-out panel so its far edges sit that far inside.
  GUIPanel* p = addPanel(GUIPanel::YAXIS);
  p->setPosition(-10, -10);
  p->addChild(new Block("a", 100, 50));
  p->markForUpdate(true);
  // The column is 100 + 2 * 4 = 108 wide and 50 + 4 + 4 = 58 high. Its top-left corner would start
  // at (390, 290), so the correction shifts it to end there instead, keeping its size.
  EXPECT_EQ(p->getBounds(), IntRect(400 - 10 - 108, 300 - 10 - 58, 390, 290));
  // An empty panel keeps its own size; only the correction applies, and its
  // update flag stays raised.
  struct Probe : GUIPanel {
    // Gives the rectangle as the layout left it, without going through getBounds.
    const IntRect& stored() const { return windowBounds; }
  };
  Probe* empty = new Probe();
  empty->setCallbackString("empty");
  ASSERT_TRUE(frame.addChild(empty));
  empty->setAnchorPoint(CORNERLU);
  empty->setDimensions(30, 20);
  empty->setPosition(-5, 7);
  // From the position alone, -5 puts the left edge at 400 - 5 = 395 and lets the panel run 25
  // pixels out of the frame.
  EXPECT_EQ(empty->getBounds(), IntRect(395, 7, 425, 27));
  empty->markForUpdate(true);
  // The correction sets the right edge to 395 and the left to 395 - 30 = 365. The positive y of 7
  // already holds, so the vertical edges stay.
  EXPECT_EQ(empty->stored(), IntRect(365, 7, 395, 27));
  EXPECT_TRUE(empty->getUpdate());
}

TEST_F(PanelTest, IntervalAndLayoutSetters) {
  GUIPanel p;
  EXPECT_EQ(p.getInterval(), Int2(4, 4));
  p.setInterval(3000, -5);
  // Intervals are clamped to the range 0 to 2500 on each axis separately.
  EXPECT_EQ(p.getInterval(), Int2(2500, 0));
  p.setLayout(9);
  // An unknown layout number falls back to FREE and is not stored.
  EXPECT_EQ(p.getLayout(), GUIPanel::FREE);
  p.setLayout(GUIPanel::GRID);
  EXPECT_EQ(p.getLayout(), GUIPanel::GRID);
  EXPECT_EQ(p.getWidgetType(), PANEL);
  EXPECT_EQ(p.getClipSize(), 5);
}

TEST_F(PanelTest, ChildrenAreOwnedAndNamedOnce) {
  GUIPanel* p = addPanel(GUIPanel::YAXIS);
  EXPECT_TRUE(p->addChild(new Block("a", 5, 5)));
  Block* twin = new Block("a", 5, 5);
  EXPECT_FALSE(p->addChild(twin));
  // A refused child stays with the caller, which has to delete it; an accepted one belongs to the
  // panel.
  delete twin;
  EXPECT_FALSE(p->addChild(nullptr));
  // The null child was refused too, but without a message of its own.
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Panel already has a child with CBS -> a"});
  EXPECT_EQ(p->getChildren().size(), 1u);
  EXPECT_EQ(p->getChildren()[0]->getParent(), p);
}

TEST_F(PanelTest, InputReachesEveryActiveChild) {
  GUIPanel* p = addPanel(GUIPanel::FREE, 100, 100);
  // Both blocks keep the default position and the same size, so one click point hits both, and the
  // flags alone decide who reacts.
  Block* hidden = new Block("hidden", 10, 10);
  hidden->setVisible(false);
  Block* inactive = new Block("inactive", 10, 10);
  inactive->setActive(false);
  p->addChild(hidden);
  p->addChild(inactive);
  frame.markForUpdate(true);
  frame.settle();
  const Int2 c = hidden->getCenter();
  MouseEvent e(1, c.x, c.y, 0, 0);
  frame.handleMouse(e, MOUSE_PRESSED, false);
  // Visibility governs drawing, not input: the invisible block is pressed, while the inactive one
  // is passed over.
  EXPECT_TRUE(hidden->isPressed());
  EXPECT_FALSE(inactive->isPressed());
  EXPECT_EQ(listener.count("GUI MAIN PANEL"), 1);
  EXPECT_EQ(listener.count(p->getCallbackString()), 1);
  EXPECT_EQ(listener.count("hidden"), 1);
  p->setActive(false);
  frame.handleMouse(e, MOUSE_RELEASED, false);
  EXPECT_TRUE(hidden->isPressed());  // the inactive panel passed nothing on
}

TEST_F(PanelTest, ChildrenAreDrawnLastToFirst) {
  std::vector<std::string> drawn;
  GUIPanel* p = addPanel(GUIPanel::YAXIS);
  p->addChild(new Block("first", 5, 5, &drawn));
  p->addChild(new Block("second", 5, 5, &drawn));
  p->render(0);
  // The reverse of the order of adding, so the first child is painted last and ends up on top
  // where children overlap.
  EXPECT_EQ(drawn, (std::vector<std::string>{"second", "first"}));
  drawn.clear();
  p->setVisible(false);
  p->render(0);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(PanelTest, FactoryBuildsTheWidgetsOfTheLayout) {
  ASSERT_EQ(addTestFont(), 0);
  ASSERT_TRUE(load(
      "<Panel callbackString='GUI MAIN PANEL'>"
      "  <Panel name='col' layout='YAXIS'>"
      "    <Interval x='6' y='3'/>"
      "    <CheckBox callbackString='manual'><Text string='Manual'/></CheckBox>"
      "    <Separator ratio='0.5'/>"
      "    <Label name='caption'><Text string='Hello'/></Label>"
      "    <Button name='go'><Text string='Go'/></Button>"
      "    <Button><Text string='No name'/></Button>"
      "    <Button name='go'/>"
      "    <Slider name='later'/><Unknown name='x'/>"
      "    <Panel name='inner'><RadioButton name='r1' checked='true'/><RadioButton name='r2' checked='true'/>"
      "      <RadioButton name='r3' checked='true'/><Separator/></Panel>"
      "  </Panel>"
      "</Panel>"));
  GUIPanel* col = static_cast<GUIPanel*>(frame.findByCallbackString("col"));
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->getInterval(), Int2(6, 3));
  std::vector<int> types;
  for (const std::unique_ptr<GUIRectangle>& c : col->getChildren()) types.push_back(c->getWidgetType());
  // Of the nodes in the column, the unnamed button, the second 'go' and the unknown element are
  // missing; the rest keep document order.
  EXPECT_EQ(types, (std::vector<int>{CHECK_BOX, SEPARATOR, LABEL, BUTTON, SLIDER, PANEL}));
  EXPECT_EQ(static_cast<GUISeparator*>(col->getChildren()[1].get())->getOrientation(), 0);
  EXPECT_EQ(static_cast<GUISeparator*>(col->getChildren()[1].get())->getRatio(), 0.5f);
  EXPECT_EQ(col->getChildren()[1]->getParent(), col);
  EXPECT_EQ(static_cast<GUILabel*>(frame.findByCallbackString("caption"))->getLabelString(), "Hello");
  // The last radio button marked checked wins; the separator of a free panel is dropped.
  GUIPanel* inner = static_cast<GUIPanel*>(frame.findByCallbackString("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->getChildren().size(), 3u);
  EXPECT_FALSE(static_cast<GUICheckBox*>(frame.findByCallbackString("r1"))->isChecked());
  EXPECT_FALSE(static_cast<GUICheckBox*>(frame.findByCallbackString("r2"))->isChecked());
  EXPECT_TRUE(static_cast<GUICheckBox*>(frame.findByCallbackString("r3"))->isChecked());
  // Only the two rejected buttons log a line. The unknown element and the separator in the free
  // panel are dropped silently.
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Need a <name> or <callbackString> attribute, check Button",
                                                    "Panel already has a child with CBS -> go"}));
  // The frame itself, 'col' and 'inner'; the update count is one more than that.
  EXPECT_EQ(frame.countPanels(), 3);
  EXPECT_EQ(frame.getUpdateCount(), 4);
}

TEST_F(PanelTest, FindByCallbackString) {
  GUIPanel* a = addPanel(GUIPanel::FREE);
  GUIPanel* b = new GUIPanel("b");
  GUIPanel* c = new GUIPanel("c");
  a->addChild(b);
  b->addChild(c);
  Block* deep = new Block("deep", 5, 5);
  c->addChild(deep);
  // Added after b, which already holds a deeper widget of the same name, so a plain depth-first
  // search would return twinDeep.
  Block* shallow = new Block("twin", 5, 5);
  Block* twinDeep = new Block("twin", 5, 5);
  b->addChild(twinDeep);
  a->addChild(shallow);
  EXPECT_EQ(frame.findByCallbackString("deep"), deep);
  EXPECT_EQ(a->findByCallbackString("twin"), shallow);  // direct children first
  // An empty name matches nothing, and the search looks below the widget it is called on, so
  // neither the frame nor c finds itself.
  EXPECT_EQ(frame.findByCallbackString(""), nullptr);
  EXPECT_EQ(frame.findByCallbackString("GUI MAIN PANEL"), nullptr);
  EXPECT_EQ(c->findByCallbackString("c"), nullptr);
  EXPECT_EQ(frame.countPanels(), 4);
}

TEST_F(PanelTest, LoadFailuresAndDescriptionFiles) {
  EXPECT_FALSE(frame.loadFromFile(path("missing.xml").c_str()));
  guitest::writeFile(path("bad.xml"), "<Panel");
  EXPECT_FALSE(frame.loadFromFile(path("bad.xml").c_str()));
  EXPECT_FALSE(load("<Label name='x'/>"));
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Failed to locate the XML GUI file",
                                                    "Invalid XML GUI description file",
                                                    "Need a Panel node in the xml file"}));
  // A description attribute loads the named file; sibling attributes do nothing.
  Logger::pendingLines.clear();
  guitest::writeFile(path("part.xml"), "<Panel name='fromFile' layout='XAXIS'><Panel name='leaf'/></Panel>");
  ASSERT_TRUE(load("<Panel name='root'><Panel name='ignored' layout='YAXIS' description='" + path("part.xml") +
                   "'/></Panel>"));
  GUIPanel* part = static_cast<GUIPanel*>(frame.findByCallbackString("fromFile"));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getLayout(), GUIPanel::XAXIS);
  // The named file's root panel takes the place of the node that refers to it, so that node's own
  // name and layout are gone from the tree.
  EXPECT_EQ(frame.findByCallbackString("ignored"), nullptr);
  EXPECT_NE(frame.findByCallbackString("leaf"), nullptr);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PanelTest, SelfNamingDescriptionsAndDeepNestingAreBounded) {
  guitest::writeFile(path("self.xml"), "<Panel name='s' description='" + path("self.xml") + "'/>");
  EXPECT_FALSE(frame.loadFromFile(path("self.xml").c_str()));
  ASSERT_FALSE(errorLines().empty());
  // rfind with position 0 tests for a prefix; the rest of the message is left open.
  EXPECT_EQ(errorLines()[0].rfind("XML description files nested too deeply -> ", 0), 0u);

  // Panels within panels past the limit are refused, and the rest loads.
  Logger::pendingLines.clear();
  std::string xml = "<Panel name='root'>";
  for (int i = 0; i < GUIPanel::kMaxPanelDepth + 5; ++i) xml += "<Panel name='p" + std::to_string(i) + "'>";
  for (int i = 0; i < GUIPanel::kMaxPanelDepth + 5; ++i) xml += "</Panel>";
  xml += "</Panel>";
  ASSERT_TRUE(load(xml));
  // The root node stands for the frame, so p0 is the first nested panel and p(kMaxPanelDepth - 1)
  // the last one accepted.
  EXPECT_NE(frame.findByCallbackString("p" + std::to_string(GUIPanel::kMaxPanelDepth - 1)), nullptr);
  EXPECT_EQ(frame.findByCallbackString("p" + std::to_string(GUIPanel::kMaxPanelDepth)), nullptr);
  // One line for five panels too many: the first refused panel is dropped with its contents, so
  // those inside it are not reported.
  EXPECT_EQ(errorLines().size(), 1u);
  frame.settle();

  // Documents nested deeper than the parser may recurse are refused unread.
  Logger::pendingLines.clear();
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<Panel>";
  EXPECT_FALSE(load(deep));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Invalid XML GUI description file"});
}

// Counts w itself if it is a label, and otherwise searches down through GUIPanel children. Any
// other widget counts as 0.
int countLabels(GUIRectangle* w) {
  if (w->getWidgetType() == LABEL) return 1;
  GUIPanel* p = dynamic_cast<GUIPanel*>(w);
  int n = 0;
  if (p != nullptr)
    for (const std::unique_ptr<GUIRectangle>& c : p->getChildren()) n += countLabels(c.get());
  return n;
}

// Files that each name the next file four times, six files deep: 1,365 file
// loads and 1,024 labels, were the load not stopped at its share of files.
TEST_F(PanelTest, DescriptionsFanningOutStopAtOneLoadsShareOfFiles) {
  const int levels = 6, fanOut = 4;
  for (int level = 0; level < levels; ++level) {
    std::string xml = "<Panel name='level" + std::to_string(level) + "'>";
    if (level + 1 == levels) xml += "<Label name='leaf'><Text string='x'/></Label>";
    // The wrappers w0 to w3 are needed because the four loaded panels share one name, and as
    // direct siblings all but the first would be refused as duplicates.
    for (int i = 0; level + 1 < levels && i < fanOut; ++i)
      xml += "<Panel name='w" + std::to_string(i) + "'><Panel name='ref' description='" +
             path("level" + std::to_string(level + 1) + ".xml") + "'/></Panel>";
    guitest::writeFile(path("level" + std::to_string(level) + ".xml"), xml + "</Panel>");
  }
  EXPECT_FALSE(frame.loadFromFile(path("level0.xml").c_str()));
  // Labels come from the last level's file alone, one per load of it, so their number cannot
  // exceed the number of files loaded.
  EXPECT_LE(countLabels(&frame), XmlFileNesting::kMaxFilesPerLoad);
  // Going over the share is reported once, however many references are still left at that point.
  ASSERT_EQ(errorLines().size(), 1u);
  EXPECT_EQ(errorLines()[0].rfind("XML description files of one load exceed " +
                                      std::to_string(XmlFileNesting::kMaxFilesPerLoad) + " files",
                                  0),
            0u)
      << errorLines()[0];

  // The next load has its own share.
  frame.clearChildren();
  Logger::pendingLines.clear();
  guitest::writeFile(path("small.xml"), "<Panel name='a'><Panel name='b' description='" + path("level5.xml") + "'/></Panel>");
  EXPECT_TRUE(frame.loadFromFile(path("small.xml").c_str()));
  // level5.xml is the last level and names no further file, so this load brings in a single label.
  EXPECT_EQ(countLabels(&frame), 1);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PanelTest, FrameRunsCountPanelsPlusOnePasses) {
  GUIPanel* a = addPanel(GUIPanel::FREE);
  a->addChild(new Block("leaf", 5, 5));
  GUIPanel* b = addPanel(GUIPanel::FREE);
  b->addChild(new GUIPanel("nested"));
  // The frame, a, b and 'nested'. Blocks do not count, and a pass count of five follows from the
  // four panels.
  EXPECT_EQ(frame.countPanels(), 4);
  frame.markForUpdate(true);
  EXPECT_EQ(frame.getUpdateCount(), 5);
  frame.markForUpdate(false);
  EXPECT_EQ(frame.getUpdateCount(), 0);
  frame.markForUpdate(true);
  frame.render(0);
  EXPECT_EQ(frame.getUpdateCount(), 0);
  // Checked on a, which has a child; an empty panel would keep its flag raised.
  EXPECT_FALSE(a->getUpdate());
  frame.setDimensions(2500, 100);
  EXPECT_EQ(frame.getBounds(), IntRect(0, 0, 2048, 100));
}

TEST_F(PanelTest, DepthCollection) {
  GUIPanel* p = addPanel(GUIPanel::FREE);
  Block* leaf = new Block("leaf", 5, 5);
  p->addChild(leaf);
  frame.markForUpdate(true);
  frame.settle();
  std::vector<DepthEntry> entries;
  frame.collectByDepth(entries);
  ASSERT_EQ(entries.size(), 3u);
  // Deepest first: the leaf is on the third level, below the panel and the frame.
  EXPECT_EQ(entries[0].widget, leaf);
  EXPECT_EQ(entries[0].depth, 3);
  EXPECT_EQ(entries[1].widget, p);
  EXPECT_EQ(entries[2].widget, &frame);
}

}  // namespace

namespace {

int layoutsRun = 0;
class CountingPanel : public GUIPanel {
 public:
  explicit CountingPanel(const std::string& name) : GUIPanel(name) {}
  void doLayout() override {
    // Counts before calling the base, because the layout may lower the flag. Calls that find the
    // flag down do no layout and are not counted.
    if (update) ++layoutsRun;
    GUIPanel::doLayout();
  }
};

TEST_F(PanelTest, NestedFreePanelsAreLaidOutOncePerLevel) {
  GUIPanel* outer = &frame;
  std::vector<Block*> blocks;
  for (int d = 0; d < 6; ++d) {
    CountingPanel* p = new CountingPanel("p" + std::to_string(d));
    p->setAnchorPoint(CORNERLU);
    p->setPosition(8, 8);
    p->setDimensions(20, 20);
    Block* b = new Block("b", 4, 4);
    b->setAnchorPoint(CORNERLU);
    // With the margin the block starts at 6 - 5 = 1 and a nested panel at 8 - 5 = 3, both right of
    // the enclosing panel's edge at 0, so the left and top edges stay where the positions put
    // them.
    b->setPosition(6, 6);  // inside the clip margin: no level grows or moves
    p->addChild(b);
    blocks.push_back(b);
    outer->addChild(p);
    outer = p;
  }
  // Otherwise settle could end before using up its passes, and the exact count below would not
  // hold.
  frame.setStopWhenSettled(false);
  frame.markForUpdate(true);
  // Read before settle uses the count up. Six panels and the frame give 7 + 1 = 8 passes, so 48
  // layouts are expected; the frame is not a CountingPanel and adds none.
  const int passes = frame.getUpdateCount();
  layoutsRun = 0;
  frame.settle();
  EXPECT_EQ(layoutsRun, 6 * passes);
  // Each level sits 8 pixels into the one around it.
  for (int d = 0; d < 6; ++d) EXPECT_EQ(blocks[d]->getBounds().x1, 8 * (d + 1) + 6) << d;
}

}  // namespace

namespace {

TEST_F(PanelTest, FactoryBuildsTheCompositeWidgets) {
  ASSERT_EQ(addTestFont(), 0);
  ASSERT_TRUE(load(
      "<Panel callbackString='GUI MAIN PANEL'><Panel name='form' layout='YAXIS'>"
      "<Slider name='volume' progress='0.25'/><TextBox name='entry'><Text string='abc'/></TextBox>"
      "<ComboBox name='choice'><Item string='x'/></ComboBox><ComboBox name='none'/>"
      "<TabbedPanel name='tabs'><Panel name='Page'><CheckBox name='inside'/></Panel></TabbedPanel>"
      "</Panel></Panel>"));
  GUIPanel* form = static_cast<GUIPanel*>(frame.findByCallbackString("form"));
  ASSERT_NE(form, nullptr);
  std::vector<int> types;
  for (const std::unique_ptr<GUIRectangle>& c : form->getChildren()) types.push_back(c->getWidgetType());
  // The combo box 'none' has no items and is left out of the form.
  EXPECT_EQ(types, (std::vector<int>{SLIDER, TEXT_BOX, COMBO_BOX, TABBED_PANEL}));
  EXPECT_NE(frame.findByCallbackString("inside"), nullptr);
  EXPECT_EQ(frame.countPanels(), 2);  // the tabbed panel's inner panels are not counted
  EXPECT_TRUE(errorLines().empty());  // a combo box without items fails without a message

  // Tabbed panels within tabbed panels count toward the nesting limit.
  Logger::pendingLines.clear();
  std::string xml = "<Panel name='root'>";
  for (int i = 0; i < GUIPanel::kMaxPanelDepth + 3; ++i) xml += "<TabbedPanel name='t'><Panel name='p" + std::to_string(i) + "'>";
  for (int i = 0; i < GUIPanel::kMaxPanelDepth + 3; ++i) xml += "</Panel></TabbedPanel>";
  ASSERT_TRUE(load(xml + "</Panel>"));
  // As with plain panels, the first one past the limit is refused together with its contents,
  // which leaves one message.
  EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
