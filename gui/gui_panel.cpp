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
#include "gui/layout_record.h"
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

// Tabbed panels give null here, so countPanels does not count them and collectByDepth enters them
// as single widgets.
GUIPanel* asPanel(GUIRectangle* w) {
  return w->getWidgetType() == PANEL ? dynamic_cast<GUIPanel*>(w) : nullptr;
}

// Widgets whose rectangle follows from their own inputs and their parent's
// rectangle alone; a combo box and a tabbed panel also re-parent and resize
// inner panels of their own.
bool movableKind(int type) {
  switch (type) {
    case PANEL: case LABEL: case BUTTON: case CHECK_BOX: case RADIO_BUTTON: case SLIDER: case TEXT_BOX:
    case SEPARATOR:
      return true;
    default:
      return false;
  }
}

// The inside-parent correction adds a pixel x position to the parent's left
// edge in single precision.
void noteCorrectionMovable(int edge, float px) {
  LayoutSpan::noteCoordinate(0, edge + static_cast<double>(px));
  if (!LayoutSpan::movablePixelX(px)) LayoutSpan::noteNotMovable();
}

}  // namespace

GUIPanel::GUIPanel(const std::string& cbs) : GUIRectangle(cbs), GUIClippedRectangle(5), interval(4, 4), layout(FREE) {
  widgetType = PANEL;
}

void GUIPanel::clearChildren() { children.clear(); }

void GUIPanel::setInterval(int x, int y) {
  // Each value is held within 0 to 2500: -3 becomes 0 and 3000 becomes 2500.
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
  // Looping by index and rereading the size each time avoids a dangling iterator if a handler
  // changes the child list.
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
//
// doLayout, the three layouts and keepInsideParent follow the rules: a panel
// lays its children out against its own rectangle as it stands, sizes
// itself from their rectangles, is moved back inside its parent when its
// position says so, and then places its children; when it was moved, its
// children are laid out again against where it ended. Two savings leave
// every result as the rules give it:
// - Measuring (measureChild). The first round only serves to learn the
//   children's sizes when the panel then moves: laid out in full, a chain of
//   moved panels would cost a layout per level per moved level above it,
//   2^depth in all. So a child is laid out as a measurement: its rectangle
//   comes out as in full, but where a panel inside it is moved back inside
//   its parent, that panel's children are not laid out again, which is only
//   noted. When the measuring panel then stays where it is, the children
//   whose measurement left work undone are laid out once more in full,
//   against the same rectangle (completeMeasuredChildren); when it moves,
//   every child is laid out again anyway.
// - Reusing (reuseMeasurement). A moved panel's children are laid out again
//   against its new place, where each child panel measures its own children
//   once more, against a rectangle of the same size as the first time,
//   elsewhere. Where the first measurement can be moved there exactly (see
//   layout_record.h), the child takes its recorded rectangle, moved, without
//   laying anything out, and is laid out in full later like a child whose
//   measurement left work undone.
// With both, a run lays a panel out once to measure it and once in full
// where it is measured and then laid out again; it is measured once more
// only where a layout input changed since, or the rectangle it is measured
// against changed size, or the move would not be exact (see
// bench/README.md). While a panel measures its children its update flag
// is lowered, so that each child reads the panel's rectangle as computed
// instead of recomputing it, and every panel above it, each time.

void GUIPanel::markForUpdate(bool u) {
  // With false this only stores the flag, because doLayout returns at once.
  update = u;
  doLayout();
}

void GUIPanel::doLayout() {
  if (!update) return;
  LayoutRun run;
  measured.clear();  // it describes the layout before this one
  // Free placement marks every child itself before measuring it; marking
  // them here as well would lay each nested panel out twice per level.
  const bool placesFreely = layout != YAXIS && layout != CEN_YAXIS && layout != XAXIS;
  measuredOnly.assign(children.size(), false);
  IntRect measuredAgainst = windowBounds;
  if (!(placesFreely && parent != nullptr && !children.empty())) {
    measuredAgainst = getBounds();
    update = false;  // the rectangle the children read
    for (size_t i = 0; i < children.size(); ++i) measureChild(i);
    update = true;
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
  update = false;  // the rectangle the children read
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
  if (px > 1) noteCorrectionMovable(pb.x1, px);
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

// ---- Measuring and reusing (see Layout above). ----

void GUIPanel::measureChild(size_t i) {
  GUIRectangle* child = children[i].get();
  if (!movableKind(child->getWidgetType())) LayoutSpan::noteNotMovable();
  GUIPanel* panel = asPanel(child);
  if (panel != nullptr && panel->children.empty()) panel = nullptr;  // nothing below it to save
  if (panel != nullptr && panel->reuseMeasurement(windowBounds)) {
    // Its subtree stands where its recorded measurement left it.
    if (measuringLayouts > 0)
      skippedRelayout = true;
    else
      measuredOnly[i] = true;
    return;
  }
  if (panel == nullptr) {
    measureLayout(i);  // its rectangle is computed later, against this panel's as it stands
    return;
  }
  LayoutSpan span;
  measureLayout(i);
  panel->measured.record(span, windowBounds, panel->windowBounds, panel->layoutInputs());
}

void GUIPanel::measureLayout(size_t i) {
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

bool GUIPanel::reuseMeasurement(const IntRect& parentBounds) {
  int dx = 0, dy = 0;
  if (!measured.movesTo(parentBounds, layoutInputs(), &dx, &dy)) return false;
  const IntRect& b = measured.bounds;
  windowBounds.set(b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy);
  update = false;  // as the layout left it
  LayoutSpan::noteReused(measured.xs, measured.ys, dx, dy);
  return true;
}

LayoutInputs GUIPanel::layoutInputs() const {
  LayoutInputs in;
  in.position = position;
  in.dimensions = dimensions;
  in.anchor = anchor;
  in.layout = layout;
  in.clipSize = clipSize;
  in.interval = interval;
  in.pixelPosition = pixelPosition;
  in.pixelWidth = pixelWidth;
  in.pixelHeight = pixelHeight;
  return in;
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
  // With a description, the other file supplies everything; this element's remaining attributes
  // and children are ignored.
  if (description != nullptr) return loadFromFile(description);
  const char* layoutWord = readTextAttribute(element, "layout");
  const std::string word = layoutWord != nullptr ? layoutWord : "UNKNOWN";
  // Set before the children are read, because a Separator is accepted only in a column or row. An
  // unknown or missing word gives FREE.
  layout = word == "CEN_YAXIS" ? CEN_YAXIS : word == "YAXIS" ? YAXIS : word == "XAXIS" ? XAXIS
         : word == "GRID" ? GRID : FREE;
  // The results are ignored, so a child that fails to load is dropped and the rest of the panel
  // still loads.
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
