/*
 * Sizes and draws a push button, joining the colour fade of GUIAlphaElement to the cut-corner
 * outline of GUIClippedRectangle. computeBounds grows windowBounds around the caption and passes
 * them to computeClippedBounds, whose stored points render then draws, so a new size shows once
 * computeBounds has run with update set.
 */
#include "gui/gui_button.h"

#include "gui/draw.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

GUIButton::GUIButton(const std::string& cbs) : GUIAlphaElement(cbs), GUIClippedRectangle(5), bounce(true) {
  setBordersColor(0, 0, 0);
  setDimensions(40, 22);
  setPosition(0.5f, 0.5f);
  setColor(100, 150, 190);
  widgetType = BUTTON;
  drawBackground = true;
  drawBounds = true;
  update = false;
}

bool GUIButton::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Button")) return Logger::writeErrorLog("Need a Button node in the xml file");
  bounce = readBoolAttribute(element, "bounce", true);
  return GUIAlphaElement::loadFromElement(element) && loadClipSettings(element);
}

void GUIButton::computeBounds() {
  if (parent == nullptr || !update) return;
  GUIRectangle::computeBounds();
  label.computeDimensions();
  IntRect& b = windowBounds;
  const int w = b.x2 - b.x1, h = b.y2 - b.y1, c = clipSize;
  const int tw = label.getWidth(), th = label.getHeight();
  // With w 40, tw 50 and a clip of 5, d is 5 + 5 + 2 = 12: a centred button gains 12 on both sides
  // and ends 64 wide, while a left-anchored one keeps x1 and moves x2 by 24.
  if (w <= tw + 2 * c) {
    const int d = (tw - w) / 2 + c + 2;
    if (anchor == CENTER) {
      b.x1 -= d;
      b.x2 += d;
    } else if (anchor == CORNERLU || anchor == CORNERLD) {
      b.x2 += 2 * d;
    }
  }
  if (h + 2 * c < th) {
    const int d = (th - h) / 2 + c + 2;
    b.y1 -= d;
    b.y2 += d;
  }
  computeClippedBounds(b);
}

void GUIButton::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  fadeAlpha(elapsed);
  // Copied after the fade on each drawn frame, so this replaces a fill colour read by
  // loadClipSettings.
  bgColor = color;
  const float o = bounce && (pressed || clicked) ? 2.0f : 0.0f;
  const IntRect& b = windowBounds;
  DrawBackend& draw = drawBackend();
  draw.pushMatrix();
  draw.translate(o, o);
  renderClippedBounds();
  label.printCentered((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
  draw.popMatrix();
}
