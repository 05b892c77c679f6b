/*
 * Builds the window's texts and dividing lines as plain data with pane positions, and draws
 * nothing. The status and control texts are computed afresh from the world on each call, with NA
 * standing in for what is unknown. controlLines() serves both the control pane's real text and the
 * boxes reserved for it, so the two share one layout.
 */
#include "world/window/pane_texts.h"

#include <stdio.h>


#include "world/objects/jozz.h"
#include "world/window/selection.h"

namespace {

const int kLineStep = 15;

// The pattern must hold exactly one floating-point conversion, such as %.2f. Results longer than
// 63 characters are cut off.
std::string format(const char* pattern, double value) {
  char text[64];
  snprintf(text, sizeof text, pattern, value);
  return text;
}

const char* openOrClosed(int closed) { return closed ? "closed" : "open"; }

// The code indexes the names directly, so their order must follow the terrain codes from PLATFORM
// to RAMP_DOWN. The range check comes first and keeps other codes out of the array.
std::string terrainText(int code) {
  static const char* const kNames[] = {"platform", "wall", "drop off", "ramp up", "ramp down"};
  if (code < PLATFORM || code > RAMP_DOWN) return " Terrain=NA";
  return std::string(" Terrain=") + kNames[code];
}

// Named codes are matched first; what remains is taken as a letter if it lies in 'A' to 'Z', so
// 'B' gives "Object=B".
std::string objectText(int code) {
  switch (code) {
    case MUSHROOM:
      return "  Object=mushroom";
    case POOL:
      return "  Object=pool";
    case JOZZ:
      return "  Object=jozz";
    case EMPTY:
      return "  Object=empty";
    case kBlankFace:
      return "  Object=blank";
    default:
      break;
  }
  if (code >= 'A' && code <= 'Z') return std::string("  Object=") + static_cast<char>(code);
  return "  Object=NA";
}

// As with the terrain names, the order here must match the response codes from WAIT to DRINK.
std::string responseText(int response) {
  static const char* const kNames[] = {"wait", "forward", "right", "left", "eat", "drink"};
  if (response < WAIT || response > DRINK) return "Response=NA";
  return std::string("Response=") + kNames[response];
}

// Lines start at y = 60 and step by 15, and an empty string still takes a row. The prompt follows
// the last one: eight lines put it at 60 + 8 * 15 = 180.
std::vector<TextLine> helpText(const char* title, const std::vector<std::string>& lines) {
  std::vector<TextLine> out = {{5, 12, title}, {5, 30, "Controls:"}};
  int y = 60;
  for (const std::string& line : lines) {
    out.push_back({5, y, line});
    y += kLineStep;
  }
  out.push_back({5, y, "Press space bar to continue..."});
  return out;
}

// A negative trial total means no training. The last trial number shown equals the total, so with
// 10 trials the values 0 to 10 pass.
bool trainingShown(const World& w) {
  return w.numTrainingTrials >= 0 && w.trial >= 0 && w.trial <= w.numTrainingTrials;
}

}  // namespace

// The NA texts stand unless a creature is selected. The selected index serves both states and
// jozzes, so those two must stay parallel: sensors and response come from the state, needs from
// the creature itself.
std::vector<TextLine> statusPaneText(const World& w, int paneWidth, int paneHeight) {
  const int n = selectedIndex(w);
  std::string title = "Jozz status", flags = " NA<-NA->NA", terrain = " Terrain=NA",
              object = "  Object=NA", response = "Response=NA", water = " Water=NA",
              food = "  Food=NA";
  if (n >= 0) {
    const JozzState& s = w.states[n];
    const Jozz& jozz = *w.jozzes[n];
    title = "Jozz " + std::to_string(jozz.id) + " status";
    flags = std::string(" ") + openOrClosed(s.leftClosed) + "<-" + openOrClosed(s.forwardClosed) +
            "->" + openOrClosed(s.rightClosed);
    terrain = terrainText(s.terrainAhead);
    object = objectText(s.objectAhead);
    response = responseText(s.response);
    water = format(" Water=%.2f", jozz.getNeed(THIRST));
    food = format("  Food=%.2f", jozz.getNeed(HUNGER));
  }
  // The columns start at different heights. In a pane of 300 by 120, left is 40, right is 30 and
  // column is 165, so the terrain line falls at y = 70 and the food line at y = 75.
  const int left = paneHeight / 3, right = paneHeight / 4, column = paneWidth / 2 + 15;
  return {{5, 12, title},
          {5, left, "Sensors:"},
          {10, left + kLineStep, flags},
          {10, left + 2 * kLineStep, terrain},
          {10, left + 3 * kLineStep, object},
          {column, right, response},
          {column, right + kLineStep, "Needs:"},
          {column + 5, right + 2 * kLineStep, water},
          {column + 5, right + 3 * kLineStep, food}};
}

