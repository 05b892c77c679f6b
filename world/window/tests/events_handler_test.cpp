// The control panel's events, sent by clicking the shipped layout's widgets
// through the window.
#include "world/window/events_handler.h"

#include <gtest/gtest.h>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/simulation/world_step.h"
#include "world/window/tests/window_test_support.h"

namespace {

using windowtest::WindowTest;

// Ticking the box without a selection is undone at once, so the box, runFlag and runState stay in
// step. With creature 1 selected, one click takes all three to manual and the next brings them
// back.
TEST_F(WindowTest, ManualNeedsASelection) {
  world.selectedJozz = -1;
  world.pendingResponse = EAT;
  clickWidget("manual");
  EXPECT_FALSE(window.panel.manualBox()->isChecked());
  EXPECT_TRUE(world.runFlag);
  EXPECT_EQ(world.runState, RUN);
  // The waiting response is dropped even though the switch to manual is refused.
  EXPECT_EQ(world.pendingResponse, kNoResponse);

  world.selectedJozz = 1;
  clickWidget("manual");
  EXPECT_TRUE(window.panel.manualBox()->isChecked());
  EXPECT_FALSE(world.runFlag);
  EXPECT_EQ(world.runState, MANUAL);
  clickWidget("manual");
  EXPECT_TRUE(world.runFlag);
  EXPECT_EQ(world.runState, RUN);
}

// In the help state the box changes runFlag alone; runState is chosen from that flag when help is
// left.
TEST_F(WindowTest, ManualInTheHelpStateTakesEffectOnLeavingIt) {
  clickWidget("help");
  EXPECT_EQ(world.runState, HELP);
  clickWidget("manual");
  EXPECT_FALSE(world.runFlag);
  EXPECT_EQ(world.runState, HELP);
  // Any value but 0 will do here: it shows that leaving help puts the factor back to 0.
  window.frameRate.speedFactor = 2;
  clickWidget("help");
  EXPECT_EQ(world.runState, MANUAL);
  EXPECT_EQ(window.frameRate.speedFactor, 0);
}

TEST_F(WindowTest, PauseFollowsItsBox) {
  clickWidget("pause");
  EXPECT_TRUE(world.pause);
  clickWidget("pause");
  EXPECT_FALSE(world.pause);
}

// The state is set directly, so the refusal in MANUAL depends on runState and not on the box.
TEST_F(WindowTest, StepOnlyWhileRunning) {
  world.runState = MANUAL;
  clickWidget("step");
  EXPECT_FALSE(world.stepRequested);
  world.runState = RUN;
  world.pendingResponse = DRINK;
  clickWidget("step");
  EXPECT_TRUE(world.stepRequested);
  EXPECT_EQ(world.pendingResponse, kNoResponse);
}

// The values are first moved off their starting ones, so a reset that skipped one of those checked
// below would show.
TEST_F(WindowTest, ResetBringsTheWorldBack) {
  world.numTrainingTrials = 3;
  world.trial = 2;
  world.trialEndCountdown = 1;
  world.cycle = 40;
  world.mushrooms[0]->alive = false;
  Jozz& jozz = *world.jozzes[0];
  jozz.gotFood = true;
  jozz.setNeed(THIRST, 0.1);
  const float start[3] = {jozz.startPosition[0], jozz.startPosition[1], jozz.startPosition[2]};
  const float away[3] = {start[0] + 0.02f, start[1], start[2]};
  jozz.setPosition(away);
  clickWidget("reset");
  EXPECT_EQ(world.cycle, 0);
  EXPECT_EQ(world.trial, 0);
  EXPECT_EQ(world.trialEndCountdown, kNoCountdown);
  EXPECT_TRUE(world.mushrooms[0]->alive);
  EXPECT_FALSE(jozz.gotFood);
  EXPECT_DOUBLE_EQ(jozz.getNeed(THIRST), world.initThirst);
  float p[3];
  jozz.getPosition(p);
  EXPECT_FLOAT_EQ(p[0], start[0]);
  EXPECT_FLOAT_EQ(p[2], start[2]);
}

TEST_F(WindowTest, ExitEndsTheProgram) {
  clickWidget("exit");
  EXPECT_EQ(host.ends, 1);
}

TEST_F(WindowTest, OnlyClicksOnTheWorldsWidgetsCount) {
  // The pointer moving over and pressing a button is no click.
  settle();
  GUIRectangle* exit = window.panel.frame()->findByCallbackString("exit");
  const Int2 c = exit->getCenter();
  // The button's centre is in pixels of the control pane, which starts 690 - 86 = 604 rows below
  // the window's top; a centre at row 40 is clicked at row 644.
  const int x = c.x, y = 690 - 86 + c.y;
  window.passiveMotion(x, y);
  window.mouse(kLeftButton, kButtonDown, x, y);
  window.motion(x + 1, y);
  EXPECT_EQ(host.ends, 0);
  window.mouse(kLeftButton, kButtonUp, x + 1, y);
  EXPECT_EQ(host.ends, 1);

  // Widgets and strings the world does not know, and reports without a
  // source, change nothing.
  GUIButton other("bogus");
  // The box carries the string of a real button, yet host.ends stays at 1: the string alone does
  // not make an event count.
  GUICheckBox box("exit");
  GUIEvent fromOther(&other), fromBox(&box), fromNobody(nullptr);
  // A handled click can clear the pending response, so EAT surviving shows that these events had
  // no such side effect.
  world.pendingResponse = EAT;
  window.events.handleGUIEvent(fromOther);
  window.events.handleGUIEvent(fromBox);
  window.events.handleGUIEvent(fromNobody);
  EXPECT_EQ(host.ends, 1);
  EXPECT_EQ(world.pendingResponse, EAT);
}

}  // namespace
