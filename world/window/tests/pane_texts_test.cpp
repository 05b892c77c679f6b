// The status, help and control pane texts, and the pane frame's lines.
#include "world/window/pane_texts.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/random.h"
#include "world/objects/jozz.h"
#include "world/tests/terrain_shapes.h"

namespace {

// The size check returns from this helper before the loop could index past the end of `got`. The
// trace adds the number of the line that differs.
void expectLines(const std::vector<TextLine>& got, const std::vector<TextLine>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(got[k].x, want[k].x);
    EXPECT_EQ(got[k].y, want[k].y);
    EXPECT_EQ(got[k].text, want[k].text);
  }
}

// A world of one creature on a flat 4 x 4 terrain that the test keeps.
class StatusTest : public testing::Test {
 protected:
  // The needs given here, 0.25 and 0.5, are the ones the pane later shows as food and water. The
  // state is added beside the creature because a selection counts only when its index is valid in
  // both lists.
  StatusTest() : terrain(flatTerrain(4, 4)), random(7) {
    const float colour[3] = {1, 0, 0};
    jozz = new Jozz(colour, terrain.get(), 3, &random, 0.25, 0.5);
    w.jozzes.emplace_back(jozz);
    w.states.resize(1);
    w.selectedJozz = 0;
  }

  // Members are destroyed in reverse order, so the world and its creature go first, while the
  // terrain and the random generator the creature was given pointers to still exist.
  std::unique_ptr<Terrain> terrain;
  Random random;
  Jozz* jozz;  // the world's
  World w;
};

// Text rows are 15 pixels apart: the left column runs from 86 / 3 = 28 to 73, the right from 86 /
// 4 = 21 to 66. The right column starts 15 pixels past the half width, 212 + 15 = 227, and the
// value rows are indented by 5 more.
TEST_F(StatusTest, ShowsTheSelectedCreature) {
  JozzState& s = w.states[0];
  s.leftClosed = 1;
  s.forwardClosed = 0;
  s.rightClosed = 1;
  s.terrainAhead = RAMP_DOWN;
  s.objectAhead = 'Q';
  s.response = EAT;
  const std::string title = "Jozz " + std::to_string(jozz->id) + " status";
  // A pane of 425 x 86: the left column from 86 / 3, the right from 86 / 4.
  expectLines(statusPaneText(w, 425, 86), {{5, 12, title},
                                           {5, 28, "Sensors:"},
                                           {10, 43, " closed<-open->closed"},
                                           {10, 58, " Terrain=ramp down"},
                                           {10, 73, "  Object=Q"},
                                           {227, 21, "Response=eat"},
                                           {227, 36, "Needs:"},
                                           {232, 51, " Water=0.50"},
                                           {232, 66, "  Food=0.25"}});
}

TEST_F(StatusTest, NamesEverySenseAndResponse) {
  JozzState& s = w.states[0];
  const struct {
    int left, ahead, right;
    const char* text;
  } flags[] = {{0, 0, 0, " open<-open->open"},       {0, 0, 1, " open<-open->closed"},
               {0, 1, 0, " open<-closed->open"},     {0, 1, 1, " open<-closed->closed"},
               {1, 0, 0, " closed<-open->open"},     {1, 0, 1, " closed<-open->closed"},
               {1, 1, 0, " closed<-closed->open"},   {1, 1, 1, " closed<-closed->closed"}};
  for (const auto& f : flags) {
    s.leftClosed = f.left;
    s.forwardClosed = f.ahead;
    s.rightClosed = f.right;
    EXPECT_EQ(statusPaneText(w, 425, 86)[2].text, f.text);
  }
  const char* const terrains[] = {" Terrain=platform", " Terrain=wall", " Terrain=drop off",
                                  " Terrain=ramp up", " Terrain=ramp down"};
  // The loop index is itself the terrain code, so the test also fixes the numbering, from 0 for
  // platform to 4 for ramp down. Reordering those constants would break it.
  for (int t = 0; t < 5; t++) {
    s.terrainAhead = t;
    EXPECT_EQ(statusPaneText(w, 425, 86)[3].text, terrains[t]);
  }
  // Some codes are shown by a word, while letter faces are shown as the letter itself.
  const struct {
    int code;
    const char* text;
  } objects[] = {{MUSHROOM, "  Object=mushroom"}, {POOL, "  Object=pool"},
                 {JOZZ, "  Object=jozz"},         {EMPTY, "  Object=empty"},
                 {kBlankFace, "  Object=blank"},  {'A', "  Object=A"},
                 {'Z', "  Object=Z"}};
  for (const auto& o : objects) {
    s.objectAhead = o.code;
    EXPECT_EQ(statusPaneText(w, 425, 86)[4].text, o.text);
  }
  const char* const responses[] = {"Response=wait", "Response=forward", "Response=right",
                                   "Response=left", "Response=eat",     "Response=drink"};
  // Here too the index is the code, from 0 for wait to 5 for drink.
  for (int r = 0; r < 6; r++) {
    s.response = r;
    EXPECT_EQ(statusPaneText(w, 425, 86)[5].text, responses[r]);
  }
}

