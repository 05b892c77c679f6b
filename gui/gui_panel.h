// GUIPanel: the container widget.
//
// Owns an ordered list of children, builds them from the child elements of
// its "Panel" element (the toolkit's widget factory), lays them out, passes
// input to them, draws its cut-corner background and then its children (last
// to first, open combo lists over everything), and finds widgets by callback
// string. Radio buttons among its children exclude one another.
//
// Layouts, with interval (ix, iy):
// - YAXIS / CEN_YAXIS: children stacked from iy down, ix from the left (or
//   centred); the panel grows to the widest child + 2 ix and to the sum of
//   the rows + (n + 1) iy. Its own width is a minimum.
// - XAXIS: children side by side from ix, centred vertically; the panel grows
//   to the sum of the widths + (n + 1) ix and the tallest + 2 iy.
// - free (and GRID): children stay where their positions put them; the panel
//   grows to enclose them with its clip size as margin.
// After its layout a panel is moved back inside its parent when a negative
// position or a pixel x pushed it out (keepInsideParent).
//
// Layout is run by markForUpdate(true). A run lays each widget out a few
// times at most, however deep the panels nest and however many of them are
// moved back inside their parents: a child is first only measured, and a
// measurement that a moved parent would repeat elsewhere is reused, moved,
// where that is exact (gui_panel.cpp, layout_record.h).
#ifndef KAVRA_GUI_GUI_PANEL_H_
#define KAVRA_GUI_GUI_PANEL_H_

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_clipped_rectangle.h"
#include "gui/gui_rectangle.h"
#include "gui/layout_record.h"

class GUIRadioButton;

struct DepthEntry {
  float depth = 0;
  GUIRectangle* widget = nullptr;
};

class GUIPanel : public GUIRectangle, public GUIClippedRectangle {
 public:
  enum Layout { FREE = 0, YAXIS = 1, CEN_YAXIS = 2, XAXIS = 3, GRID = 4 };
  // Panels nested deeper than this inside one layout are refused.
  static constexpr int kMaxPanelDepth = 32;

  explicit GUIPanel(const std::string& callbackString = "");

  void markForUpdate(bool update) override;
  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
  void handleKey(KeyEvent event, int action) override;
  void render(float elapsed) override;
  bool loadFromElement(const TiXmlElement* element) override;
  void appendLayoutState(std::vector<int32_t>& state) const override;  // and the children's

  // Resolves, parses and loads a layout file, then marks it for update.
  virtual bool loadFromFile(const char* path);
  virtual void radioChecked(GUIRadioButton* button);
  // Every visible widget of the subtree with its depth, the panel last;
  // nothing in the programs asks for it.
  virtual void collectByDepth(std::vector<DepthEntry>& entries);
  // Takes ownership; false for NULL or a callback string already taken.
  virtual bool addChild(GUIRectangle* child);
  virtual void doLayout();
  virtual void clearChildren();

  GUIRectangle* findByCallbackString(const std::string& callbackString);
  int countPanels();
  void setInterval(int x, int y);  // each clamped to 0..2500
  void setInterval(const Int2& i) { setInterval(i.x, i.y); }
  const Int2& getInterval() const { return interval; }
  void setLayout(int layout);  // 1..4 as given, anything else FREE
  int getLayout() const { return layout; }
  const std::vector<std::unique_ptr<GUIRectangle>>& getChildren() const { return children; }

 protected:
  // The layouts; `measuredAgainst` is the panel's rectangle as its children
  // saw it while measured.
  void layoutVertically(const IntRect& measuredAgainst);
  void layoutHorizontally(const IntRect& measuredAgainst);
  void layoutFreely();
  // Lays child i out to learn its size, or reuses its last measurement
  // (see gui_panel.cpp).
  void measureChild(size_t i);
  // Lays child i out as a measurement (noting whether it left work undone).
  void measureLayout(size_t i);
  // Lays out in full the children whose measurement left work undone.
  void completeMeasuredChildren(const IntRect& measuredAgainst);
  // Takes the recorded measurement, moved onto `parentBounds`, where that
  // is exact; false when it is not.
  bool reuseMeasurement(const IntRect& parentBounds);
  LayoutInputs layoutInputs() const;
  // Moves the panel back inside its parent; true when it moved.
  bool keepInsideParent();
  // Builds one child from its element; false when it was refused.
  bool addChildFromElement(const TiXmlElement* element);

  std::vector<std::unique_ptr<GUIRectangle>> children;
  Int2 interval;
  int layout;
  std::vector<bool> measuredOnly;  // per child, during a layout
  LayoutRecord measured;           // this panel's last measurement by its parent
};

#endif  // KAVRA_GUI_GUI_PANEL_H_
