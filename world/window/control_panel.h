// ControlPanel: the window's control panel, a widget tree loaded from the
// layout "JozzGUILayout.xml" into the toolkit's root frame.
//
// The world relies on two check boxes of the layout, "manual" and "pause",
// which it ticks and unticks itself, and on the buttons "reset", "step",
// "help" and "exit", whose events it handles (EventsHandler). The layout is
// a data file: a box that is missing, or that is not a check box, is
// reported once in the toolkit's log and skipped, and the keys and the
// other widgets work on. A layout that does not load leaves a panel with
// whatever widgets were read (none when the file is missing or broken),
// after the toolkit's own log line.
//
// No drawing here: render() draws through the toolkit's drawing backend,
// which the window installs.
#ifndef KAVRA_WORLD_WINDOW_CONTROL_PANEL_H_
#define KAVRA_WORLD_WINDOW_CONTROL_PANEL_H_

#include <memory>

#include "gui/gui_events.h"

class GUICheckBox;
class GUIFrame;

class ControlPanel {
 public:
  static const char* const kLayoutFile;  // "JozzGUILayout.xml"

  ControlPanel();
  ~ControlPanel();
  ControlPanel(const ControlPanel&) = delete;
  ControlPanel& operator=(const ControlPanel&) = delete;

  // Loads the layout (resolved through the media paths) and reports its
  // widgets' events to `listener`; finds the two boxes and makes their
  // marks fade at once. Returns whether the layout loaded whole.
  bool load(const char* layout, GUIEventListener* listener);
  // Deletes the widgets (while the GL context that holds their textures
  // exists).
  void clear();

  // Ticks or unticks a box; nothing when the layout has none.
  void setManual(bool ticked);
  void setPause(bool ticked);
  GUICheckBox* manualBox() const { return manual_; }
  GUICheckBox* pauseBox() const { return pause_; }

  // The panel's size in pixels; its widgets are laid out again at the
  // next render.
  void resize(int width, int height);
  // Input in the panel's pixels (y down from its top).
  void key(int key);
  void mouse(MouseEvent& event, int action);
  void render(float elapsed);

  GUIFrame* frame() const { return frame_.get(); }

 private:
  GUICheckBox* findBox(const char* callback);

  std::unique_ptr<GUIFrame> frame_;
  GUICheckBox* manual_ = nullptr;
  GUICheckBox* pause_ = nullptr;
};

#endif  // KAVRA_WORLD_WINDOW_CONTROL_PANEL_H_
