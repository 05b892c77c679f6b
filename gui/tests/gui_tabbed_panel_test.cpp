#include "gui/gui_tabbed_panel.h"

#include "gui/gui_button.h"
#include "gui/gui_frame.h"
#include "gui/tests/widget_test_support.h"

namespace {

class TabbedPanelTest : public guitest::FramedWidgetTest {
 protected:
  GUITabbedPanel* load(const std::string& inner) {
    std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
        "<Panel name='GUI MAIN PANEL'><Panel name='form' anchorPoint='CORNERLU'><Position x='0' y='0'/>"
        "<TabbedPanel name='tabs' anchorPoint='CORNERLU'><Position x='20' y='20'/>" +
        inner + "</TabbedPanel></Panel></Panel>");
    EXPECT_TRUE(frame.loadFromElement(doc->FirstChildElement()));
    frame.markForUpdate(true);
    frame.render(0);
    return static_cast<GUITabbedPanel*>(frame.findByCallbackString("tabs"));
  }
  GUIButton* tab(GUITabbedPanel* t, int i) {
    return static_cast<GUIButton*>(t->getTabButtonsPanel()->getChildren()[i].get());
  }
  void clickOn(GUIRectangle* w) {
    const IntRect b = w->getBounds();
    const int x = (b.x1 + b.x2) / 2, y = (b.y1 + b.y2) / 2;
    MouseEvent e(1, x, y, 400 - y, 0);
    frame.handleMouse(e, MOUSE_PRESSED, false);
    frame.handleMouse(e, MOUSE_RELEASED, false);
    frame.render(0);
  }
};

const char kAlphaBeta[] =
    "<Panel name='Alpha'><Button name='go'><Text string='Go'/></Button></Panel>"
    "<Panel name='Beta'><Label name='hello'><Text string='Hello'/></Label></Panel>";

TEST_F(TabbedPanelTest, OneButtonPerPageAndTheFirstPageShown) {
  GUITabbedPanel* t = load(kAlphaBeta);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->getPageCount(), 2);
  EXPECT_EQ(tab(t, 0)->getCallbackString(), "count_tb 0");
  EXPECT_EQ(tab(t, 1)->getCallbackString(), "count_tb 1");
  EXPECT_EQ(tab(t, 0)->getLabelString(), "Alpha");
  EXPECT_EQ(tab(t, 1)->getLabelString(), "Beta");
  // The shown page's button is fully opaque at rest and the others are at half, which is how the
  // selection is seen.
  EXPECT_EQ(tab(t, 0)->getMinAlpha(), 1);
  EXPECT_EQ(tab(t, 1)->getMinAlpha(), 0.5f);
  EXPECT_EQ(t->getCurrentIndex(), 0);
  EXPECT_TRUE(t->getPage(0)->isVisible());
  EXPECT_FALSE(t->getPage(1)->isVisible());
  EXPECT_EQ(t->getPage(2), nullptr);
  // The tab row sits above the pages, both inside the tabbed panel's bounds.
  const IntRect b = t->getBounds();
  EXPECT_EQ(b.x1, 20);
  // Compares the bottom of the tab row with the top of the page; touching is allowed, overlapping
  // is not.
  EXPECT_LE(tab(t, 0)->getBounds().y2, t->getPage(0)->getBounds().y1);
  EXPECT_NE(frame.findByCallbackString("hello"), nullptr);  // search descends into the pages
}

// A vertical panel with interval 1 places its first child at the pixel
// (1, 1) from its corner: read as a fraction, 1 would be its far corner.
TEST_F(TabbedPanelTest, APixelPositionFromALayoutStaysInPixels) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<Panel name='GUI MAIN PANEL'><Panel name='column' layout='YAXIS' anchorPoint='CORNERLU'>"
      "<Position x='40' y='30'/><Interval x='1' y='1'/><TabbedPanel name='tabs'>" +
      std::string(kAlphaBeta) + "</TabbedPanel></Panel></Panel>");
  ASSERT_TRUE(frame.loadFromElement(doc->FirstChildElement()));
  frame.markForUpdate(true);
  frame.render(0);
  GUITabbedPanel* t = static_cast<GUITabbedPanel*>(frame.findByCallbackString("tabs"));
  ASSERT_NE(t, nullptr);
  const IntRect column = frame.findByCallbackString("column")->getBounds();
  EXPECT_EQ(column.x1, 40);
  EXPECT_EQ(t->getBounds().x1, column.x1 + 1);
  EXPECT_EQ(t->getBounds().y1, column.y1 + 1);
  EXPECT_EQ(t->getTabButtonsPanel()->getBounds().x1, t->getBounds().x1);
  EXPECT_LE(tab(t, 0)->getBounds().y2, t->getPage(0)->getBounds().y1);
  EXPECT_LE(t->getPage(0)->getBounds().y2, column.y2);
}

