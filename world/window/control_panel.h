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
// The panel keeps to the control pane and clear of the texts the window
// writes there: resize() draws its widgets at the layout's sizes when they
// fit inside the pane without touching the texts, and otherwise smaller
// (captions, pixel sizes, clip sizes and intervals all scaled alike; a
// caption takes the smallest of the layout's fonts that is at least as high
// as it is drawn, so that a font drawn at its own size stays sharp), at the
// largest scale from 1 down to kSmallestScale that fits. Where even the
// smallest does not fit, the panel stays at its smallest and may cover
// them.
//
// No drawing here: render() draws through the toolkit's drawing backend,
// which the window installs.
#ifndef KAVRA_WORLD_WINDOW_CONTROL_PANEL_H_
#define KAVRA_WORLD_WINDOW_CONTROL_PANEL_H_

#include <memory>
#include <vector>

#include "gui/gui_events.h"
#include "gui/tuples.h"

class GUIAlphaElement;
class GUICheckBox;
class GUIFrame;
class GUIRectangle;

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

  // Scales tried, from 1 down in steps of kScaleStep.
  static constexpr float kSmallestScale = 0.6f;
  static constexpr float kScaleStep = 0.05f;
  // Pixels kept free beside the texts.
  static constexpr int kTextGap = 6;

  // The panel's size in pixels, and the rectangles (in its pixels, y down)
  // its texts take; lays the widgets out at the largest scale that keeps
  // them inside the panel and clear of the texts.
  void resize(int width, int height, const std::vector<IntRect>& texts = std::vector<IntRect>());
  float scale() const { return scale_; }
  // The rectangle the widgets take, in the panel's pixels (y down).
  IntRect widgetBounds() const;
  // Input in the panel's pixels (y down from its top).
  void key(int key);
  void mouse(MouseEvent& event, int action);
  void render(float elapsed);

  GUIFrame* frame() const { return frame_.get(); }

 private:
  // A widget's sizes as the layout gave them, which every scale starts from.
  struct Sizes {
    GUIRectangle* widget;
    Float2 dimensions;
    Float2 textScales;  // of a captioned widget
    int fontIndex;      // of a captioned widget
    int clipSize;       // of a panel or a button
    Int2 interval;      // of a panel
  };

  GUICheckBox* findBox(const char* callback);
  void recordSizes(GUIRectangle* widget);
  void applyScale(float scale);
  void setCaption(GUIAlphaElement* captioned, const Sizes& s, float scale);

  std::unique_ptr<GUIFrame> frame_;
  GUICheckBox* manual_ = nullptr;
  GUICheckBox* pause_ = nullptr;
  std::vector<Sizes> sizes_;
  float scale_ = 1;
};

#endif  // KAVRA_WORLD_WINDOW_CONTROL_PANEL_H_
