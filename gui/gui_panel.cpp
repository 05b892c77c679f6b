#include "gui/gui_panel.h"

#include <algorithm>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_combo_box.h"
#include "gui/gui_label.h"
#include "gui/gui_separator.h"
#include "gui/gui_slider.h"
#include "gui/gui_tabbed_panel.h"
#include "gui/gui_text_box.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/xml_attributes.h"
#include "gui/xml_object.h"
#include "tinyxml.h"

namespace {

// Depth of Panel elements being loaded inside one another.
int panelLoadDepth = 0;

// Layouts run to measure a child only (see measureChild), and whether one of
// them skipped laying a moved panel's children out again.
int measuringLayouts = 0;
bool skippedRelayout = false;

GUIPanel* asPanel(GUIRectangle* w) {
  return w->getWidgetType() == PANEL ? dynamic_cast<GUIPanel*>(w) : nullptr;
}

}  // namespace

GUIPanel::GUIPanel(const std::string& cbs) : GUIRectangle(cbs), GUIClippedRectangle(5), interval(4, 4), layout(FREE) {
  widgetType = PANEL;
}

void GUIPanel::clearChildren() { children.clear(); }

void GUIPanel::setInterval(int x, int y) {
  interval.set(x < 0 ? 0 : x > 2500 ? 2500 : x, y < 0 ? 0 : y > 2500 ? 2500 : y);
}

void GUIPanel::setLayout(int l) { layout = l >= YAXIS && l <= GRID ? l : FREE; }

bool GUIPanel::addChild(GUIRectangle* child) {
  if (child == nullptr) return false;
  for (const std::unique_ptr<GUIRectangle>& c : children) {
    if (c->getCallbackString() == child->getCallbackString())
      return Logger::writeErrorLog("Panel already has a child with CBS -> " + child->getCallbackString());
  }
  children.emplace_back(child);
  child->setParent(this);
  return true;
}

GUIRectangle* GUIPanel::findByCallbackString(const std::string& cbs) {
  if (cbs.empty()) return nullptr;
  for (const std::unique_ptr<GUIRectangle>& c : children)
    if (c->getCallbackString() == cbs) return c.get();
  for (const std::unique_ptr<GUIRectangle>& c : children) {
    GUIPanel* panel = asPanel(c.get());
    if (panel == nullptr && c->getWidgetType() == TABBED_PANEL) {
      GUITabbedPanel* tabbed = dynamic_cast<GUITabbedPanel*>(c.get());
      if (tabbed != nullptr) panel = tabbed->getPagesPanel();
    }
    GUIRectangle* found = panel != nullptr ? panel->findByCallbackString(cbs) : nullptr;
    if (found != nullptr) return found;
  }
  return nullptr;
}

int GUIPanel::countPanels() {
  int count = 1;
  for (const std::unique_ptr<GUIRectangle>& c : children) {
    GUIPanel* panel = asPanel(c.get());
    if (panel != nullptr) count += panel->countPanels();
  }
  return count;
}

void GUIPanel::radioChecked(GUIRadioButton* button) {
  if (button == nullptr || button->getWidgetType() != RADIO_BUTTON) return;
  for (const std::unique_ptr<GUIRectangle>& c : children) {
    if (c.get() != button && c->getWidgetType() == RADIO_BUTTON) static_cast<GUICheckBox*>(c.get())->setChecked(false);
  }
}

void GUIPanel::collectByDepth(std::vector<DepthEntry>& entries) {
  if (!visible) return;
  for (const std::unique_ptr<GUIRectangle>& c : children) {
    GUIPanel* panel = asPanel(c.get());
    if (panel != nullptr) {
      panel->collectByDepth(entries);
    } else {
      DepthEntry e;
      e.depth = static_cast<float>(c->getZ());
      e.widget = c.get();
      entries.push_back(e);
    }
  }
  DepthEntry self;
  self.depth = static_cast<float>(getZ());
  self.widget = this;
  entries.push_back(self);
}

void GUIPanel::appendLayoutState(std::vector<int32_t>& state) const {
  GUIRectangle::appendLayoutState(state);
  for (const std::unique_ptr<GUIRectangle>& c : children) c->appendLayoutState(state);
}

