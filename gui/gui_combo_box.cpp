/*
 * Builds a drop-down list from two panels: an upper one with the current caption and a drop
 * button, and a lower one with a label per item. Items are gathered first, and the labels are made
 * once, during the first layout that finds a font. Mouse events go down through the panels and
 * come back as GUI events, which toggle the deployed flag or change the selection. Selection
 * changes only mark the layout as stale; the next render recomputes it before drawing.
 */
#include "gui/gui_combo_box.h"

#include <algorithm>

#include "gui/color_rule.h"
#include "gui/draw.h"
#include "gui/gui_font.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUIComboBox::GUIComboBox(const std::string& cbs)
    : GUIRectangle(cbs),
      upperPanel(new GUIPanel("cbup")),
      lowerPanel(new GUIPanel("cblp")),
      dropButton(new GUIButton("cbddb")),
      currentLabel(new GUILabel("Unknown", "itemCBS_0")),
      scrollingValid(false),
      scrollingColor(0.2f, 0.75f, 0.35f, 1),
      fontScales(1, 1),
      displayScrollingRectangle(true),
      itemsBuilt(false),
      deployed(false),
      selectedIndex(-1),
      fontIndex(0) {
  widgetType = COMBO_BOX;
  setPosition(0.5f, 0.5f);
  upperPanel->setLayout(GUIPanel::XAXIS);
  upperPanel->setDrawBounds(true);
  upperPanel->setDrawBackground(true);
  upperPanel->setInterval(6, 3);
  upperPanel->addChild(currentLabel);  // owned from here on
  upperPanel->addChild(dropButton);
  lowerPanel->setLayout(GUIPanel::YAXIS);
  lowerPanel->setInterval(6, 2);
  lowerPanel->setVisible(false);
  lowerPanel->setDrawBackground(true);
  lowerPanel->setDrawBounds(true);
  lowerPanel->setAnchorPoint(CORNERLU);
  // With no corner cut, the list is a plain rectangle.
  lowerPanel->setClipSize(0);
  update = false;
}

// Items are unique and fixed once the labels exist, so an index in items matches a row of the list
// and a caption identifies one item.
void GUIComboBox::addItem(const std::string& item) {
  if (itemsBuilt || item.empty() || getItemIndex(item) >= 0) return;
  items.push_back(item);
}

int GUIComboBox::getItemIndex(const std::string& item) const {
  std::vector<std::string>::const_iterator it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The pointer refers into the items vector, so a later addItem can invalidate it. An index of -1,
// as before any selection, gives null.
const std::string* GUIComboBox::getItem(int index) const {
  return index >= 0 && index < static_cast<int>(items.size()) ? &items[index] : nullptr;
}

const std::string* GUIComboBox::getSelectedItem() const { return getItem(selectedIndex); }

// Unlike a pick with the mouse, this sends no event to the listener.
bool GUIComboBox::selectItem(int index) {
  if (getItem(index) == nullptr) return false;
  selectedIndex = index;
  currentLabel->setLabelString(items[index]);
  update = true;  // the upper panel is laid out again with the new caption
  return true;
}

bool GUIComboBox::selectItem(const std::string& item) { return selectItem(getItemIndex(item)); }

void GUIComboBox::setScrollingColor(float r, float g, float b, float a) {
  scrollingColor.set(colorComponent(r), colorComponent(g), colorComponent(b), colorComponent(a));
}

void GUIComboBox::setFontScales(float w, float h) { fontScales.set(clampScale(w, 0.01f), clampScale(h, 0.01f)); }

bool GUIComboBox::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "ComboBox")) return Logger::writeErrorLog("Need a ComboBox node in the xml file");
  Float3 borders = upperPanel->getBordersColor();
  Float4 fill = upperPanel->getBGColor();
  const TiXmlElement* button = findChildElement(element, "Button");
  if (button != nullptr) {
    dropButton->loadClipSettings(button);
    dropButton->loadFromElement(button);
    // The Button element may have changed these while loading, so they are set again afterwards.
    dropButton->setCallbackString("cbddb");
    dropButton->setActive(true);
    dropButton->setVisible(true);
  }
  displayScrollingRectangle = readBoolAttribute(element, "displayScrollingRectangle", displayScrollingRectangle);
  const float scale = readFloatAttribute(element, "lowerPanelColorScale", 1);
  const float ws = readFloatAttribute(element, "wScale", fontScales.x);
  const float hs = readFloatAttribute(element, "hScale", fontScales.y);
  fontIndex = readIntAttribute(element, "fontIndex", fontIndex);
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const std::string& name = child->ValueStr();
    if (name == "ScrollingColor") {
      Float4 c = scrollingColor;
      setScrollingColor(readTupleAttributes(child, c));
    } else if (name == "BordersColor") {
      readTupleAttributes(child, borders);
    } else if (name == "BGColor") {
      readTupleAttributes(child, fill);
    } else if (name == "Item") {
      const char* text = readTextAttribute(child, "string");
      if (text != nullptr) addItem(text);
    }
  }
  // Colours are applied after the loop, so the order of the child elements does not matter and
  // both panels get the same border.
  upperPanel->setBordersColor(borders);
  lowerPanel->setBordersColor(borders);
  upperPanel->setBGColor(fill);
  // The scale affects red, green and blue but not alpha: a fill of (0.4, 0.6, 0.8, 0.9) with scale
  // 0.5 is passed on as (0.2, 0.3, 0.4, 0.9).
  lowerPanel->setBGColor(fill.x * scale, fill.y * scale, fill.z * scale, fill.w);
  setFontScales(ws, hs);
  return GUIRectangle::loadFromElement(element) && !items.empty();
}

