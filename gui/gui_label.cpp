/*
 * Sizes a caption widget to its text and prints it at its anchor. The measuring happens inside
 * getBounds, and only while an update is pending; render uses the stored bounds and asks the
 * parent for a new layout when the caption reports a change.
 */
#include "gui/gui_label.h"

#include <algorithm>

#include "gui/logger.h"
#include "gui/xml_attributes.h"

GUILabel::GUILabel(const std::string& text, const std::string& cbs) : GUIAlphaElement(cbs) {
  setDimensions(40, 5);
  setLabelString(text);
  widgetType = LABEL;
  update = false;
}

bool GUILabel::loadFromElement(const TiXmlElement* element) {
  if (!isElementNamed(element, "Label")) return Logger::writeErrorLog("Need a Label node in the xml file");
  return GUIAlphaElement::loadFromElement(element);
}

IntRect& GUILabel::getBounds() {
  if (parent == nullptr || !update) return windowBounds;
  label.computeDimensions();
  // A size above 1, or one flagged as pixels, is compared with the caption directly; otherwise the
  // current bounds supply the size. A caption 60 wide with dimension 40 gives 60.
  const int w = dimensions.x > 1 || pixelWidth ? std::max(label.getWidth(), truncPixel(dimensions.x))
                                               : std::max(label.getWidth(), windowBounds.x2 - windowBounds.x1);
  const int h = dimensions.y > 1 || pixelHeight ? std::max(label.getHeight(), truncPixel(dimensions.y))
                                                : std::max(label.getHeight(), windowBounds.y2 - windowBounds.y1);
  setPixelDimensions(static_cast<float>(w), static_cast<float>(h));
  computeBounds();
  return windowBounds;
}

void GUILabel::render(float) {
  if (parent == nullptr || !visible) return;
  const Int2 center = getCenter();
  if (label.getUpdate()) parent->markForUpdate(true);
  const IntRect& b = windowBounds;
  switch (anchor) {
    case CORNERLU: label.print(b.x1, b.y1); break;
    case CORNERRU: label.print(b.x2, b.y1); break;
    // The caption is measured before printing because its height is subtracted from y.
    case CORNERLD: label.computeDimensions(); label.print(b.x1, b.y1 - label.getHeight()); break;
    case CORNERRD: label.computeDimensions(); label.print(b.x2, b.y1 - label.getHeight()); break;
    default: label.printCentered(center.x, center.y); break;
  }
}
