/*
 * Maps a dragged pointer to a progress value and draws the track, the disc and a caption.
 * getBounds derives realBounds and textOffset from the plain rectangle, the disc and the label.
 * handleMouse and render then apply the same textOffset, the first by moving windowBounds for the
 * length of the call, the second by a matrix translation. windowBounds itself stays unshifted
 * between calls.
 */
#include "gui/gui_slider.h"

#include "gui/color_rule.h"
#include "gui/draw.h"
#include "gui/gui_tex_coord_descriptor.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

namespace {

int clampDisc(int v) { return v < 5 ? 5 : v > 500 ? 500 : v; }

}  // namespace

GUISlider::GUISlider(const std::string& cbs, int o)
    : GUIAlphaElement(cbs), discDimensions(18, 18), progress(0), orientation(o == VERTICAL ? VERTICAL : HORIZONTAL),
      textOffset(0) {
  widgetType = SLIDER;
  setDefaultDimensions();
  update = false;
}

void GUISlider::setDefaultDimensions() {
  if (orientation == VERTICAL)
    setDimensions(18, 85);
  else
    setDimensions(100, 18);
}

void GUISlider::setDiscDimensions(int width, int height) {
  discDimensions.set(clampDisc(width), clampDisc(height));
  // Only the size across the track follows the disc; the length is kept. The orientation must be
  // set before this runs.
  if (orientation == VERTICAL)
    setDimensions(static_cast<float>(discDimensions.x), dimensions.y);
  else
    setDimensions(dimensions.x, static_cast<float>(discDimensions.y));
}

void GUISlider::setProgress(float p) {
  // While the user holds the disc the pointer decides the value, so a program updating it cannot
  // pull the disc away.
  if (!pressed) progress = unitComponent(p);
}

bool GUISlider::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Slider")) return Logger::writeErrorLog("Need a Slider node in the xml file");
  const char* word = readTextAttribute(element, "orientation");
  orientation = word != nullptr && std::string(word) == "VERTICAL" ? VERTICAL : HORIZONTAL;
  setDiscDimensions(readIntAttribute(element, "discWidth", discDimensions.x),
                    readIntAttribute(element, "discHeight", discDimensions.y));
  setProgress(readFloatAttribute(element, "progress", progress));
  // Must follow the orientation, which picks the defaults, and precede the base load, whose
  // Dimensions would otherwise be overwritten. It also replaces the cross size that
  // setDiscDimensions just set.
  setDefaultDimensions();
  return GUIAlphaElement::loadFromElement(element);
}

IntRect& GUISlider::getBounds() {
  if (parent == nullptr || !update) return realBounds;
  computeBounds();
  // The label must be measured before its width and height are used below.
  label.computeDimensions();
  realBounds = windowBounds;
  if (orientation == VERTICAL) {
    const int h = discDimensions.y / 2;
    textOffset = h;
    realBounds.y1 -= h;
    realBounds.y2 += h;
  } else {
    realBounds.x1 -= discDimensions.x / 2;
    realBounds.x2 += discDimensions.x / 2;
    // With a track of 100, a disc 18 wide and a label 140 wide, the disc adds 9 at each end and
    // the label 20 more. realBounds is then 158 wide and textOffset 29, so a track shifted by 29
    // sits centred in a slot of that width starting at windowBounds.x1.
    const int e = label.getWidth() - (windowBounds.x2 - windowBounds.x1);
    if (e > 0) {
      realBounds.x1 -= e / 2;
      realBounds.x2 += e / 2;
    }
    realBounds.y2 += static_cast<int>(label.getHeight() / 1.25f);
    const int offset = windowBounds.x1 - realBounds.x1;
    textOffset = offset < 0 ? 0 : offset > 500 ? 500 : offset;
  }
  return realBounds;
}

// Calls come in pairs, 1 and then -1; windowBounds and textOffset must not change in between, or
// the rectangle does not return to its place.
void GUISlider::shiftBounds(int sign) {
  if (orientation == VERTICAL) {
    windowBounds.y1 += sign * textOffset;
    windowBounds.y2 += sign * textOffset;
  } else {
    windowBounds.x1 += sign * textOffset;
    windowBounds.x2 += sign * textOffset;
  }
}

