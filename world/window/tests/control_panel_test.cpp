// Layouts the world does not expect: missing boxes, wrong widgets, missing
// or broken files. Each is reported in the toolkit's log and the window
// works on without the part that is missing.
#include "world/window/control_panel.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>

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

// The rectangle the shipped panel's widgets take, in the control pane's
// pixels (y down from its top).
IntRect panelBounds(const ControlPanel& panel) {
  IntRect box(0, 0, 0, 0);
  bool first = true;
  for (const std::unique_ptr<GUIRectangle>& child : panel.frame()->getChildren()) {
    const IntRect& b = child->getBounds();
    box = first ? b : IntRect(std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2),
                              std::max(box.y2, b.y2));
    first = false;
  }
  return box;
}

// The rows and columns the control pane's lines can take, 9 pixels a
// character from x = 5, 12 rows above the base line and 4 below: the rate
// below 10,000 on the base line 15, the counts at their totals on the base
// line 10 above the pane's bottom.
std::vector<IntRect> textBoxesOf(const World& w, int paneHeight) {
  char counts[96] = "";
  if (w.cycles >= 0 && w.numTrainingTrials >= 0)
    snprintf(counts, sizeof counts, "Cycle=%d/%d  Training trial=%d/%d", w.cycles, w.cycles,
             w.numTrainingTrials, w.numTrainingTrials);
  else if (w.cycles >= 0)
    snprintf(counts, sizeof counts, "Cycle=%d/%d", w.cycles, w.cycles);
  else if (w.numTrainingTrials >= 0)
    snprintf(counts, sizeof counts, "Training trial=%d/%d", w.numTrainingTrials, w.numTrainingTrials);
  std::vector<IntRect> boxes = {IntRect(0, 15 - 12, 5 + 9 * 12, 15 + 4)};  // "FPS: 9999.99"
  const int base = paneHeight - 10;
  if (counts[0] != '\0') boxes.push_back(IntRect(0, base - 12, 5 + 9 * static_cast<int>(strlen(counts)), base + 4));
  return boxes;
}

bool touches(const IntRect& panel, const IntRect& text, int gap) {
  return panel.x1 < text.x2 + gap && panel.x2 > text.x1 - gap && panel.y1 < text.y2 && panel.y2 > text.y1;
}

// At every window size, with no counts, a cycle count, a larger one and a
// training count: the panel keeps inside the control pane and clear of the
// texts, except where it cannot even at its smallest; at the default size
// it is drawn at the layout's sizes, and at 700 x 500 and 560 x 420 it
// fits beside a count of 1,000 cycles.
TEST_F(WindowTest, ThePanelKeepsToItsPaneAndClearOfTheTexts) {
  const struct {
    int cycles, trials;
  } runs[] = {{-1, -1}, {1000, -1}, {100000, -1}, {500, 20}};
  int fitted = 0, crowded = 0;
  for (const auto& run : runs) {
    world.cycles = run.cycles;
    world.numTrainingTrials = run.trials;
    for (int width = 320; width <= 2048; width += 41) {
      for (int height = 240; height <= 1536; height += 53) {
        window.reshape(width, height);
        settle();
        const PaneRect& pane = window.panes[CONTROL_PANE];
        const IntRect b = panelBounds(window.panel);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", counts " +
                     std::to_string(run.cycles) + " " + std::to_string(run.trials) + ", panel " +
                     std::to_string(b.x1) + ".." + std::to_string(b.x2) + " x " + std::to_string(b.y1) + ".." +
                     std::to_string(b.y2) + " at " + std::to_string(window.panel.scale()));
        bool clear = b.x1 >= 0 && b.x2 <= pane.width && b.y1 >= 0 && b.y2 <= pane.height;
        for (const IntRect& text : textBoxesOf(world, pane.height))
          clear = clear && !touches(b, text, ControlPanel::kTextGap);
        if (clear) {
          ++fitted;
        } else {
          ++crowded;  // only where even the smallest panel has no room
          EXPECT_FLOAT_EQ(window.panel.scale(), ControlPanel::kSmallestScale);
        }
      }
    }
  }
  EXPECT_GT(fitted, 3 * crowded);
  for (const auto& run : runs) {
    world.cycles = run.cycles;
    world.numTrainingTrials = run.trials;
    window.reshape(850, 690);
    EXPECT_FLOAT_EQ(window.panel.scale(), 1) << run.cycles << " " << run.trials;
  }
  world.cycles = 1000;
  world.numTrainingTrials = -1;
  for (int size : {0, 1}) {
    const int width = size == 0 ? 700 : 560, height = size == 0 ? 500 : 420;
    window.reshape(width, height);
    const IntRect b = panelBounds(window.panel);
    const PaneRect& pane = window.panes[CONTROL_PANE];
    EXPECT_LE(b.y2, pane.height) << width;
    for (const IntRect& text : textBoxesOf(world, pane.height))
      EXPECT_FALSE(touches(b, text, ControlPanel::kTextGap)) << width;
  }
}

// Drawn smaller, the panel's widgets still answer clicks where they are drawn.
TEST_F(WindowTest, ASmallerPanelStillTakesClicks) {
  window.reshape(560, 420);
  ASSERT_LT(window.panel.scale(), 1);
  ASSERT_FALSE(world.pause);
  clickWidget("pause");
  EXPECT_TRUE(world.pause);
  EXPECT_TRUE(window.panel.pauseBox()->isChecked());
  clickWidget("exit");
  EXPECT_EQ(host.ends, 1);
}

}  // namespace
