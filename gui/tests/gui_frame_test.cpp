/*
 * Checks the frame as the root of a layout: the state after construction, the reading of font,
 * texture and texture-coordinate nodes, the reports sent to a listener, and when the repeated
 * layout passes may stop. Most tests write a layout file and load it, while the random test feeds
 * one parsed document to two frames and compares them. Fonts, the skin's size and the pending log
 * lines are static state outside the frame, so a load changes more than the frame object.
 */
#include "gui/gui_frame.h"

#include <random>

#include "gui/gui_check_box.h"
#include "gui/tests/widget_test_support.h"

namespace {

class FrameTest : public guitest::WidgetTest {
 protected:
  bool load(const std::string& xml) {
    guitest::writeFile(path("layout.xml"), xml);
    return frame.loadFromFile(path("layout.xml").c_str());
  }
  GUIFrame frame;
};

TEST_F(FrameTest, Construction) {
  EXPECT_EQ(frame.getCallbackString(), "GUI MAIN PANEL");
  EXPECT_EQ(frame.getWidgetType(), PANEL);
  EXPECT_EQ(frame.getListener(), nullptr);
  // No layout pass is pending yet, although the update flag is already raised.
  EXPECT_EQ(frame.getUpdateCount(), 0);
  EXPECT_TRUE(frame.getUpdate());
  EXPECT_EQ(frame.getSkinTexture().getID(), 0u);
  EXPECT_EQ(frame.findTexCoords(CHECK_BOX), nullptr);
  frame.bindSkinTexture();  // no skin: nothing
  EXPECT_TRUE(draw.commands.empty());
}

TEST_F(FrameTest, RootElementsFontsSkinAndDescriptors) {
  ASSERT_TRUE(guitest::writeFontSheet(path("a.png")));
  ASSERT_TRUE(guitest::writeFontSheet(path("b.png"), 32));
  // Four bytes for each of 128 x 64 pixels. The unequal sides show that x is divided by the width
  // and y by the height.
  std::vector<unsigned char> skin(128 * 64 * 4, 90);
  ASSERT_TRUE(guitest::writePngRgba(path("skin.png"), 128, 64, skin));
  // Nodes take effect in document order, which is why one descriptor stands before the texture and
  // the others after it.
  ASSERT_TRUE(load("<Panel callbackString='GUI MAIN PANEL'>"
                   "<TexCoordsDesc xEnd='128' yEnd='128' type='SLIDER'/>"
                   "<Font path='missing.png'/><Font path='" + path("a.png") + "'/><Font path='" + path("b.png") + "'/>"
                   "<Texture path='" + path("skin.png") + "' mipmap='false'/>"
                   "<TexCoordsDesc xStart='0' yStart='0' xEnd='32' yEnd='32' type='CHECK_BOX'/>"
                   "<TexCoordsDesc xStart='64' yStart='32' xEnd='128' yEnd='64' type='CHECK_BOX'/>"
                   "<TexCoordsDesc type='bogus'/>"
                   "</Panel>"));
  EXPECT_EQ(FontsManager::getFontCount(), 2);
  // The missing file is skipped, so the default is the first font that loaded and not the first
  // one named.
  EXPECT_EQ(FontsManager::getDefaultFont(), FontsManager::getFont(0));
  EXPECT_EQ(FontsManager::getDefaultFont()->getPath(), path("a.png"));
  EXPECT_NE(frame.getSkinTexture().getID(), 0u);
  EXPECT_EQ(GUITexCoordDescriptor::getTextureWidth(), 128);
  EXPECT_EQ(GUITexCoordDescriptor::getTextureHeight(), 64);
  // The slider's came before the skin: measured against 256 x 256.
  ASSERT_NE(frame.findTexCoords(SLIDER), nullptr);
  EXPECT_EQ(frame.findTexCoords(SLIDER)->getTexCoords(), Float4(0, 0, 0.5f, 0.5f));
  ASSERT_NE(frame.findTexCoords(CHECK_BOX), nullptr);
  // The second CHECK_BOX node replaces the first: 64 / 128 and 32 / 64 give 0.5, and the far
  // corner gives 1. The first node would have given (0, 0, 0.25, 0.5).
  EXPECT_EQ(frame.findTexCoords(CHECK_BOX)->getTexCoords(), Float4(0.5f, 0.5f, 1, 1));
  EXPECT_NE(frame.findTexCoords(UNDEFINED), nullptr);  // stored whatever the outcome
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Can't load font file",
                                                    "Unknow GUITexCoordDescriptor type -> bogus"}));
  draw.clear();
  frame.bindSkinTexture();
  frame.unbindSkinTexture();
  ASSERT_EQ(draw.ofKind(DrawCommand::BIND_TEXTURE).size(), 1u);
  EXPECT_EQ(draw.ofKind(DrawCommand::BIND_TEXTURE)[0]->texture, &frame.getSkinTexture());
  EXPECT_EQ(draw.ofKind(DrawCommand::UNBIND_TEXTURE).size(), 1u);

  // Clearing releases the skin and forgets the descriptors.
  frame.clearChildren();
  EXPECT_EQ(frame.getSkinTexture().getID(), 0u);
  EXPECT_EQ(frame.findTexCoords(CHECK_BOX), nullptr);
}