void GUISlider::handleMouse(MouseEvent& event, int action, bool keepFlags) {
  GUIEventListener* listener = getListener();
  const bool wasPressed = pressed;
  shiftBounds(1);
  GUIRectangle::handleMouse(event, action, keepFlags);
  // Set again because the base call lowers it without keepFlags, and does not set it at all for a
  // release outside.
  released = !pressed && wasPressed;
  if (pressed || released) {
    const IntRect& b = windowBounds;
    // A slider without extent has no place to map the pointer to.
    if (orientation == VERTICAL && b.y2 > b.y1)
      progress = unitComponent(1 - static_cast<float>(event.getY() - b.y1) / (b.y2 - b.y1));
    else if (orientation == HORIZONTAL && b.x2 > b.x1)
      progress = unitComponent(static_cast<float>(event.getX() - b.x1) / (b.x2 - b.x1));
    // The base call reported the old progress, and only with the pointer inside; this report
    // carries the new value and also reaches the listener during a drag outside.
    if (listener != nullptr) {
      GUIEvent report(this);
      listener->handleGUIEvent(report);
    }
  }
  shiftBounds(-1);
}

void GUISlider::render(float elapsed) {
  if (parent == nullptr || !visible) return;
  fadeAlpha(elapsed);
  GUITexCoordDescriptor* disc = findTexCoords(SLIDER);
  const IntRect& b = windowBounds;
  const int cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  DrawBackend& draw = drawBackend();
  Int2 track[4], quad[4];
  if (orientation == VERTICAL) {
    // Measured up from the bottom edge, then back by half a disc to centre it on the value.
    const int dy1 = b.y2 - static_cast<int>((b.y2 - b.y1) * progress) - discDimensions.y / 2;
    const int dy2 = dy1 + discDimensions.y;
    track[0].set(cx - 1, b.y1), track[1].set(cx - 1, b.y2), track[2].set(cx + 1, b.y1), track[3].set(cx + 1, b.y2);
    quad[0].set(b.x1, dy1), quad[1].set(b.x1, dy2), quad[2].set(b.x2, dy1), quad[3].set(b.x2, dy2);
  } else {
    // For a track from 0 to 100, progress 0.5 and a disc 18 wide, the disc runs from 41 to 59.
    const int dx1 = b.x1 + static_cast<int>((b.x2 - b.x1) * progress) - discDimensions.x / 2;
    const int dx2 = dx1 + discDimensions.x;
    track[0].set(b.x1, cy - 1), track[1].set(b.x1, cy + 1), track[2].set(b.x2, cy - 1), track[3].set(b.x2, cy + 1);
    quad[0].set(dx1, b.y1), quad[1].set(dx1, b.y2), quad[2].set(dx2, b.y1), quad[3].set(dx2, b.y2);
  }
  draw.pushMatrix();
  if (orientation == VERTICAL)
    draw.translate(0, static_cast<float>(textOffset));
  else
    draw.translate(static_cast<float>(textOffset), 0);
  draw.setBlending(true);
  draw.setColor(color.x, color.y, color.z, color.w);
  draw.drawPrimitive(Primitive::TriangleStrip, track, nullptr, 4);
  if (disc != nullptr) {
    const Float4& t = disc->getTexCoords();
    // Same corner order as quad: left top, left bottom, right top, right bottom. Changing one
    // without the other distorts the image.
    const Float2 tex[4] = {{t.x, t.y}, {t.x, t.w}, {t.z, t.y}, {t.z, t.w}};
    bindSkinTexture();
    draw.drawPrimitive(Primitive::TriangleStrip, quad, tex, 4);
    unbindSkinTexture();
  } else {
    draw.drawPrimitive(Primitive::TriangleStrip, quad, nullptr, 4);
  }
  draw.setBlending(false);
  draw.popMatrix();
  // The translation has been popped by now, so the offset is added by hand.
  if (orientation == HORIZONTAL) label.printCenteredX(cx + textOffset, b.y2);
}
