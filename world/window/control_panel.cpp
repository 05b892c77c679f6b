/*
 * Loads a widget tree from a layout and shrinks it until it fits the pane beside the texts. load()
 * records the layout's sizes, and resize() applies one scale after another to those records, lets
 * the frame settle and tests the resulting bounds. The raw pointers in sizes_, manual_ and pause_
 * lead into the tree that frame_ owns, so they hold until the next load() or clear(). Without a
 * frame, resizing, input and drawing do nothing.
 */
#include "world/window/control_panel.h"

#include <math.h>

#include <algorithm>

#include "gui/gui_alpha_element.h"
#include "gui/gui_check_box.h"
#include "gui/gui_clipped_rectangle.h"
#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/logger.h"

const char* const ControlPanel::kLayoutFile = "JozzGUILayout.xml";

namespace {

// Marks of the world's boxes show and hide at once.
const float kBoxFadeScale = 1000;

}  // namespace

// Both are defined here, where GUIFrame is complete: the header just forward-declares it, and
// unique_ptr needs the full type to delete it.
ControlPanel::ControlPanel() = default;
ControlPanel::~ControlPanel() = default;

bool ControlPanel::load(const char* layout, GUIEventListener* listener) {
  manual_ = pause_ = nullptr;
  frame_.reset(new GUIFrame());
  const bool ok = frame_->loadFromFile(layout);
  frame_->setListener(listener);
  manual_ = findBox("manual");
  pause_ = findBox("pause");
  sizes_.clear();
  for (const std::unique_ptr<GUIRectangle>& child : frame_->getChildren()) recordSizes(child.get());
  scale_ = 1;
  return ok;
}

// Stores the widget before its children and descends through panels. A clip size or interval of -1
// marks a widget that has none, which applyScale() tests before it casts.
void ControlPanel::recordSizes(GUIRectangle* widget) {
  Sizes s = {widget, widget->getDimensions(), Float2(0, 0), -1, -1, Int2(-1, -1)};
  if (GUIAlphaElement* captioned = dynamic_cast<GUIAlphaElement*>(widget)) {
    const GUIText& text = captioned->getText();
    s.textScales = Float2(text.getWidthScale(), text.getHeightScale());
    s.fontIndex = text.getFontIndex();
  }
  if (GUIClippedRectangle* clipped = dynamic_cast<GUIClippedRectangle*>(widget)) s.clipSize = clipped->getClipSize();
  GUIPanel* panel = widget->getWidgetType() == PANEL ? dynamic_cast<GUIPanel*>(widget) : nullptr;
  if (panel != nullptr) s.interval = panel->getInterval();
  sizes_.push_back(s);
  if (panel != nullptr)
    for (const std::unique_ptr<GUIRectangle>& child : panel->getChildren()) recordSizes(child.get());
}

// A caption drawn `scale` times its layout size: with the smallest of the
// layout's fonts whose lines are at least that high, at the scale that
// gives the height; a font drawn at its own size is the sharpest.
void ControlPanel::setCaption(GUIAlphaElement* captioned, const Sizes& s, float scale) {
  GUIText& text = captioned->getText();
  GUIFont* own = FontsManager::getFont(s.fontIndex);
  if (own == nullptr) own = FontsManager::getDefaultFont();
  int index = s.fontIndex;
  float ratio = 1;  // of the chosen font's line height to the caption's own
  if (own != nullptr) {
    const float ownHeight = static_cast<float>(own->getFontTexture().getFontHeight());
    // With an own height of 20 and scale 0.7, wanted is 14. Among fonts of 12, 15 and 20 the 15 is
    // chosen, ratio is 0.75, and the text scale 0.7 / 0.75 = 0.93 brings 15 back to 14. At scale 1
    // no lower font qualifies, so the caption keeps its own.
    const float wanted = ownHeight * scale;
    float best = ownHeight;
    for (int i = 0; i < FontsManager::getFontCount(); ++i) {
      const float h = static_cast<float>(FontsManager::getFont(i)->getFontTexture().getFontHeight());
      if (h >= wanted - 0.01f && h < best) {
        best = h;
        index = i;
      }
    }
    ratio = best / ownHeight;
  }
  text.setFontIndex(index);
  text.setScales(s.textScales.x * scale / ratio, s.textScales.y * scale / ratio);
  text.setUpdate(true);
}

// Starts from the recorded sizes, not the current ones, so repeated calls do not compound: a width
// of 120 becomes 102 at 0.85 whatever scale came before, while 0.4 stays 0.4.
void ControlPanel::applyScale(float scale) {
  // Pixel values scale (fractions of the parent stay), rounded to whole pixels.
  auto pixels = [scale](float v) { return v > 1 ? roundf(v * scale) : v; };
  auto whole = [scale](int v) { return static_cast<int>(lroundf(v * scale)); };
  for (const Sizes& s : sizes_) {
    s.widget->setDimensions(pixels(s.dimensions.x), pixels(s.dimensions.y));
    if (GUIAlphaElement* captioned = dynamic_cast<GUIAlphaElement*>(s.widget)) setCaption(captioned, s, scale);
    if (s.clipSize >= 0) dynamic_cast<GUIClippedRectangle*>(s.widget)->setClipSize(whole(s.clipSize));
    if (s.interval.x >= 0) static_cast<GUIPanel*>(s.widget)->setInterval(whole(s.interval.x), whole(s.interval.y));
  }
}

// The union of the frame's direct children; an empty rectangle when there are none. The first
// child replaces the zero box, which would otherwise pull the corner (0, 0) into the union.
IntRect ControlPanel::widgetBounds() const {
  IntRect box(0, 0, 0, 0);
  if (!frame_) return box;
  bool first = true;
  for (const std::unique_ptr<GUIRectangle>& child : frame_->getChildren()) {
    const IntRect& b = child->getBounds();
    if (first) {
      box = b;
      first = false;
      continue;
    }
    box.set(std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2), std::max(box.y2, b.y2));
  }
  return box;
}

// The sizes_ entries are left dangling here; resize() returns before reading them while frame_ is
// empty, and load() rebuilds them.
void ControlPanel::clear() {
  manual_ = pause_ = nullptr;
  frame_.reset();
}

// Needs a frame. The result stays owned by the widget tree.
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

void ControlPanel::resize(int width, int height, const std::vector<IntRect>& texts) {
  if (!frame_) return;
  frame_->setDimensions(static_cast<float>(width), static_cast<float>(height));
  // (1 - 0.6) / 0.05 gives 8 steps, so nine scales are tried. Rounding keeps a float quotient just
  // under 8 from losing the smallest.
  const int steps = static_cast<int>(lroundf((1 - kSmallestScale) / kScaleStep));
  for (int step = 0; step <= steps; ++step) {
    scale_ = 1 - step * kScaleStep;
    applyScale(scale_);
    frame_->markForUpdate(true);
    frame_->settle();
    const IntRect b = widgetBounds();
    // The gap applies sideways: beside a text ending at x = 100 in the same rows, the widgets must
    // start at 106 or further right. Above or below a text, touching edges are accepted. If no
    // scale passes, the last one applied, the smallest, stays.
    bool clear = b.x1 >= 0 && b.x2 <= width && b.y1 >= 0 && b.y2 <= height;
    for (const IntRect& t : texts)
      clear = clear && !(b.x1 < t.x2 + kTextGap && b.x2 > t.x1 - kTextGap && b.y1 < t.y2 && b.y2 > t.y1);
    if (clear) break;
  }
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
