// GUITabbedPanel: pages (panels) shown one at a time under a row of tab
// buttons, one per page, captioned with the page's name.
//
// The tab buttons report to the tabbed panel, which switches pages; the
// widgets on the pages report to the enclosing listener as if the tabbed
// panel were not there. The first page starts selected; tabs can be added
// until the first drawing.
#ifndef KAVRA_GUI_GUI_TABBED_PANEL_H_
#define KAVRA_GUI_GUI_TABBED_PANEL_H_

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_panel.h"

class GUITabbedPanel : public GUIRectangle, public GUIEventListener {
 public:
  explicit GUITabbedPanel(const std::string& callbackString = "");

  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
  void handleKey(KeyEvent event, int action) override;
  void render(float elapsed) override;
  GUIEventListener* getListener() override { return this; }
  void computeBounds() override;
  // A "TabbedPanel" element: hScale, wScale and fontIndex, then the children
  // Panel (a page each), TabButtonsBordersColor and TabButtonsColor (for the
  // tabs after them), BordersColor and BGColor; it needs at least one page.
  bool loadFromElement(const TiXmlElement* element) override;
  void appendLayoutState(std::vector<int32_t>& state) const override;
  void handleGUIEvent(GUIEvent& event) override;

  // Takes ownership of the page when it is added; false once drawn, or when
  // the pages panel refuses it (NULL, or a name already taken).
  bool addTab(GUIPanel* page);
  void setTabButtonsColor(float r, float g, float b) { tabButtonsColor.set(r, g, b); }
  void setTabButtonsBordersColor(float r, float g, float b) { tabButtonsBordersColor.set(r, g, b); }
  void setFontScales(float w, float h);  // each clamped to 0.01..20
  const Float2& getFontScales() const { return fontScales; }

  GUIPanel* getPagesPanel() { return pagesPanel; }
  GUIPanel* getTabButtonsPanel() { return tabButtonsPanel; }
  GUIPanel* getCurrentPage();
  int getCurrentIndex();  // -1 when no page is visible
  GUIPanel* getPage(int index);
  int getPageCount() const { return static_cast<int>(pagesPanel->getChildren().size()); }
  bool isLocked() const { return locked; }

 private:
  void selectPage(int index);

  std::unique_ptr<GUIPanel> mainPanel;  // the tab row above the pages
  GUIPanel* tabButtonsPanel;            // owned by mainPanel
  GUIPanel* pagesPanel;                 // owned by mainPanel
  Float3 tabButtonsBordersColor;
  Float3 tabButtonsColor;
  Float2 fontScales;
  bool locked;
  int fontIndex;
};

#endif  // KAVRA_GUI_GUI_TABBED_PANEL_H_