TEST_F(FrameTest, ARootOfAnotherNameLoadsNothing) {
  EXPECT_FALSE(load("<Layout><Font path='x.png'/></Layout>"));
  // The root's name is tested before its children are read, so the font is neither loaded nor
  // reported as missing.
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Need a Panel node in the xml file"});
  EXPECT_EQ(FontsManager::getFontCount(), 0);
}

TEST_F(FrameTest, EveryEventInsideReachesTheListenerFromTheFrame) {
  guitest::RecordingListener listener;
  frame.setListener(&listener);
  ASSERT_TRUE(load("<Panel callbackString='GUI MAIN PANEL'><CheckBox name='box'><Position x='0.5' y='0.5'/>"
                   "</CheckBox></Panel>"));
  frame.setDimensions(300, 200);
  frame.markForUpdate(true);
  frame.render(0);
  for (int action : {MOUSE_MOVED, MOUSE_PRESSED, MOUSE_DRAGGED, MOUSE_RELEASED}) {
    // The point (3, 190) lies inside the 300 x 200 frame but far from the box, which is placed at
    // half the frame's size, (150, 100). The fourth argument is y from the other edge, 200 - 190 =
    // 10.
    MouseEvent e(1, 3, 190, 10, 8);
    frame.handleMouse(e, action, false);
  }
  EXPECT_EQ(listener.count("GUI MAIN PANEL"), 4);
  EXPECT_EQ(listener.count("box"), 0);
  EXPECT_EQ(listener.reports[0].source, &frame);
}

}  // namespace

