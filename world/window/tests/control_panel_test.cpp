// Layouts the world does not expect: missing boxes, wrong widgets, missing
// or broken files. Each is reported in the toolkit's log and the window
// works on without the part that is missing.
#include "world/window/control_panel.h"

#include <gtest/gtest.h>

#include "common/tests/temp_dir.h"
#include "gui/gui_check_box.h"
#include "gui/gui_frame.h"
#include "world/window/tests/window_test_support.h"

namespace {

using windowtest::WindowTest;

std::vector<std::string> errorLines() {
  std::vector<std::string> out;
  for (const std::string& l : Logger::pendingLines) {
    if (l.compare(0, 3, "<!>") == 0) out.push_back(l.substr(3, l.size() - 4));
  }
  return out;
}

const char* const kNoBoxes = "no_boxes.xml";

// The window started with a layout of the test's.
class LayoutTest : public WindowTest {
 protected:
  void startWindow() override {}
  void start(const std::string& xml) {
    if (!xml.empty()) windowtest::writeText(dir.file(kNoBoxes), xml);
    MediaPathManager::registerDataPath(dir.path() + "/");
    Logger::pendingLines.clear();
    window.start(kNoBoxes);
    window.reshape(850, 690);
    settle();
  }
  TempDir dir;
};

const std::string kButtonsOnly =
    "<Panel callbackString='GUI MAIN PANEL'><Font path='font16.png'/>"
    "<Panel callbackString='controls' layout='XAXIS'>"
    "<Button callbackString='manual'><Text string='Manual'/></Button>"
    "<Button callbackString='step'><Text string='Step'/></Button>"
    "<Button callbackString='exit'><Text string='Exit'/></Button>"
    "</Panel></Panel>";

TEST_F(LayoutTest, BoxesThatAreMissingOrNotBoxesAreLeftOut) {
  start(kButtonsOnly);
  EXPECT_EQ(window.panel.manualBox(), nullptr);
  EXPECT_EQ(window.panel.pauseBox(), nullptr);
  EXPECT_EQ(errorLines(), (std::vector<std::string>{
                              "The control panel has no \"manual\" check box; it is left out",
                              "The control panel has no \"pause\" check box; it is left out"}));
  // What ticks the boxes goes on without them.
  world.selectedJozz = 0;
  window.keyboard('h');
  window.keyboard(' ');
  world.numTrainingTrials = 0;
  window.idle();
  EXPECT_TRUE(world.pause);
  world.stepRequested = true;
  window.idle();
  EXPECT_EQ(world.cycle, 0);
  // A pick that deselects would untick the manual box.
  const uint32_t hit[] = {1, 5, 9, 1};
  window.endPick(1, hit, 4);
  EXPECT_EQ(world.selectedJozz, -1);
  // The buttons that are there work, the one named "manual" does nothing.
  clickWidget("manual");
  EXPECT_TRUE(world.runFlag);
  world.pause = false;
  clickWidget("step");
  EXPECT_TRUE(world.stepRequested);
  clickWidget("exit");
  EXPECT_EQ(host.ends, 1);
}

TEST_F(LayoutTest, AMissingOrBrokenLayoutLeavesAnEmptyPanel) {
  const struct {
    const char* xml;
    const char* message;
  } cases[] = {
      {"", "Failed to locate the XML GUI file"},
      {"<Panel><Button callbackString='x'>", "Invalid XML GUI description file"},
      {"<Button callbackString='x'/>", "Need a Panel node in the xml file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    remove(dir.file(kNoBoxes).c_str());
    start(c.xml);
    const std::vector<std::string> errors = errorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], c.message);
    ASSERT_NE(window.panel.frame(), nullptr);
    EXPECT_TRUE(window.panel.frame()->getChildren().empty());
    EXPECT_EQ(window.panel.manualBox(), nullptr);
    // Input and drawing of the empty panel do nothing harmful.
    click(10, 650);
    window.keyboard('w');
    window.idle();
    window.panel.render(0.01f);
  }
}

TEST_F(LayoutTest, AFontThatCannotBeReadLeavesTheWidgetsWithoutText) {
  start("<Panel callbackString='GUI MAIN PANEL'><Font path='missing.png'/>"
        "<CheckBox callbackString='manual'><Text string='Manual'/></CheckBox>"
        "<CheckBox callbackString='pause'><Text string='Pause'/></CheckBox>"
        "<Button callbackString='exit'><Text string='Exit'/></Button></Panel>");
  ASSERT_FALSE(errorLines().empty());
  ASSERT_NE(window.panel.pauseBox(), nullptr);
  clickWidget("pause");
  EXPECT_TRUE(world.pause);
  window.panel.render(0.01f);
}

}  // namespace