std::vector<TextLine> jozzHelpText() {
  return helpText("Jozz", {
                              "Checks:",
                              "  Manual : \"Drive\" selected jozz",
                              "   Pause : Pause world",
                              "",
                              "Buttons:",
                              "   Reset : Reset world to initial state",
                              "    Step : Single-step world",
                              "    Help : Show help",
                              "    Quit : Terminate",
                              "",
                              "Keys:",
                              "    Up arrow : Move forward",
                              "  Left arrow : Turn left",
                              " Right arrow : Turn right",
                              "           e : Eat",
                              "           d : Drink",
                              "           p : Print selected jozz brain",
                              "           s : Save world to file",
                              "                 \"jozz.world\"",
                              "           f : Full screen",
                          });
}

std::vector<TextLine> terrainHelpText() {
  return helpText("Terrain", {
                                 "    Up arrow : Scroll camera up",
                                 "  Down arrow : Scroll camera down",
                                 "  Left arrow : Scroll camera left",
                                 " Right arrow : Scroll camera right",
                                 "  PgUp arrow : Zoom camera out",
                                 "PgDown arrow : Zoom camera in",
                                 "  Left mouse : Select/deselect jozz",
                                 "               and select view pane",
                             });
}

namespace {

// The control pane's lines for a rate and counts; the count line only when
// there are cycles or `training` is shown.
std::vector<TextLine> controlLines(float framesPerSecond, int cycle, int cycles, bool training, int trial,
                                   int trials, int paneHeight) {
  std::vector<TextLine> out = {{5, 15, format("FPS: %.2f", framesPerSecond)}};
  // Large enough for the longest form: 25 fixed characters and four 32-bit numbers of at most 11
  // each make 69. It stays empty when neither count applies, which drops the line below.
  char text[128];
  text[0] = '\0';
  if (cycles >= 0 && training) {
    snprintf(text, sizeof text, "Cycle=%d/%d  Training trial=%d/%d", cycle, cycles, trial, trials);
  } else if (cycles >= 0) {
    snprintf(text, sizeof text, "Cycle=%d/%d", cycle, cycles);
  } else if (training) {
    snprintf(text, sizeof text, "Training trial=%d/%d", trial, trials);
  }
  if (text[0] != '\0') out.push_back({5, paneHeight - 10, text});
  return out;
}

}  // namespace

std::vector<TextLine> controlPaneText(const World& w, float framesPerSecond, int paneHeight) {
  return controlLines(framesPerSecond, w.cycle, w.cycles, trainingShown(w), w.trial, w.numTrainingTrials,
                      paneHeight);
}

// Reserves room for wide values instead of the current ones, so the boxes stay put while the
// counters run. The rate is measured as "FPS: 9999.99", and each counter is set to its total: with
// 500 cycles, "Cycle=500/500" is measured even at cycle 7. Training room is kept whenever a trial
// total is set, even if the current trial is out of the range shown.
std::vector<IntRect> controlPaneTextBoxes(const World& w, int paneHeight) {
  std::vector<IntRect> boxes;
  const std::vector<TextLine> lines = controlLines(9999.99f, w.cycles, w.cycles, w.numTrainingTrials >= 0,
                                                   w.numTrainingTrials, w.numTrainingTrials, paneHeight);
  for (const TextLine& line : lines) {
    // Assumes a fixed character width: the 12 characters of the rate line end at 5 + 12 *
    // kTextCharWidth. The box itself begins at the pane's edge, not at the text.
    const int right = line.x + kTextCharWidth * static_cast<int>(line.text.size());
    boxes.push_back(IntRect(0, line.y - kTextAscent, right, line.y + kTextDescent));
  }
  return boxes;
}

// In a window of 800 by 600 with a band of 150, top is 450. The line across runs at 450 and the
// band is split at x = 400 from 450 to 600. The same split from 0 to 450 is added for two panes or
// the help, which divides the view whatever the pane mode.
std::vector<FrameLine> paneFrameLines(const World& w) {
  const int half = w.windowWidth / 2, top = w.windowHeight - w.bandHeight;
  std::vector<FrameLine> out;
  if (w.runState == HELP || w.paneMode == BOTH_PANES) out.push_back({half, 0, half, top});
  out.push_back({0, top, w.windowWidth, top});
  out.push_back({half, top, half, w.windowHeight});
  return out;
}
