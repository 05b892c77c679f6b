/*
 * Turns check box and button events into changes of the world's run state, matching widgets by
 * callback string. Each recognised command first drops the pending response, so a response chosen
 * earlier does not outlive it.
 */
#include "world/window/events_handler.h"

#include "gui/gui_check_box.h"
#include "world/simulation/world_step.h"
#include "world/window/selection.h"
#include "world/window/world_window.h"

void EventsHandler::handleGUIEvent(GUIEvent& event) {
  GUIRectangle* source = event.getEventSource();
  if (source == nullptr) return;
  const std::string& callback = event.getCallbackString();
  World& w = window_.world;
  if (source->getWidgetType() == CHECK_BOX) {
    GUICheckBox* box = dynamic_cast<GUICheckBox*>(source);
    if (box == nullptr) return;
    if (callback == "manual") {
      w.pendingResponse = kNoResponse;
      w.runFlag = !box->isChecked();
      // Unticking alone would leave runFlag false, so both are put back and the state below
      // becomes RUN.
      if (box->isChecked() && selectedIndex(w) < 0) {
        // Nothing to drive: the box does not stay ticked.
        w.runFlag = true;
        box->setChecked(false);
      }
      // While the help shows, its state stays and the choice is kept in runFlag alone.
      if (w.runState != HELP) w.runState = w.runFlag ? RUN : MANUAL;
    } else if (callback == "pause") {
      w.pendingResponse = kNoResponse;
      w.pause = box->isChecked();
    }
    return;
  }
  if (source->getWidgetType() != BUTTON || !source->isClicked()) return;
  if (callback == "reset") {
    w.pendingResponse = kNoResponse;
    if (w.numTrainingTrials >= 0) resetTraining(w);
    resetWorld(w);
    w.cycle = 0;
  } else if (callback == "step") {
    w.pendingResponse = kNoResponse;
    // Raises a request and runs nothing here; in manual or help state the button has no further
    // effect.
    if (w.runState == RUN) w.stepRequested = true;
  } else if (callback == "help") {
    w.pendingResponse = kNoResponse;
    if (w.runState != HELP) {
      w.runState = HELP;
    } else {
      window_.leaveHelp();
    }
  } else if (callback == "exit") {
    w.pendingResponse = kNoResponse;
    window_.host.endProgram();
  }
}