// The rows follow the smaller pane: 50 / 3 = 16 on the left, 50 / 4 = 12 on the right, and the
// right column is at 100 + 15 = 115. The title drops the id, but every line stays, so the layout
// is the same with or without a selection.
TEST_F(StatusTest, WithoutASelectionEveryValueIsNA) {
  const std::vector<TextLine> none = {{5, 12, "Jozz status"},  {5, 16, "Sensors:"},
                                      {10, 31, " NA<-NA->NA"}, {10, 46, " Terrain=NA"},
                                      {10, 61, "  Object=NA"}, {115, 12, "Response=NA"},
                                      {115, 27, "Needs:"},     {120, 42, " Water=NA"},
                                      {120, 57, "  Food=NA"}};
  w.selectedJozz = -1;
  expectLines(statusPaneText(w, 200, 50), none);
  // A selection that names no creature is none.
  w.selectedJozz = 1;
  expectLines(statusPaneText(w, 200, 50), none);
}

// The body starts at 60, two rows below "Controls:", and moves down 15 a line. An empty string
// takes up a row like any other, so the twenty-first line, the way back, stands at 60 + 20 * 15 =
// 360.
TEST(HelpText, CreatureHelp) {
  expectLines(jozzHelpText(), {{5, 12, "Jozz"},
                               {5, 30, "Controls:"},
                               {5, 60, "Checks:"},
                               {5, 75, "  Manual : \"Drive\" selected jozz"},
                               {5, 90, "   Pause : Pause world"},
                               {5, 105, ""},
                               {5, 120, "Buttons:"},
                               {5, 135, "   Reset : Reset world to initial state"},
                               {5, 150, "    Step : Single-step world"},
                               {5, 165, "    Help : Show help"},
                               {5, 180, "    Quit : Terminate"},
                               {5, 195, ""},
                               {5, 210, "Keys:"},
                               {5, 225, "    Up arrow : Move forward"},
                               {5, 240, "  Left arrow : Turn left"},
                               {5, 255, " Right arrow : Turn right"},
                               {5, 270, "           e : Eat"},
                               {5, 285, "           d : Drink"},
                               {5, 300, "           p : Print selected jozz brain"},
                               {5, 315, "           s : Save world to file"},
                               {5, 330, "                 \"jozz.world\""},
                               {5, 345, "           f : Full screen"},
                               {5, 360, "Press space bar to continue..."}});
}