TEST_F(TabbedPanelTest, ClickingATabShowsItsPage) {
  GUITabbedPanel* t = load(kAlphaBeta);
  clickOn(tab(t, 1));
  EXPECT_EQ(t->getCurrentIndex(), 1);
  EXPECT_FALSE(t->getPage(0)->isVisible());
  EXPECT_TRUE(t->getPage(1)->isVisible());
  EXPECT_EQ(tab(t, 1)->getMinAlpha(), 1);
  EXPECT_EQ(tab(t, 0)->getMinAlpha(), 0.5f);
  EXPECT_EQ(listener.count("count_tb 1"), 0);  // tab clicks stay inside
  clickOn(tab(t, 0));
  EXPECT_EQ(t->getCurrentPage(), t->getPage(0));
}

TEST_F(TabbedPanelTest, ClicksOnAPageReachTheApplication) {
  GUITabbedPanel* t = load(kAlphaBeta);
  clickOn(frame.findByCallbackString("go"));
  EXPECT_EQ(t->getCurrentIndex(), 0);
  bool clicked = false;
  // The press is reported as well, without clicked, so the loop looks for at least one report from
  // the button that carries the flag.
  for (const guitest::Report& r : listener.reports) clicked |= r.cbs == "go" && r.clicked;
  EXPECT_TRUE(clicked);
}

TEST_F(TabbedPanelTest, DuplicatePagesColoursAndLocking) {
  GUITabbedPanel* t = load(
      "<TabButtonsColor r='255' g='0' b='0'/><Panel name='One'/><TabButtonsColor r='0' g='0' b='255'/>"
      "<Panel name='One'/><Panel name='Two'/><Panel/>");
  ASSERT_NE(t, nullptr);
  // Four Panel elements give two pages: the second One repeats a name and the last has none.
  // Refused pages use up no number, so Two gets "count_tb 1".
  ASSERT_EQ(t->getPageCount(), 2);
  EXPECT_EQ(tab(t, 1)->getCallbackString(), "count_tb 1");
  EXPECT_EQ(tab(t, 1)->getLabelString(), "Two");
  // A colour applies to the tabs created after it. The first tab stays red although blue follows,
  // and 255 is stored as 1.
  EXPECT_EQ(tab(t, 0)->getColor().x, 1);
  EXPECT_EQ(tab(t, 1)->getColor().z, 1);
  EXPECT_EQ(tab(t, 1)->getColor().x, 0);
  EXPECT_TRUE(t->isLocked());
  // Loading locks the panel, so addTab() refuses the page. A refused page still belongs to the
  // caller and is deleted here.
  GUIPanel* late = new GUIPanel("Late");
  EXPECT_FALSE(t->addTab(late));
  delete late;
}

TEST_F(TabbedPanelTest, LoadingNeedsAPage) {
  std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(
      "<TabbedPanel name='t'><Panel/><Label name='l'/></TabbedPanel><Tabs name='x'/>"
      "<TabbedPanel name='u' wScale='2' hScale='50'><Panel name='p'/></TabbedPanel>");
  const TiXmlElement* e = doc->FirstChildElement();
  GUITabbedPanel a, b, c;
  // A page without a name and a Label do not count as pages, so nothing is left to show and
  // loading fails. Only the nameless Panel logs a line.
  EXPECT_FALSE(a.loadFromElement(e));
  EXPECT_FALSE(b.loadFromElement(e->NextSiblingElement()));
  EXPECT_TRUE(c.loadFromElement(e->NextSiblingElement()->NextSiblingElement()));
  // The height scale of 50 is cut to 20, while 2 is within range and stays.
  EXPECT_EQ(c.getFontScales(), Float2(2, 20));
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Need a <name> or <callbackString> attribute, check Panel",
                                                    "Need a TabbedPanel node in the xml file"}));
}

TEST_F(TabbedPanelTest, OnlyTabButtonsSwitchPages) {
  GUITabbedPanel* t = load(kAlphaBeta);
  GUIButton stray("count_tb x");
  GUIButton beyond("count_tb 7");
  GUIButton shortName("count");
  // Three names that must not select a page: one with no number after the prefix, one with an
  // index past the two pages, and one shorter than the prefix.
  for (GUIButton* b : {&stray, &beyond, &shortName}) {
    MouseEvent e(1, 0, 0, 0, 0);
    // Sets the parent without adding a child, which is enough for the button to compute bounds.
    // The link is removed at the end of each round.
    b->setParent(&frame);
    b->getBounds();
    const Int2 c = b->getCenter();
    MouseEvent at(1, c.x, c.y, 0, 0);
    // The flags are kept so that clicked is still set when the event is built by hand below.
    // Otherwise the panel could ignore it for lack of a click and the name would not be tested.
    b->handleMouse(at, MOUSE_PRESSED, true);
    b->handleMouse(at, MOUSE_RELEASED, true);
    ASSERT_TRUE(b->isClicked());
    GUIEvent event(b);
    t->handleGUIEvent(event);
    EXPECT_EQ(t->getCurrentIndex(), 0) << b->getCallbackString();
    b->setParent(nullptr);
  }
}

}  // namespace
