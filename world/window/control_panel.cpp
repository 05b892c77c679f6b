/*
 * Owns the widget tree through one frame and passes size changes, input and drawing on to it.
 * Loading builds a new frame, then looks up the two boxes in it and keeps plain pointers to them;
 * the frame owns the widgets, so those pointers are valid only as long as it lives.
 */
#include "world/window/control_panel.h"

#include "gui/gui_check_box.h"
#include "gui/gui_frame.h"
#include "gui/logger.h"

const char* const ControlPanel::kLayoutFile = "JozzGUILayout.xml";

namespace {

// Marks of the world's boxes show and hide at once.
const float kBoxFadeScale = 1000;

}  // namespace

ControlPanel::ControlPanel() = default;
ControlPanel::~ControlPanel() = default;

bool ControlPanel::load(const char* layout, GUIEventListener* listener) {
  // The pointers are emptied before the old frame goes, so they never refer to deleted widgets.
  manual_ = pause_ = nullptr;
  frame_.reset(new GUIFrame());
  const bool ok = frame_->loadFromFile(layout);
  frame_->setListener(listener);
  manual_ = findBox("manual");
  pause_ = findBox("pause");
  return ok;
}

void ControlPanel::clear() {
  manual_ = pause_ = nullptr;
  frame_.reset();
}

// Needs a frame, so load() calls it only after creating one, even when the layout did not load
// whole.
GUICheckBox* ControlPanel::findBox(const char* callback) {
  GUIRectangle* widget = frame_->findByCallbackString(callback);
  GUICheckBox* box = widget != nullptr && widget->getWidgetType() == CHECK_BOX
                         ? dynamic_cast<GUICheckBox*>(widget)
                         : nullptr;
  if (box == nullptr) {
    Logger::writeErrorLog(std::string("The control panel has no \"") + callback +
                          "\" check box; it is left out");
    return nullptr;
  }
  box->setAlphaFadeScale(kBoxFadeScale);
  return box;
}

void ControlPanel::setManual(bool ticked) {
  if (manual_ != nullptr) manual_->setChecked(ticked);
}

void ControlPanel::setPause(bool ticked) {
  if (pause_ != nullptr) pause_->setChecked(ticked);
}

void ControlPanel::resize(int width, int height) {
  // Before load() and after clear() there is no frame, and the call does nothing.
  if (!frame_) return;
  frame_->setDimensions(static_cast<float>(width), static_cast<float>(height));
  frame_->markForUpdate(true);
}

void ControlPanel::key(int key) {
  if (frame_) frame_->handleKey(KeyEvent(key), KEY_TYPED);
}

void ControlPanel::mouse(MouseEvent& event, int action) {
  if (frame_) frame_->handleMouse(event, action, false);
}

void ControlPanel::render(float elapsed) {
  if (frame_) frame_->render(elapsed);
}