// The same spacing with nine body lines puts the way back at 60 + 8 * 15 = 180.
TEST(HelpText, TerrainHelp) {
  expectLines(terrainHelpText(), {{5, 12, "Terrain"},
                                  {5, 30, "Controls:"},
                                  {5, 60, "    Up arrow : Scroll camera up"},
                                  {5, 75, "  Down arrow : Scroll camera down"},
                                  {5, 90, "  Left arrow : Scroll camera left"},
                                  {5, 105, " Right arrow : Scroll camera right"},
                                  {5, 120, "  PgUp arrow : Zoom camera out"},
                                  {5, 135, "PgDown arrow : Zoom camera in"},
                                  {5, 150, "  Left mouse : Select/deselect jozz"},
                                  {5, 165, "               and select view pane"},
                                  {5, 180, "Press space bar to continue..."}});
}

// A negative total hides its count, while a total of 0 still shows it. The trial part also needs a
// trial from 0 up to and including the total: 3 of 3 is shown, 4 and -1 are not. The cycle is
// printed as it is, even above its total, as in 7/0.
TEST(ControlPaneText, CyclesAndTrials) {
  struct Case {
    int cycles, trials, trial;
    const char* text;  // nullptr: none
  } cases[] = {
      {-1, -1, 0, nullptr},
      {50, -1, 0, "Cycle=7/50"},
      {50, 3, 2, "Cycle=7/50  Training trial=2/3"},
      {50, 3, 3, "Cycle=7/50  Training trial=3/3"},
      {50, 3, 4, "Cycle=7/50"},
      {50, 3, -1, "Cycle=7/50"},
      {-1, 3, 1, "Training trial=1/3"},
      {-1, 3, 4, nullptr},
      {0, 0, 0, "Cycle=7/0  Training trial=0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cycles << " " << c.trials << " " << c.trial);
    World w;
    w.cycles = c.cycles;
    w.numTrainingTrials = c.trials;
    w.trial = c.trial;
    w.cycle = 7;
    // The rate is cut to two decimals, 99.123 to 99.12, and its base line does not depend on the
    // pane's height.
    std::vector<TextLine> want = {{5, 15, "FPS: 99.12"}};
    // The counts stand 10 pixels above the pane's bottom, 86 - 10 = 76. With nothing to count
    // there is no second line at all, not an empty one.
    if (c.text) want.push_back({5, 76, c.text});
    expectLines(controlPaneText(w, 99.123f, 86), want);
  }
}

// The divide between the views is expected with both views shown, and in the help state whatever
// the pane mode, since the two help panes lie side by side.
TEST(PaneFrame, LinesBetweenThePanes) {
  World w;  // 850 x 690, band 86, both panes
  struct Case {
    int mode, state;
    bool divide;
  } cases[] = {{BOTH_PANES, RUN, true},    {TERRAIN_PANE, RUN, false}, {JOZZ_PANE, MANUAL, false},
               {JOZZ_PANE, HELP, true},    {TERRAIN_PANE, HELP, true}};
  for (const Case& c : cases) {
    w.paneMode = c.mode;
    w.runState = c.state;
    const std::vector<FrameLine> lines = paneFrameLines(w);
    ASSERT_EQ(lines.size(), c.divide ? 3u : 2u);
    // The divide comes first when it is there, so k steps past it and the two band lines are
    // checked by the same code in both cases.
    size_t k = 0;
    if (c.divide) {
      const FrameLine& d = lines[k++];
      EXPECT_EQ(d.x1, 425);
      EXPECT_EQ(d.y1, 0);
      EXPECT_EQ(d.x2, 425);
      EXPECT_EQ(d.y2, 604);
    }
    // These lines count y from the top, so the band's top edge is at 690 - 86 = 604, not at 86 as
    // in the pane rectangles.
    EXPECT_EQ(lines[k].x1, 0);
    EXPECT_EQ(lines[k].y1, 604);
    EXPECT_EQ(lines[k].x2, 850);
    EXPECT_EQ(lines[k].y2, 604);
    k++;
    // The band's divide starts where the views' divide ends and runs on to the window's bottom.
    EXPECT_EQ(lines[k].x1, 425);
    EXPECT_EQ(lines[k].y1, 604);
    EXPECT_EQ(lines[k].x2, 425);
    EXPECT_EQ(lines[k].y2, 690);
  }
}

}  // namespace
