// What the window writes: the status pane, the help panes and the control
// pane's lines, and where the pane frame's lines run. Each text is placed
// in pixels of its pane with the origin at the pane's top left (y is the
// text's base line); the frame's lines are in pixels of the whole window,
// also from the top left. All text is white, in GLUT's 9 x 15 bitmap font.
#ifndef KAVRA_WORLD_WINDOW_PANE_TEXTS_H_
#define KAVRA_WORLD_WINDOW_PANE_TEXTS_H_

#include <string>
#include <vector>

#include "gui/tuples.h"
#include "world/simulation/world.h"

struct TextLine {
  int x;
  int y;
  std::string text;
};

struct FrameLine {
  int x1, y1, x2, y2;
};

// The selected creature's id, senses, last response and needs ("NA" for
// each without a selection) in a pane of the given size.
std::vector<TextLine> statusPaneText(const World& w, int paneWidth, int paneHeight);

// A help pane: its title, "Controls:", its lines and the way back.
std::vector<TextLine> jozzHelpText();
std::vector<TextLine> terrainHelpText();

// The control pane's frame rate and, when there is one, its count of
// cycles and training trials.
std::vector<TextLine> controlPaneText(const World& w, float framesPerSecond, int paneHeight);

// Where the control pane's lines can reach during the run, in the pane's
// pixels from its top left: from its left edge to the end of the longest
// each line can be (a rate below 10,000 frames a second, the counts at their
// totals), and from the font's ascent above the base line to its descent
// below.
std::vector<IntRect> controlPaneTextBoxes(const World& w, int paneHeight);

// GLUT's 9 x 15 bitmap font: its advance, and how far its glyphs reach
// above and below the base line.
const int kTextCharWidth = 9;
const int kTextAscent = 12;
const int kTextDescent = 4;

// The white lines between the panes of a window of w x h with band height
// b: the views' divide (shown in the help state and with both views), the
// band's top edge and the band's divide.
std::vector<FrameLine> paneFrameLines(const World& w);

#endif  // KAVRA_WORLD_WINDOW_PANE_TEXTS_H_