namespace {

// A random layout: nested panels of every layout kind holding every kind of
// widget at fractions, pixels and negative positions with every anchor.
std::string randomLayout(std::mt19937& rng, int depth, int* names) {
  // Gives 0 to n - 1, so n must be positive. The counter behind names is shared by the whole
  // recursion and keeps the names in a document different, since a panel refuses a second child of
  // the same name.
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  auto position = [&]() {
    const char* values[] = {"0", "0.5", "1", "3", "17", "-4", "-30", "0.25"};
    return std::string("<Position x='") + values[pick(8)] + "' y='" + values[pick(8)] + "'/>";
  };
  const char* anchors[] = {"CENTER", "CORNERLU", "CORNERRU", "CORNERLD", "CORNERRD"};
  const char* layouts[] = {"YAXIS", "CEN_YAXIS", "XAXIS", "GRID", "FREE"};
  std::string xml = "<Panel name='n" + std::to_string((*names)++) + "' layout='" + layouts[pick(5)] +
                    "' anchorPoint='" + anchors[pick(5)] + "' clipSize='" + std::to_string(pick(8)) + "'>" +
                    position() + "<Interval x='" + std::to_string(pick(6)) + "' y='" + std::to_string(pick(6)) + "'/>";
  // One to four children are written, but a lone separator in a free panel is dropped on loading,
  // so empty panels can still occur.
  const int children = 1 + pick(4);
  for (int i = 0; i < children; ++i) {
    const std::string name = "n" + std::to_string((*names)++);
    const std::string anchor = std::string(" anchorPoint='") + anchors[pick(5)] + "'";
    // Choices 7 and 8 recurse with depth - 1. At depth 0 only 0 to 6 can come up, which ends the
    // recursion.
    switch (depth > 0 ? pick(9) : pick(7)) {
      case 0: xml += "<Label name='" + name + "'" + anchor + "><Text string='Label " + name + "'/>" + position() + "</Label>"; break;
      case 1: xml += "<Button name='" + name + "'" + anchor + "><Text string='Go'/>" + position() + "</Button>"; break;
      case 2: xml += "<CheckBox name='" + name + "'" + anchor + "><Text string='Box'/>" + position() + "</CheckBox>"; break;
      case 3: xml += "<Separator ratio='0.5'/>"; break;
      case 4: xml += "<Slider name='" + name + "'" + anchor + "><Text string='Slide'/>" + position() + "</Slider>"; break;
      case 5: xml += "<TextBox name='" + name + "'" + anchor + "><Text string='Edit'/>" + position() + "</TextBox>"; break;
      case 6:
        xml += "<ComboBox name='" + name + "'" + anchor + ">" + position() + "<Item string='one'/><Item string='two'/></ComboBox>";
        break;
      case 7:
        xml += "<TabbedPanel name='" + name + "'" + anchor + ">" + position() + randomLayout(rng, depth - 1, names) +
               randomLayout(rng, depth - 1, names) + "</TabbedPanel>";
        break;
      default: xml += randomLayout(rng, depth - 1, names); break;
    }
  }
  return xml + "</Panel>";
}

TEST_F(FrameTest, StoppingAtTheFirstPassThatChangesNothingKeepsTheResults) {
  ASSERT_GE(addTestFont(), 0);
  // The fixed seed repeats the same layouts on each run, so a failure can be reproduced.
  std::mt19937 rng(20240611);
  int stoppedEarly = 0;
  for (int round = 0; round < 60; ++round) {
    int names = 0;
    const std::string xml = "<Panel name='GUI MAIN PANEL'>" + randomLayout(rng, 3, &names) +
                            randomLayout(rng, 2, &names) + "</Panel>";
    std::unique_ptr<TiXmlDocument> doc = guitest::parseXml(xml);
    // Both frames are loaded from one document and differ only in whether their passes may end
    // early.
    GUIFrame all, stopped;
    all.setStopWhenSettled(false);
    ASSERT_TRUE(all.loadFromElement(doc->FirstChildElement()));
    ASSERT_TRUE(stopped.loadFromElement(doc->FirstChildElement()));
    // Each later size starts from the layout the previous one left, so a change to a settled frame
    // is covered as well as a first layout.
    for (Float2 size : {Float2(400, 75), Float2(640, 480), Float2(123, 45)}) {
      for (GUIFrame* f : {&all, &stopped}) {
        f->setDimensions(size);
        f->markForUpdate(true);
        f->settle();
      }
      std::vector<int32_t> a, b;
      all.appendLayoutState(a);
      stopped.appendLayoutState(b);
      EXPECT_EQ(a, b) << xml;
      // The full run takes one pass per counted panel and one more.
      EXPECT_EQ(all.getPassesRun(), all.countPanels() + 1);
      stoppedEarly += stopped.getPassesRun() < all.getPassesRun();
    }
    Logger::pendingLines.clear();
  }
  // Without a single early stop the comparison would only have set two full runs side by side.
  EXPECT_GT(stoppedEarly, 0);
}

}  // namespace
