// GUIComboBox: a drop-down list built from other widgets.
//
// An upper panel holds a label showing the current item and a square drop
// button; a lower panel, hidden until the label or the button is clicked,
// holds one label per item and opens right below the upper panel. The combo
// box is the listener of its inner widgets: it opens and closes the list,
// highlights the item under the pointer, and when another item is picked
// shows it and reports one event, with itself as source, to its parent's
// listener. While the list is open, the mouse event it handled is moved out
// of reach, so the widgets after it in its panel do not react to the click.
//
// Items are added until the first layout builds their labels (which needs the
// box's font to be loaded).
#ifndef KAVRA_GUI_GUI_COMBO_BOX_H_
#define KAVRA_GUI_GUI_COMBO_BOX_H_

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_button.h"
#include "gui/gui_label.h"
#include "gui/gui_panel.h"

class GUIComboBox : public GUIRectangle, public GUIEventListener {
 public:
  explicit GUIComboBox(const std::string& callbackString = "");

  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
  void render(float elapsed) override;
  GUIEventListener* getListener() override { return this; }
  void computeBounds() override;
  // A "ComboBox" element: a Button child for the drop button,
  // displayScrollingRectangle, lowerPanelColorScale, wScale, hScale,
  // fontIndex, and the children ScrollingColor, BordersColor, BGColor and
  // Item (string); it needs at least one item.
  bool loadFromElement(const TiXmlElement* element) override;
  void appendLayoutState(std::vector<int32_t>& state) const override;
  void handleGUIEvent(GUIEvent& event) override;

  // Ignored once the item labels are built, for "" and for a listed text.
  void addItem(const std::string& item);
  int getItemIndex(const std::string& item) const;  // -1 when absent
  const std::string* getItem(int index) const;      // NULL outside the items
  const std::string* getSelectedItem() const;
  int getSelectedIndex() const { return selectedIndex; }
  int getItemCount() const { return static_cast<int>(items.size()); }
  bool selectItem(int index);
  bool selectItem(const std::string& item);
  void setScrollingColor(float r, float g, float b, float a);  // colour rule
  void setScrollingColor(const Float4& c) { setScrollingColor(c.x, c.y, c.z, c.w); }
  const Float4& getScrollingColor() const { return scrollingColor; }
  void setFontScales(float w, float h);  // each clamped to 0.01..20
  void setFontScales(const Float2& s) { setFontScales(s.x, s.y); }
  const Float2& getFontScales() const { return fontScales; }
  void setDisplayScrollingRectangle(bool on) { displayScrollingRectangle = on; }
  bool getDisplayScrollingRectangle() const { return displayScrollingRectangle; }
  bool isDeployed() const { return lowerPanel->isVisible(); }

  GUIPanel* getUpperPanel() { return upperPanel.get(); }
  GUIPanel* getLowerPanel() { return lowerPanel.get(); }
  GUILabel* getCurrentLabel() { return currentLabel; }
  GUIButton* getDropButton() { return dropButton; }

 private:
  void buildItemList();

  std::vector<std::string> items;
  std::unique_ptr<GUIPanel> upperPanel;  // the current item and the drop button
  std::unique_ptr<GUIPanel> lowerPanel;  // the item labels
  GUIButton* dropButton;                 // owned by upperPanel
  GUILabel* currentLabel;                // owned by upperPanel
  IntRect scrollingRect;
  bool scrollingValid;  // an item reported the pointer during this event
  Float4 scrollingColor;
  Float2 fontScales;
  bool displayScrollingRectangle;
  bool itemsBuilt;
  bool deployed;
  int selectedIndex;
  int fontIndex;
};

#endif  // KAVRA_GUI_GUI_COMBO_BOX_H_
