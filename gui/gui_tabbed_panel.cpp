/*
 * Nests a row of tab buttons and a panel of pages in a main panel that does the layout and the
 * drawing, and passes input straight to those two. After a layout the row's parent is the tabbed
 * panel itself, so getListener answers for the buttons and their clicks reach handleGUIEvent,
 * which takes the page number from the button's callback string. The pages stay under the main
 * panel, whose parent is the enclosing widget, so their events pass this one by. No selected index
 * is stored: the visible page is the current one.
 */
#include "gui/gui_tabbed_panel.h"

#include <ctype.h>

#include <algorithm>

#include "gui/color_rule.h"
#include "gui/gui_button.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

namespace {

const char kTabPrefix[] = "count_tb ";
const size_t kTabPrefixLength = sizeof kTabPrefix - 1;

}  // namespace

GUITabbedPanel::GUITabbedPanel(const std::string& cbs)
    : GUIRectangle(cbs),
      mainPanel(new GUIPanel("tpmp")),
      tabButtonsPanel(new GUIPanel("tpup")),
      pagesPanel(new GUIPanel("tpdown")),
      tabButtonsBordersColor(0, 0, 0),
      tabButtonsColor(colorComponent(100), colorComponent(150), colorComponent(190)),
      fontScales(1, 1),
      locked(false),
      fontIndex(0) {
  widgetType = TABBED_PANEL;
  setPosition(0.5f, 0.5f);
  mainPanel->setLayout(GUIPanel::YAXIS);
  mainPanel->setInterval(0, 0);
  tabButtonsPanel->setDrawBounds(true);
  tabButtonsPanel->setDrawBackground(true);
  tabButtonsPanel->setLayout(GUIPanel::XAXIS);
  tabButtonsPanel->setClipSize(0);
  pagesPanel->setDrawBounds(true);
  pagesPanel->setDrawBackground(true);
  pagesPanel->setInterval(0, 0);
  pagesPanel->setClipSize(0);
  mainPanel->addChild(tabButtonsPanel);  // owned from here on
  mainPanel->addChild(pagesPanel);
  update = false;
}

void GUITabbedPanel::setFontScales(float w, float h) { fontScales.set(clampScale(w, 0.01f), clampScale(h, 0.01f)); }

// The page goes in first because the button is numbered by the page's index: the third page gets
// "count_tb 2". On false the caller still owns the page.
bool GUITabbedPanel::addTab(GUIPanel* page) {
  if (locked || !pagesPanel->addChild(page)) return false;
  const int index = getPageCount() - 1;
  std::unique_ptr<GUIButton> button(new GUIButton(kTabPrefix + std::to_string(index)));
  button->setBordersColor(tabButtonsBordersColor);
  button->setColor(tabButtonsColor);
  button->setLabelString(page->getCallbackString());
  button->getText().setFontIndex(fontIndex);
  button->getText().setScales(fontScales.x, fontScales.y);
  button->setMinAlpha(index == 0 ? 1.0f : 0.5f);
  if (tabButtonsPanel->addChild(button.get())) button.release();  // the row owns it
  page->setVisible(index == 0);
  return true;
}

bool GUITabbedPanel::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "TabbedPanel"))
    return Logger::writeErrorLog("Need a TabbedPanel node in the xml file");
  Float3 borders = tabButtonsPanel->getBordersColor();
  Float4 fill = tabButtonsPanel->getBGColor();
  // The scales and the font index are read before the children because addTab copies them into
  // each button as it makes it.
  const float hs = readFloatAttribute(element, "hScale", fontScales.y);
  const float ws = readFloatAttribute(element, "wScale", fontScales.x);
  setFontScales(ws, hs);
  fontIndex = readIntAttribute(element, "fontIndex", fontIndex);
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const std::string& name = child->ValueStr();
    if (name == "Panel") {
      std::unique_ptr<GUIPanel> page(new GUIPanel(""));
      if (page->loadFromElement(child) && addTab(page.get())) page.release();  // the pages own it
    } else if (name == "TabButtonsBordersColor") {
      readTupleAttributes(child, tabButtonsBordersColor);
    } else if (name == "TabButtonsColor") {
      readTupleAttributes(child, tabButtonsColor);
    } else if (name == "BordersColor") {
      readTupleAttributes(child, borders);
    } else if (name == "BGColor") {
      readTupleAttributes(child, fill);
    }
  }
  // Applied after the loop, so unlike the tab colours these two may stand anywhere among the
  // children.
  tabButtonsPanel->setBordersColor(borders);
  pagesPanel->setBordersColor(borders);
  tabButtonsPanel->setBGColor(fill);
  pagesPanel->setBGColor(fill);
  return GUIRectangle::loadFromElement(element) && getPageCount() > 0;
}

