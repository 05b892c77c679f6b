// GUICheckBox and GUIRadioButton: a labelled square box with a fading mark.
//
// A click toggles a check box and reports it twice (the base report with the
// old state, then one with the new). A click checks an unchecked radio button
// and makes its panel uncheck the panel's other radio buttons; a click on a
// checked one changes nothing. An inactive box keeps its state. The box is
// as high as 1.25 x the label and drawn from the skin's descriptors when the
// root frame has them, untextured otherwise.
#ifndef KAVRA_GUI_GUI_CHECK_BOX_H_
#define KAVRA_GUI_GUI_CHECK_BOX_H_

#include <string>

#include "gui/gui_alpha_element.h"

class GUICheckBox : public GUIAlphaElement {
 public:
  explicit GUICheckBox(const std::string& callbackString = "");

  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
  void render(float elapsed) override;
  IntRect& getBounds() override;
  // "CheckBox" ("RadioButton" for a radio button): checked, the first
  // BGColor child, then the alpha element's attributes.
  bool loadFromElement(const TiXmlElement* element) override;
  virtual void setChecked(bool checked);  // only while active

  bool isChecked() const { return checked; }
  void setBGColor(float r, float g, float b);  // each clamped to 0..1
  void setBGColor(const Float3& c) { setBGColor(c.x, c.y, c.z); }
  const Float3& getBGColor() const { return bgColor; }
  void setMarkAlpha(float alpha);     // clamped to minMarkAlpha..10
  float getMarkAlpha() const { return markAlpha; }
  void setMinMarkAlpha(float alpha);  // clamped to 0..10
  float getMinMarkAlpha() const { return minMarkAlpha; }
  int getBoxSize() const { return boxSize; }
  int getMarkInset() const { return markInset; }

 protected:
  // Runs the base state machine keeping its flags; true when it clicked.
  bool clickedByMouse(MouseEvent& event, int action);

  Float3 bgColor;
  float markRatio;
  float markAlpha;
  float minMarkAlpha;
  bool checked;
  int boxSize;
  int markInset;
  int bgTexType;
  int markTexType;
};

class GUIRadioButton : public GUICheckBox {
 public:
  explicit GUIRadioButton(const std::string& callbackString = "");

  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
};

#endif  // KAVRA_GUI_GUI_CHECK_BOX_H_