void GUIPanel::handleMouse(MouseEvent& event, int action, bool keepFlags) {
  if (!visible || !active) return;
  GUIRectangle::handleMouse(event, action, keepFlags);
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->isActive()) children[i]->handleMouse(event, action, keepFlags);
}

void GUIPanel::handleKey(KeyEvent event, int action) {
  if (!visible || !active) return;
  GUIRectangle::handleKey(event, action);
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i]->isActive()) children[i]->handleKey(event, action);
}

void GUIPanel::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  renderClippedBounds();
  // Open combo lists are drawn after everything else of the panel, over it.
  size_t deployed = 0;
  for (size_t i = children.size(); i-- > 0;) {
    GUIRectangle* c = children[i].get();
    if (c->getWidgetType() == COMBO_BOX && static_cast<GUIComboBox*>(c)->isDeployed())
      ++deployed;
    else
      c->render(elapsed);
  }
  for (size_t i = children.size(); deployed > 0 && i-- > 0;) {
    GUIRectangle* c = children[i].get();
    if (c->getWidgetType() == COMBO_BOX && static_cast<GUIComboBox*>(c)->isDeployed()) {
      c->render(elapsed);
      --deployed;
    }
  }
}

// ---- Layout. ----

void GUIPanel::markForUpdate(bool u) {
  update = u;
  doLayout();
}

// A panel's layout first lays its children out against its own rectangle as
// it stands, to learn their sizes, then sizes itself; when that moves it back
// inside its parent, its children are laid out again against where it ended.
// The first round is only a measurement when the panel moves: doing it in
// full would lay a chain of moved panels out twice per level, in time
// doubling with the depth. So it is run as a measurement (measureChild):
// a measured panel's own rectangle comes out as in full, but its children
// are not laid out again after a move of its own, which is only noted. When
// the panel then stays where it is, a child whose measurement skipped such a
// second round is laid out once more in full, against the same rectangle
// (completeMeasuredChildren); when it moves, every child is laid out again
// anyway. The rectangles are those of laying out in full every time, and a
// pass lays each widget out once, plus once for every panel above it whose
// measurement moved a panel within.
void GUIPanel::measureChild(size_t i) {
  GUIRectangle* child = children[i].get();
  if (measuringLayouts > 0) {
    child->markForUpdate(true);
    return;
  }
  const bool outer = skippedRelayout;
  skippedRelayout = false;
  ++measuringLayouts;
  child->markForUpdate(true);
  --measuringLayouts;
  measuredOnly[i] = skippedRelayout;
  skippedRelayout = outer;
}

void GUIPanel::completeMeasuredChildren(const IntRect& measuredAgainst) {
  if (measuringLayouts > 0) return;
  const IntRect own = windowBounds;
  const bool ownUpdate = update;
  windowBounds = measuredAgainst;  // what the children saw while measured
  update = false;
  for (size_t i = 0; i < children.size(); ++i)
    if (measuredOnly[i]) children[i]->markForUpdate(true);
  windowBounds = own;
  update = ownUpdate;
}

void GUIPanel::doLayout() {
  if (!update) return;
  // Free placement marks every child itself before measuring it; marking
  // them here as well would lay each nested panel out twice per level.
  const bool placesFreely = layout != YAXIS && layout != CEN_YAXIS && layout != XAXIS;
  measuredOnly.assign(children.size(), false);
  IntRect measuredAgainst = windowBounds;
  if (!(placesFreely && parent != nullptr && !children.empty())) {
    measuredAgainst = getBounds();
    for (size_t i = 0; i < children.size(); ++i) measureChild(i);
  }
  if (children.empty()) {
    keepInsideParent();
    return;
  }
  if (layout == YAXIS || layout == CEN_YAXIS)
    layoutVertically(measuredAgainst);
  else if (layout == XAXIS)
    layoutHorizontally(measuredAgainst);
  else
    layoutFreely();
  for (const std::unique_ptr<GUIRectangle>& c : children) c->markForUpdate(update);
}

