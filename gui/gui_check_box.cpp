/*
 * Implements a toggling box and its radio variant on one shared drawing and layout path. getBounds
 * sizes the widget from its label and is called from render, so a pending layout is done before
 * drawing. Mouse events pass through clickedByMouse, which leaves the base flags set for the
 * caller to act on and then clear. The state flips at once, while the mark follows over later
 * frames as render moves markAlpha up or down.
 */
#include "gui/gui_check_box.h"

#include <stdlib.h>

#include "gui/color_rule.h"
#include "gui/draw.h"
#include "gui/gui_panel.h"
#include "gui/gui_tex_coord_descriptor.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUICheckBox::GUICheckBox(const std::string& cbs)
    : GUIAlphaElement(cbs),
      bgColor(0.8f, 0.8f, 0.8f),
      markRatio(0.85f),
      markAlpha(1),
      minMarkAlpha(0),
      checked(false),
      boxSize(0),
      markInset(0),
      bgTexType(CHECK_BOX),
      markTexType(CHECK_BOX_MARK) {
  setDimensions(20, 20);
  widgetType = CHECK_BOX;
  update = false;
}

bool GUICheckBox::loadFromElement(const TiXmlElement* element) {
  // The radio button inherits this method, so widgetType, set in its constructor, picks the
  // element name to expect.
  const bool radio = widgetType == RADIO_BUTTON;
  const char* name = radio ? "RadioButton" : "CheckBox";
  if (!isElementNamed(element, name))
    return Logger::writeErrorLog(radio ? "Need a RadioButton node in the xml file"
                                       : "Need a CheckBox node in the xml file");
  // This runs before the base class reads the element, so the active flag as it stood before that
  // call decides whether the value is taken.
  setChecked(readBoolAttribute(element, "checked", false));
  const TiXmlElement* bg = findChildElement(element, "BGColor");
  if (bg != nullptr) {
    Float3 c = bgColor;
    setBGColor(readTupleAttributes(bg, c));
  }
  return GUIAlphaElement::loadFromElement(element);
}

void GUICheckBox::setChecked(bool c) {
  if (active) checked = c;
}

void GUICheckBox::setBGColor(float r, float g, float b) {
  bgColor.set(unitComponent(r), unitComponent(g), unitComponent(b));
}

void GUICheckBox::setMarkAlpha(float alpha) {
  // The negated comparison also sends NaN to the minimum. A long-checked box climbs to 10, so
  // after unchecking it must lose 9 before its alpha drops below 1.
  markAlpha = !(alpha > minMarkAlpha) ? minMarkAlpha : alpha > 10 ? 10 : alpha;
}

void GUICheckBox::setMinMarkAlpha(float alpha) { minMarkAlpha = !(alpha > 0) ? 0 : alpha > 10 ? 10 : alpha; }

IntRect& GUICheckBox::getBounds() {
  if (parent != nullptr && update) {
    label.computeDimensions();
    const int tw = abs(label.getWidth()), th = abs(label.getHeight());
    // A label 16 high gives a box of 20. If dimensions.y is then 20, a ratio of 0.85 gives an
    // inset of 20 - 17 = 3, and since the inset applies on both sides the mark is 14 wide; the
    // radio ratio 0.75 gives an inset of 5 and a mark of 10.
    boxSize = static_cast<int>(th * 1.25f);
    setPixelDimensions(static_cast<float>(tw + boxSize), static_cast<float>(boxSize));
    markInset = boxSize - static_cast<int>(dimensions.y * markRatio);
    computeBounds();
  }
  return windowBounds;
}

void GUICheckBox::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  fadeAlpha(elapsed);
  const IntRect& b = getBounds();
  GUITexCoordDescriptor* bgDesc = findTexCoords(bgTexType);
  GUITexCoordDescriptor* markDesc = findTexCoords(markTexType);
  const int midY = (b.y1 + b.y2) / 2;
  DrawBackend& draw = drawBackend();
  // A strip over the square (x1 + inset, y1 + inset)-(x1 + boxSize - inset,
  // y2 - inset), textured from `desc` with the skin bound when there is one.
  auto square = [&](int inset, GUITexCoordDescriptor* desc) {
    // Strip order is top left, bottom left, top right, bottom right; the texture coordinates below
    // follow it, with t.y on the top edge and t.w on the bottom.
    const Int2 v[4] = {{b.x1 + inset, b.y1 + inset},
                       {b.x1 + inset, b.y2 - inset},
                       {b.x1 + boxSize - inset, b.y1 + inset},
                       {b.x1 + boxSize - inset, b.y2 - inset}};
    if (desc == nullptr) {
      draw.drawPrimitive(Primitive::TriangleStrip, v, nullptr, 4);
      return;
    }
    const Float4& t = desc->getTexCoords();
    const Float2 tex[4] = {{t.x, t.y}, {t.x, t.w}, {t.z, t.y}, {t.z, t.w}};
    bindSkinTexture();
    draw.drawPrimitive(Primitive::TriangleStrip, v, tex, 4);
    unbindSkinTexture();
  };
  draw.setBlending(true);
  draw.setColor(color.x, color.y, color.z, color.w);
  square(0, bgDesc);
  const float step = elapsed * alphaFadeScale * 10;
  setMarkAlpha(checked ? markAlpha + step : markAlpha - step);
  // A mark that has faded down to its minimum is not drawn, even when that minimum is above 0.
  if (markAlpha != minMarkAlpha) {
    draw.setColor(1, 1, 1, markAlpha);
    square(markInset, markDesc);
  }
  draw.setBlending(false);
  label.printCenteredY(b.x1 + boxSize + 2, midY);
}

bool GUICheckBox::clickedByMouse(MouseEvent& event, int action) {
  GUIRectangle::handleMouse(event, action, true);
  return clicked;
}

void GUICheckBox::handleMouse(MouseEvent& event, int action, bool) {
  if (clickedByMouse(event, action)) {
    // Toggled before the report, so the listener reads the new state from isChecked.
    setChecked(!checked);
    GUIEventListener* listener = getListener();
    if (listener != nullptr) {
      GUIEvent report(this);
      listener->handleGUIEvent(report);
    }
  }
  // Cleared last: clicked is still set while the listener runs, and would otherwise carry over
  // into the next event.
  released = clicked = false;
}

GUIRadioButton::GUIRadioButton(const std::string& cbs) : GUICheckBox(cbs) {
  widgetType = RADIO_BUTTON;
  bgTexType = RADIO_BUTTON;
  markTexType = CHECK_RB_MARK;
  markRatio = 0.75f;
}

void GUIRadioButton::handleMouse(MouseEvent& event, int action, bool) {
  // clickedByMouse stands first so that the base state machine also runs for a button that is
  // already checked.
  if (clickedByMouse(event, action) && !checked) {
    setChecked(true);
    GUIPanel* panel = dynamic_cast<GUIPanel*>(parent);
    if (panel != nullptr) panel->radioChecked(this);
  }
  released = clicked = false;
}
