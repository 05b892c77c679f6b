// GUIButton: a push button with a cut-corner background that brightens while
// hovered and, with `bounce`, is drawn two pixels right and down while
// pressed. It widens (and heightens) to fit its caption and clip size.
#ifndef KAVRA_GUI_GUI_BUTTON_H_
#define KAVRA_GUI_GUI_BUTTON_H_

#include <string>

#include "gui/gui_alpha_element.h"
#include "gui/gui_clipped_rectangle.h"

class GUIButton : public GUIAlphaElement, public GUIClippedRectangle {
 public:
  explicit GUIButton(const std::string& callbackString = "");

  void render(float elapsed) override;
  void computeBounds() override;
  // A "Button" element: bounce (true unless another word), the alpha
  // element's attributes, then the clip settings.
  bool loadFromElement(const TiXmlElement* element) override;

  void setBounce(bool b) { bounce = b; }
  bool getBounce() const { return bounce; }

 private:
  bool bounce;
};

#endif  // KAVRA_GUI_GUI_BUTTON_H_