// Lays everything out with the row under the main panel, then takes the row back. The pages'
// height is set after windowBounds has been copied, so it can only show in a later pass;
// appendLayoutState includes it, which keeps the layout from counting as settled too early.
void GUITabbedPanel::computeBounds() {
  if (parent == nullptr || !update) return;
  // The previous pass left this widget as the row's parent; the main panel must be its parent
  // again for the row to be placed inside it.
  tabButtonsPanel->setParent(mainPanel.get());
  mainPanel->setAnchorPoint(anchor);
  copyPositionTo(mainPanel.get());
  mainPanel->setParent(parent);
  mainPanel->markForUpdate(true);
  windowBounds = mainPanel->getBounds();
  int tallest = 0;
  for (const std::unique_ptr<GUIRectangle>& page : pagesPanel->getChildren())
    tallest = std::max(tallest, page->getHeight());
  // The full width of the main panel, and the tallest page's height in pixels.
  pagesPanel->setDimensions(1, static_cast<float>(tallest));
  // setDimensions alone would read a height of 1 or less as a fraction of the parent, so a tallest
  // page of 1 pixel would fill it. This fixes the reading as pixels.
  pagesPanel->setPixelHeight(static_cast<float>(tallest));
  // Reparented so that the tab buttons report to the tabbed panel; its
  // rectangle stays as laid out in the main panel.
  tabButtonsPanel->setParent(this);
  // setParent has just raised the flag; left up, it would let the row be computed again, against
  // the wrong parent.
  tabButtonsPanel->markForUpdate(false);
}

void GUITabbedPanel::appendLayoutState(std::vector<int32_t>& state) const {
  GUIRectangle::appendLayoutState(state);
  mainPanel->appendLayoutState(state);
}

void GUITabbedPanel::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  // Reached only when there is something to draw: without a parent or while hidden, tabs can still
  // be added.
  locked = true;
  mainPanel->render(elapsed);
}

void GUITabbedPanel::handleMouse(MouseEvent& event, int action, bool keepFlags) {
  tabButtonsPanel->handleMouse(event, action, keepFlags);
  pagesPanel->handleMouse(event, action, keepFlags);
}

void GUITabbedPanel::handleKey(KeyEvent event, int action) {
  tabButtonsPanel->handleKey(event, action);
  pagesPanel->handleKey(event, action);
}

void GUITabbedPanel::handleGUIEvent(GUIEvent& event) {
  GUIRectangle* source = event.getEventSource();
  if (source == nullptr || source->getWidgetType() != BUTTON || !source->isClicked()) return;
  // The tab's number follows "count_tb "; anything else names no tab.
  const std::string& cbs = source->getCallbackString();
  if (cbs.size() <= kTabPrefixLength || cbs.compare(0, kTabPrefixLength, kTabPrefix) != 0) return;
  // Only digits pass, so "count_tb 2x" and "count_tb -1" are dropped. The cast is needed because
  // isdigit is undefined for negative char values.
  for (size_t i = kTabPrefixLength; i < cbs.size(); ++i)
    if (!isdigit(static_cast<unsigned char>(cbs[i]))) return;
  const int index = parseIntText(cbs.c_str() + kTabPrefixLength);
  // An index past the end would make selectPage hide every page.
  if (index < getPageCount()) selectPage(index);
}

void GUITabbedPanel::selectPage(int index) {
  const std::vector<std::unique_ptr<GUIRectangle>>& pages = pagesPanel->getChildren();
  const std::vector<std::unique_ptr<GUIRectangle>>& buttons = tabButtonsPanel->getChildren();
  for (size_t i = 0; i < pages.size(); ++i) {
    pages[i]->setVisible(static_cast<int>(i) == index);
    // Buttons and pages are matched by position. The row can be reached through
    // getTabButtonsPanel, so its size and the widget type are tested before the cast.
    if (i < buttons.size() && buttons[i]->getWidgetType() == BUTTON)
      static_cast<GUIButton*>(buttons[i].get())->setMinAlpha(static_cast<int>(i) == index ? 1.0f : 0.5f);
  }
}

GUIPanel* GUITabbedPanel::getPage(int index) {
  const std::vector<std::unique_ptr<GUIRectangle>>& pages = pagesPanel->getChildren();
  return index >= 0 && index < static_cast<int>(pages.size()) ? static_cast<GUIPanel*>(pages[index].get()) : nullptr;
}

int GUITabbedPanel::getCurrentIndex() {
  const std::vector<std::unique_ptr<GUIRectangle>>& pages = pagesPanel->getChildren();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]->isVisible()) return static_cast<int>(i);
  return -1;
}

// With no visible page the index is -1, which getPage answers with nullptr.
GUIPanel* GUITabbedPanel::getCurrentPage() { return getPage(getCurrentIndex()); }
