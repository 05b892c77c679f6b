// GUILabel: a caption placed by its anchor point; never smaller than its
// caption, and once laid out sized in pixels. Draws no background and does
// not fade.
#ifndef KAVRA_GUI_GUI_LABEL_H_
#define KAVRA_GUI_GUI_LABEL_H_

#include <string>

#include "gui/gui_alpha_element.h"

class GUILabel : public GUIAlphaElement {
 public:
  GUILabel(const std::string& text = "", const std::string& callbackString = "");

  void render(float elapsed) override;
  IntRect& getBounds() override;
  bool loadFromElement(const TiXmlElement* element) override;  // a "Label" element
};

#endif  // KAVRA_GUI_GUI_LABEL_H_
