// Pane rectangles for the three pane modes and for small windows.
#include "world/window/panes.h"

#include <gtest/gtest.h>

#include "world/simulation/world.h"

namespace {

struct Rect {
  int x, y, width, height;
};

// Leaves the aspect out; the tests check it where it matters.
void expectRect(const PaneRect& p, Rect r) {
  EXPECT_EQ(p.x, r.x);
  EXPECT_EQ(p.y, r.y);
  EXPECT_EQ(p.width, r.width);
  EXPECT_EQ(p.height, r.height);
}

// The views and help panes are 690 - 86 = 604 high. The help panes and the band's panes come out
// the same in all three modes.
TEST(Panes, TheThreeModesAt850By690) {
  // Band height 690 / 8 = 86.
  struct Case {
    int mode;
    Rect terrain, jozz;
  } cases[] = {
      {BOTH_PANES, {0, 86, 425, 604}, {425, 86, 425, 604}},
      {TERRAIN_PANE, {0, 86, 850, 604}, {0, 0, 0, 0}},
      {JOZZ_PANE, {0, 0, 0, 0}, {0, 86, 850, 604}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new array for each case: the view a mode hides must show the zeros of a fresh PaneRect,
    // not the rectangle of the case before.
    PaneRect panes[PANE_COUNT];
    layoutPaneRects(850, 690, 86, c.mode, panes);
    expectRect(panes[TERRAIN_VIEW], c.terrain);
    expectRect(panes[JOZZ_VIEW], c.jozz);
    expectRect(panes[CONTROL_PANE], {0, 0, 425, 86});
    expectRect(panes[STATUS_PANE], {425, 0, 425, 86});
    expectRect(panes[TERRAIN_HELP], {0, 86, 425, 604});
    expectRect(panes[JOZZ_HELP], {425, 86, 425, 604});
    EXPECT_FLOAT_EQ(panes[CONTROL_PANE].aspect, 425.0f / 86);
  }
}

// The window shrinks between layouts, so a kept rectangle differs from a new one: the terrain view
// still has its 604 rows, while the creature's view gets 300 - 37 = 263.
TEST(Panes, AViewTheModeHidesKeepsItsRectangle) {
  PaneRect panes[PANE_COUNT];
  layoutPaneRects(850, 690, 86, BOTH_PANES, panes);
  layoutPaneRects(400, 300, 37, JOZZ_PANE, panes);
  expectRect(panes[TERRAIN_VIEW], {0, 86, 425, 604});
  expectRect(panes[JOZZ_VIEW], {0, 37, 400, 263});
  layoutPaneRects(400, 300, 37, TERRAIN_PANE, panes);
  expectRect(panes[TERRAIN_VIEW], {0, 37, 400, 263});
  expectRect(panes[JOZZ_VIEW], {0, 37, 400, 263});
}

// A width of 1 or 0 halves to 0, which gives empty panes and an aspect of 0 / 1 = 0 rather than an
// error.
TEST(Panes, SmallWindows) {
  struct Case {
    int w, h, b;
    Rect terrain, jozz, control, status;
    float terrainAspect;
  } cases[] = {
      // Odd widths lose the last column; a band of 0 leaves the views the
      // whole height.
      {7, 7, 0, {0, 0, 3, 7}, {3, 0, 3, 7}, {0, 0, 3, 0}, {3, 0, 3, 0}, 3.0f / 7},
      {1, 1, 0, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f},
      {0, 1, 0, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f},
      {16, 8, 1, {0, 1, 8, 7}, {8, 1, 8, 7}, {0, 0, 8, 1}, {8, 0, 8, 1}, 8.0f / 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    PaneRect panes[PANE_COUNT];
    layoutPaneRects(c.w, c.h, c.b, BOTH_PANES, panes);
    expectRect(panes[TERRAIN_VIEW], c.terrain);
    expectRect(panes[JOZZ_VIEW], c.jozz);
    expectRect(panes[CONTROL_PANE], c.control);
    expectRect(panes[STATUS_PANE], c.status);
    EXPECT_FLOAT_EQ(panes[TERRAIN_VIEW].aspect, c.terrainAspect);
    // With no band the control pane's height is 0, and the fixed aspect of 1 avoids a division by
    // zero.
    if (c.b < 1) {
      EXPECT_FLOAT_EQ(panes[CONTROL_PANE].aspect, 1.0f);  // a height below 1
    }
  }
}

// The first column and row belong to the pane, the ones at 425 + 425 = 850 and 86 + 604 = 690 do
// not, so adjoining panes never share a pixel.
TEST(Panes, ContainsIsHalfOpen) {
  PaneRect p;
  p.set(425, 86, 425, 604);
  const struct {
    int x, yUp;
    bool inside;
  } cases[] = {{425, 86, true},  {849, 689, true}, {424, 86, false}, {850, 86, false},
               {425, 85, false}, {425, 690, false}, {600, 300, true}};
  for (const auto& c : cases) EXPECT_EQ(p.contains(c.x, c.yUp), c.inside) << c.x << "," << c.yUp;
  // A pane that was never laid out has no size and does not contain even its own corner.
  PaneRect empty;
  EXPECT_FALSE(empty.contains(0, 0));
}

}  // namespace