void GUIPanel::layoutVertically(const IntRect& measuredAgainst) {
  computeBounds();
  int maxWidth = getWidth(), sumHeight = 0;
  std::vector<Int2> sizes(children.size());  // (w, row height)
  for (size_t i = 0; i < children.size(); ++i) {
    const IntRect& r = children[i]->getBounds();
    sizes[i].set(r.x2 - r.x1, (r.y2 - r.y1) + interval.y);
    sumHeight += sizes[i].y;
    maxWidth = std::max(maxWidth, sizes[i].x);
  }
  setPixelDimensions(static_cast<float>(maxWidth), static_cast<float>(sumHeight));
  computeBounds();
  windowBounds.x2 += 2 * interval.x;
  windowBounds.y2 += interval.y;
  update = false;
  if (!keepInsideParent()) completeMeasuredChildren(measuredAgainst);
  computeClippedBounds(windowBounds);
  int y = interval.y;
  for (size_t i = 0; i < children.size(); ++i) {
    const int offset = layout == CEN_YAXIS ? (maxWidth - sizes[i].x) / 2 : 0;
    children[i]->setAnchorPoint(CORNERLU);
    children[i]->setPixelPosition(static_cast<float>(interval.x + offset), static_cast<float>(y));
    children[i]->computeBounds();
    y += sizes[i].y;
  }
}

void GUIPanel::layoutHorizontally(const IntRect& measuredAgainst) {
  computeBounds();
  int maxHeight = getHeight(), sumWidth = 0;
  std::vector<Int2> sizes(children.size());  // (column width, h)
  for (size_t i = 0; i < children.size(); ++i) {
    const IntRect& r = children[i]->getBounds();
    sizes[i].set((r.x2 - r.x1) + interval.x, r.y2 - r.y1);
    sumWidth += sizes[i].x;
    maxHeight = std::max(maxHeight, sizes[i].y);
  }
  setPixelDimensions(static_cast<float>(sumWidth), static_cast<float>(maxHeight));
  computeBounds();
  windowBounds.x2 += interval.x;
  windowBounds.y2 += 2 * interval.y;
  update = false;
  if (!keepInsideParent()) completeMeasuredChildren(measuredAgainst);
  computeClippedBounds(windowBounds);
  int x = interval.x;
  for (size_t i = 0; i < children.size(); ++i) {
    float y = (maxHeight - sizes[i].y) / 2.0f + interval.y;
    y = y < 0 ? 0 : y > 1000 ? 1000 : y;
    children[i]->setAnchorPoint(CORNERLU);
    children[i]->setPixelPosition(static_cast<float>(x), y);
    children[i]->computeBounds();
    x += sizes[i].x;
  }
}

void GUIPanel::layoutFreely() {
  if (!update || parent == nullptr) return;
  IntRect box = getBounds();
  const IntRect measuredAgainst = box;
  const int c = clipSize;
  for (size_t i = 0; i < children.size(); ++i) {
    measureChild(i);
    const IntRect& r = children[i]->getBounds();
    box.x1 = std::min(box.x1, r.x1 - c);
    box.y1 = std::min(box.y1, r.y1 - c);
    box.x2 = std::max(box.x2, r.x2 + c);
    box.y2 = std::max(box.y2, r.y2 + c);
  }
  windowBounds = box;
  update = false;
  if (!keepInsideParent()) completeMeasuredChildren(measuredAgainst);
  computeClippedBounds(windowBounds);
  for (const std::unique_ptr<GUIRectangle>& child : children) child->computeBounds();
}

bool GUIPanel::keepInsideParent() {
  if (parent == nullptr) return false;
  const IntRect pb = parent->getBounds();
  IntRect& b = windowBounds;
  const int w = b.x2 - b.x1, h = b.y2 - b.y1;
  const float px = position.x, py = position.y;
  bool moved = false;
  if (px < 0 && -px > pb.x2 - b.x2) {
    b.x2 = truncPixel(px) + pb.x2;
    b.x1 = b.x2 - w;
    moved = true;
  }
  if (px > 1 && pb.x1 + px > b.x1) {
    b.x1 = truncPixel(px) + pb.x1;
    b.x2 = b.x1 + w;
    moved = true;
  }
  if (py < 0 && -py > pb.y2 - b.y2) {
    b.y2 = truncPixel(py) + pb.y2;
    b.y1 = b.y2 - h;
    moved = true;
  }
  if (moved && measuringLayouts > 0) {
    skippedRelayout = skippedRelayout || !children.empty();
  } else if (moved) {
    for (const std::unique_ptr<GUIRectangle>& child : children) {
      child->markForUpdate(true);
      child->computeBounds();
    }
  }
  return moved;
}

