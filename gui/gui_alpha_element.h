// GUIAlphaElement: the base of the widgets with a text label and a colour
// whose alpha fades up to 1 while the pointer is over or presses them and
// back down to a floor otherwise (check boxes, radio buttons, labels,
// buttons, sliders, text boxes).
#ifndef KAVRA_GUI_GUI_ALPHA_ELEMENT_H_
#define KAVRA_GUI_GUI_ALPHA_ELEMENT_H_

#include <string>

#include "gui/gui_rectangle.h"
#include "gui/gui_text.h"

class GUIAlphaElement : public GUIRectangle {
 public:
  explicit GUIAlphaElement(const std::string& callbackString = "");

  // alphaFadeScale, minAlpha, the children Color (r, g, b, a) and Text, then
  // the common attributes.
  bool loadFromElement(const TiXmlElement* element) override;
  void appendLayoutState(std::vector<int32_t>& state) const override;  // with the label's size

  // r, g, b by the colour rule; the current alpha is kept (within 0..1).
  void setColor(float r, float g, float b);
  void setColor(const Float3& c) { setColor(c.x, c.y, c.z); }
  const Float4& getColor() const { return color; }
  void setAlpha(float alpha);            // clamped to minAlpha..1
  float getAlpha() const { return color.w; }
  void setAlphaFadeScale(float scale);   // clamped to 0..1000
  float getAlphaFadeScale() const { return alphaFadeScale; }
  void setMinAlpha(float alpha);         // clamped to 0.2..1; the alpha is not re-clamped
  float getMinAlpha() const { return minAlpha; }
  // Up while hovered or pressed, down otherwise, by elapsed x alphaFadeScale.
  void fadeAlpha(float elapsed);

  void setLabelString(const std::string& s) { label.setString(s); }
  const std::string& getLabelString() const { return label.getString(); }
  GUIText& getText() { return label; }

 protected:
  GUIText label;
  Float4 color;
  float alphaFadeScale;
  float minAlpha;
};

#endif  // KAVRA_GUI_GUI_ALPHA_ELEMENT_H_
