/*
 * Loads, clamps and fades the colour shared by labelled widgets. The setters keep values in range,
 * and fadeAlpha moves the alpha through setAlpha, so a fade stops at minAlpha or 1.
 */
#include "gui/gui_alpha_element.h"

#include "gui/color_rule.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUIAlphaElement::GUIAlphaElement(const std::string& cbs)
    : GUIRectangle(cbs), label(""), alphaFadeScale(1), minAlpha(0.6f) {
  setColor(225, 225, 225);
  setAlpha(minAlpha);
}

bool GUIAlphaElement::loadFromElement(const TiXmlElement* element) {
  if (element == nullptr) return false;
  setAlphaFadeScale(readFloatAttribute(element, "alphaFadeScale", alphaFadeScale));
  setMinAlpha(readFloatAttribute(element, "minAlpha", minAlpha));
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (child->ValueStr() == "Color")
      readTupleAttributes(child, color);
    else if (child->ValueStr() == "Text")
      label.loadFromElement(child);
  }
  // The tuple was read straight into color, so it is passed through the colour rule here. The
  // alpha is limited to 0..1 only; the minAlpha floor applies from the next setAlpha.
  setColor(color.x, color.y, color.z);
  return GUIRectangle::loadFromElement(element);
}

void GUIAlphaElement::appendLayoutState(std::vector<int32_t>& state) const {
  GUIRectangle::appendLayoutState(state);
  state.push_back(label.getWidth());
  state.push_back(label.getHeight());
  state.push_back(label.getUpdate());
}

void GUIAlphaElement::setColor(float r, float g, float b) {
  color.set(colorComponent(r), colorComponent(g), colorComponent(b), unitComponent(color.w));
}

void GUIAlphaElement::setAlpha(float alpha) {
  // Written as !(a > b) so that a NaN also ends up at the floor.
  color.w = !(alpha > minAlpha) ? minAlpha : alpha > 1 ? 1 : alpha;
}

void GUIAlphaElement::setAlphaFadeScale(float scale) {
  alphaFadeScale = !(scale > 0) ? 0 : scale > 1000 ? 1000 : scale;
}

void GUIAlphaElement::setMinAlpha(float alpha) {
  minAlpha = !(alpha > 0.2f) ? 0.2f : alpha > 1 ? 1 : alpha;
}

void GUIAlphaElement::fadeAlpha(float elapsed) {
  // At scale 1, a hovered widget at 0.6 reaches 0.7 after an elapsed 0.1.
  const float step = elapsed * alphaFadeScale;
  setAlpha(mouseOver || pressed ? color.w + step : color.w - step);
}