// ---- Loading. ----

bool GUIPanel::loadFromFile(const char* path) {
  std::string resolved = MediaPathManager::resolvePath(path != nullptr ? path : "");
  if (resolved.empty()) return Logger::writeErrorLog("Failed to locate the XML GUI file");
  XmlFileNesting nesting(resolved);
  if (!nesting.enter()) return false;
  TiXmlDocument document;
  if (!loadXmlDocument(&document, resolved)) return Logger::writeErrorLog("Invalid XML GUI description file");
  bool loaded = loadFromElement(document.FirstChildElement());
  markForUpdate(true);
  return loaded && !XmlFileNesting::loadLimitReached();
}

bool GUIPanel::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Panel")) return Logger::writeErrorLog("Need a Panel node in the xml file");
  const char* description = readTextAttribute(element, "description");
  if (description != nullptr) return loadFromFile(description);
  const char* layoutWord = readTextAttribute(element, "layout");
  const std::string word = layoutWord != nullptr ? layoutWord : "UNKNOWN";
  layout = word == "CEN_YAXIS" ? CEN_YAXIS : word == "YAXIS" ? YAXIS : word == "XAXIS" ? XAXIS
         : word == "GRID" ? GRID : FREE;
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    if (!child->ValueStr().empty()) addChildFromElement(child);
  return GUIRectangle::loadFromElement(element) && loadClipSettings(element);
}

bool GUIPanel::addChildFromElement(const TiXmlElement* element) {
  const std::string& name = element->ValueStr();
  if (name == "Interval") {
    Int2 i = interval;
    setInterval(readTupleAttributes(element, i));
    return true;
  }
  if (name == "Separator") {
    if (layout != YAXIS && layout != CEN_YAXIS && layout != XAXIS) return false;
    std::unique_ptr<GUISeparator> separator(new GUISeparator(0));
    if (!separator->loadFromElement(element)) return false;
    separator->setParent(this);
    separator->setOrientation(layout == XAXIS ? 1 : 0);
    children.push_back(std::move(separator));
    return true;
  }
  std::unique_ptr<GUIRectangle> widget;
  if (name == "CheckBox") {
    widget.reset(new GUICheckBox(""));
  } else if (name == "RadioButton") {
    widget.reset(new GUIRadioButton(""));
  } else if (name == "Button") {
    widget.reset(new GUIButton(""));
  } else if (name == "Label") {
    widget.reset(new GUILabel("Unknown Label", ""));
  } else if (name == "Slider") {
    widget.reset(new GUISlider("", GUISlider::HORIZONTAL));
  } else if (name == "TextBox") {
    widget.reset(new GUITextBox("", ""));
  } else if (name == "ComboBox") {
    widget.reset(new GUIComboBox(""));
  } else if (name == "Panel" || name == "TabbedPanel") {
    if (panelLoadDepth >= kMaxPanelDepth)
      return Logger::writeErrorLog("Panels nested too deeply -> " + callbackString);
    if (name == "Panel")
      widget.reset(new GUIPanel(""));
    else
      widget.reset(new GUITabbedPanel(""));
  } else {
    return false;  // a root-only element or an unknown name
  }
  ++panelLoadDepth;
  bool loaded = widget->loadFromElement(element);
  --panelLoadDepth;
  if (!loaded || !addChild(widget.get())) return false;
  GUIRectangle* added = widget.release();  // the panel owns it now
  if (added->getWidgetType() == RADIO_BUTTON && static_cast<GUIRadioButton*>(added)->isChecked())
    radioChecked(static_cast<GUIRadioButton*>(added));
  return true;
}