void GUIComboBox::buildItemList() {
  if (items.empty() || itemsBuilt) return;
  GUIFont* font = FontsManager::getFont(fontIndex);
  // itemsBuilt is still false here, so a later layout tries again once the font can be found.
  if (font == nullptr) return;
  const int* widths = font->getFontTexture().getCharWidths();
  float maxWidth = 0;
  for (const std::string& item : items) {
    float w = 0;
    // Reading the bytes as unsigned keeps characters above 127 from giving a negative table index.
    for (unsigned char c : item) w += widths[c];
    maxWidth = std::max(maxWidth, w);
  }
  const float h = static_cast<float>(font->getFontTexture().getFontHeight());
  // Every label takes the widest item's size, so the caption fits whichever item is chosen. With a
  // widest item of 40, a font height of 16 and scales of 1.5, labels are 62 x 24 and the drop
  // button is 28 x 28.
  const float labelWidth = maxWidth * fontScales.x + 2, labelHeight = h * fontScales.y;
  currentLabel->setLabelString(items[0]);
  currentLabel->setDimensions(labelWidth, labelHeight);
  currentLabel->getText().setFontIndex(fontIndex);
  currentLabel->getText().setScales(fontScales.x, fontScales.y);
  dropButton->setDimensions(h * fontScales.y + 4, h * fontScales.y + 4);
  for (size_t i = 0; i < items.size(); ++i) {
    std::unique_ptr<GUILabel> label(new GUILabel(items[i], "itemCBS " + std::to_string(i + 1)));
    label->getText().setFontIndex(fontIndex);
    label->setDimensions(labelWidth, labelHeight);
    label->getText().setScales(fontScales.x, fontScales.y);
    // Ownership passes only if the panel accepts the label; a refused one is destroyed at the end
    // of this pass.
    if (lowerPanel->addChild(label.get())) label.release();  // the list owns it
  }
  selectedIndex = 0;
  itemsBuilt = true;
}

void GUIComboBox::computeBounds() {
  buildItemList();
  if (parent == nullptr || !update) return;
  // The upper panel stands in for the combo box: it takes its anchor, position and parent, and its
  // bounds become the widget's own. The list lies outside those bounds.
  upperPanel->setAnchorPoint(anchor);
  copyPositionTo(upperPanel.get());
  upperPanel->setParent(parent);
  upperPanel->markForUpdate(true);
  upperPanel->markForUpdate(false);
  windowBounds = upperPanel->getBounds();
  // Placed relative to the upper panel, the list starts directly beneath it: 30 pixels down if
  // that panel is 30 high.
  lowerPanel->setPixelPosition(0, static_cast<float>(upperPanel->getHeight()));
  lowerPanel->setParent(upperPanel.get());
  lowerPanel->markForUpdate(true);
  // Reparented so that the inner widgets report to the combo box. Their
  // rectangles were computed against the combo box's own parent and stay as
  // they are: a recomputation against the combo box would misplace them.
  lowerPanel->setParent(this);
  upperPanel->setParent(this);
  lowerPanel->markForUpdate(false);
  upperPanel->markForUpdate(false);
}

