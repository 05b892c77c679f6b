/*
 * Turns the parent's rectangle and the position a layout gave into a line, then draws it in the
 * panel's border colour. windowBounds has two uses: computeBounds stores the line's end points
 * there, while getBounds overwrites them with the size taken in the stacking. So computeBounds has
 * to run again after the last getBounds before render can draw the line.
 */
#include "gui/gui_separator.h"

#include "gui/draw.h"
#include "gui/gui_clipped_rectangle.h"
#include "gui/layout_record.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"

GUISeparator::GUISeparator(int o) : GUIRectangle(""), orientation(o == 0 ? 0 : 1), ratio(1) {
  widgetType = SEPARATOR;
}

bool GUISeparator::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Separator")) return Logger::writeErrorLog("Need a <Separator> tag");
  setRatio(readFloatAttribute(element, "ratio", ratio));
  return true;
}

// The test is written as !(r > 0.1f) so that NaN also ends at 0.1.
void GUISeparator::setRatio(float r) { ratio = !(r > 0.1f) ? 0.1f : r > 1 ? 1 : r; }

void GUISeparator::computeBounds() {
  if (parent == nullptr) return;
  const IntRect pb = parent->getBounds();
  // The uncovered part is split evenly between the two ends: in a panel from x 100 to 300 with
  // ratio 0.5, m is 50 and the line runs from 150 to 250.
  if (orientation == 0) {
    const double pw = pb.x2 - pb.x1, m = (pw - pw * ratio) / 2;
    const double y = pb.y1 + static_cast<double>(position.y);
    windowBounds.set(floorPixel(pb.x1 + m), floorPixel(y), floorPixel(pb.x2 - m), floorPixel(y));
    if (LayoutSpan::watching()) noteMovable(pb.x1 + m, y, pb.x2 - m, y);
  } else {
    const double ph = pb.y2 - pb.y1, m = (ph - ph * ratio) / 2;
    const double x = pb.x1 + static_cast<double>(position.x);
    windowBounds.set(floorPixel(x), floorPixel(pb.y1 + m), floorPixel(x), floorPixel(pb.y2 - m));
    if (LayoutSpan::watching()) noteMovable(x, pb.y1 + m, x, pb.y2 - m);
  }
}

IntRect& GUISeparator::getBounds() {
  windowBounds.set(0, 0, 0, 1);
  return windowBounds;
}

void GUISeparator::render(float) {
  const GUIClippedRectangle* panel = dynamic_cast<const GUIClippedRectangle*>(parent);
  if (panel == nullptr || !panel->getDrawBackground()) return;
  const Float3& c = panel->getBordersColor();
  const IntRect& b = windowBounds;
  const Int2 line[2] = {{b.x1, b.y1}, orientation == 1 ? Int2(b.x2, b.y2) : Int2(b.x2, b.y1)};
  DrawBackend& draw = drawBackend();
  draw.setColor(c.x, c.y, c.z, 1);
  draw.drawPrimitive(Primitive::Lines, line, nullptr, 2);
  draw.setColor(1, 1, 1, 1);
}
