// GUISeparator: a line across a panel that stacks its children, horizontal
// in a vertical stack (orientation 0), vertical in a horizontal one (1),
// covering `ratio` of the panel's width or height, centred. It takes no width
// and one pixel of height in the stacking, reads no common attributes (no
// name, position or dimensions), and is drawn only when its panel draws a
// background, in the panel's border colour.
#ifndef KAVRA_GUI_GUI_SEPARATOR_H_
#define KAVRA_GUI_GUI_SEPARATOR_H_

#include "gui/gui_rectangle.h"

class GUISeparator : public GUIRectangle {
 public:
  explicit GUISeparator(int orientation = 0);

  void handleKey(KeyEvent, int) override {}
  void render(float elapsed) override;
  // The line's end points from the parent's bounds and the position the
  // panel's layout gave it.
  void computeBounds() override;
  // (0, 0, 0, 1): the size the separator takes in the stacking.
  IntRect& getBounds() override;
  bool loadFromElement(const TiXmlElement* element) override;  // "Separator": ratio

  void setRatio(float r);  // clamped to 0.1..1
  float getRatio() const { return ratio; }
  void setOrientation(int o) { orientation = o == 0 ? 0 : 1; }
  int getOrientation() const { return orientation; }

 private:
  int orientation;
  float ratio;
};

#endif  // KAVRA_GUI_GUI_SEPARATOR_H_