void GUIComboBox::appendLayoutState(std::vector<int32_t>& state) const {
  GUIRectangle::appendLayoutState(state);
  upperPanel->appendLayoutState(state);
  lowerPanel->appendLayoutState(state);
}

void GUIComboBox::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  if (update) {
    // The flag is cleared only after the call, because computeBounds returns early when it is not
    // set.
    computeBounds();
    update = false;
  }
  upperPanel->render(elapsed);
  if (!lowerPanel->isVisible()) return;
  // The background goes first, then the highlight, then the labels. Both drawing flags are off
  // during the panel's own render so that it does not paint over the highlight, and are restored
  // below.
  lowerPanel->renderClippedBounds();
  lowerPanel->setDrawBackground(false);
  lowerPanel->setDrawBounds(false);
  const IntRect& s = scrollingRect;
  if (scrollingValid && displayScrollingRectangle) {
    // Strip order is left top, left bottom, right top, right bottom. An item spanning x 10 to 50
    // is highlighted from 8 to 51.
    const Int2 quad[4] = {{s.x1 - 2, s.y1}, {s.x1 - 2, s.y2}, {s.x2 + 1, s.y1}, {s.x2 + 1, s.y2}};
    DrawBackend& draw = drawBackend();
    draw.setBlending(true);
    draw.setColor(scrollingColor.x, scrollingColor.y, scrollingColor.z, scrollingColor.w);
    draw.drawPrimitive(Primitive::TriangleStrip, quad, nullptr, 4);
    draw.setBlending(false);
    draw.setColor(1, 1, 1, 1);
  }
  lowerPanel->render(elapsed);
  lowerPanel->setDrawBackground(true);
  lowerPanel->setDrawBounds(true);
}

void GUIComboBox::handleMouse(MouseEvent& event, int action, bool keepFlags) {
  upperPanel->handleMouse(event, action, keepFlags);
  // Cleared before the list sees the event, so the highlight stays only if an item reports the
  // pointer over it this time.
  scrollingValid = false;
  if (lowerPanel->isVisible()) lowerPanel->handleMouse(event, action, keepFlags);
  // deployed may already have been toggled by handleGUIEvent during the calls above. Losing focus
  // on both the caption and the button closes the list.
  if (!currentLabel->isFocused() && !dropButton->isFocused()) deployed = false;
  if (deployed) {
    lowerPanel->setVisible(true);
    // The caller's event is replaced, so widgets handled after this one do not react to a pointer
    // that belongs to the open list.
    event = MouseEvent(0, MouseEvent::NOWHERE, MouseEvent::NOWHERE, 0, 0);
  } else {
    lowerPanel->setVisible(false);
  }
}

void GUIComboBox::handleGUIEvent(GUIEvent& event) {
  GUIEventListener* outer = parent != nullptr ? parent->getListener() : nullptr;
  if (currentLabel->isClicked() || dropButton->isClicked()) deployed = !deployed;
  GUIRectangle* source = event.getEventSource();
  // Only labels directly inside the list go further, which also makes the cast below valid.
  if (source == nullptr || source->getWidgetType() != LABEL || source->getParent() != lowerPanel.get()) return;
  GUILabel* item = static_cast<GUILabel*>(source);
  if (item->isMouseOver()) {
    scrollingRect = item->getBounds();
    scrollingValid = true;
  }
  // Picking the item already shown changes nothing and reports nothing.
  if (item->isClicked() && item->getLabelString() != currentLabel->getLabelString()) {
    currentLabel->setLabelString(item->getLabelString());
    selectedIndex = getItemIndex(item->getLabelString());
    update = true;
    if (outer != nullptr) {
      // The report names the combo box as its source, not the inner label, and goes out after the
      // selection is updated, so the listener can read the new item.
      GUIEvent report(this);
      outer->handleGUIEvent(report);
    }
  }
}
