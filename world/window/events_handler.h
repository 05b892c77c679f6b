// EventsHandler: the control panel's listener.
//
// The "manual" box lets the keys drive the selected creature (it cannot be
// ticked without a selection), the "pause" box pauses the world, and the
// buttons reset the world, run one step, show or leave the help and end
// the program. Every other widget and event is ignored.
#ifndef KAVRA_WORLD_WINDOW_EVENTS_HANDLER_H_
#define KAVRA_WORLD_WINDOW_EVENTS_HANDLER_H_

#include "gui/gui_events.h"

class WorldWindow;

class EventsHandler : public GUIEventListener {
 public:
  explicit EventsHandler(WorldWindow& window) : window_(window) {}

  void handleGUIEvent(GUIEvent& event) override;

 private:
  WorldWindow& window_;
};

#endif  // KAVRA_WORLD_WINDOW_EVENTS_HANDLER_H_
