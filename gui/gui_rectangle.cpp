/*
 * Places one widget rectangle relative to its parent's and handles its mouse state, its settings
 * and its loading from XML. Setters store position and dimensions, mostly raising the update flag;
 * while that flag is up and a parent is set, getBounds recomputes windowBounds, asking the parent
 * for its own bounds first and so climbing the tree. Computing leaves the flag raised, so a
 * container lowers it to freeze a rectangle. Listener, skin texture and texture coordinates are
 * likewise sought up the parent chain.
 */
#include "gui/gui_rectangle.h"

#include <math.h>
#include <string.h>

#include "gui/layout_record.h"
#include "gui/logger.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

namespace {

// The negated test also sends NaN to 0.01, since every comparison with NaN is false.
float clampDimension(float v) { return !(v >= 0.01f) ? 0.01f : v > 2048 ? 2048 : v; }

}  // namespace

GUIEvent::GUIEvent(GUIRectangle* source)
    : source(source), callbackString(source != nullptr ? source->getCallbackString() : "Unknown"), consumed(false) {}

GUIRectangle::GUIRectangle(const std::string& cbs)
    : parent(nullptr),
      callbackString(cbs),
      mouseOver(false),
      released(false),
      focused(false),
      pressed(false),
      clicked(false),
      visible(true),
      active(true),
      update(false),
      lastAction(0),
      widgetType(UNDEFINED),
      anchor(CENTER),
      z(1),
      pixelPosition(false),
      pixelWidth(false),
      pixelHeight(false) {
  setDimensions(5, 5);
  setPosition(0.5f, 0.5f);
  // The setters above raised the flag; it stays down until setParent supplies something to compute
  // against.
  update = false;
}

GUIRectangle::~GUIRectangle() {}

Int2 GUIRectangle::getCenter() {
  const IntRect& b = getBounds();
  return Int2((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
}

// Here this only stores the flag; GUIPanel's override runs a layout as well.
void GUIRectangle::markForUpdate(bool u) { update = u; }

// Tests against windowBounds as last computed, edges included. A click needs a press and then a
// release inside: the release sets clicked, which gives focus, and released is true because
// pressed just fell. The listener hears of every event inside the rectangle, not only clicks.
void GUIRectangle::handleMouse(MouseEvent& event, int action, bool keepFlags) {
  GUIEventListener* listener = getListener();
  bool wasPressed = pressed;
  const IntRect& b = windowBounds;
  mouseOver = event.getX() >= b.x1 && event.getX() <= b.x2 && event.getY() >= b.y1 && event.getY() <= b.y2;
  if (!mouseOver) {
    if (action == MOUSE_RELEASED) pressed = false;
    if (action == FOCUS_CLEARED || action == MOUSE_RELEASED) focused = false;
    return;
  }
  if (action == MOUSE_RELEASED && (lastAction == MOUSE_PRESSED || pressed)) {
    clicked = true;
    pressed = false;
  }
  if (clicked) focused = true;
  if (action == MOUSE_PRESSED) pressed = true;
  lastAction = action;
  released = !pressed && wasPressed;
  if (listener != nullptr) {
    GUIEvent report(this);
    listener->handleGUIEvent(report);
  }
  // Cleared only after the listener has run, so it can read both flags; keepFlags leaves them
  // standing for later readers.
  if (!keepFlags) released = clicked = false;
}

void GUIRectangle::handleKey(KeyEvent, int) {}

void GUIRectangle::setParent(GUIRectangle* p) {
  // Compared before the assignment, as in the other setters, because the old value is needed to
  // tell whether a layout input really changes.
  inputsChanging(p != parent);
  parent = p;
  update = p != nullptr;
}

GUITexCoordDescriptor* GUIRectangle::findTexCoords(int type) {
  return parent != nullptr ? parent->findTexCoords(type) : nullptr;
}

GUIEventListener* GUIRectangle::getListener() { return parent != nullptr ? parent->getListener() : nullptr; }

void GUIRectangle::bindSkinTexture() {
  if (parent != nullptr) parent->bindSkinTexture();
}

void GUIRectangle::unbindSkinTexture() {
  if (parent != nullptr) parent->unbindSkinTexture();
}

// Holds only until the next computeBounds that runs, which sets z to the parent's plus one.
void GUIRectangle::setZ(int newZ) { z = newZ < 0 ? 0 : newZ > MAX_Z ? MAX_Z : newZ; }

// With a parent spanning x 100 to 300, position 0.5 gives x = 200 and width 0.25 gives 50, so 200
// to 250; CENTER then shifts both edges by 25, to 175 and 225.
void GUIRectangle::computeBounds() {
  if (parent == nullptr || !update) return;
  const IntRect pb = parent->getBounds();
  z = parent->getZ() + 1;
  double pw = pb.x2 - pb.x1, ph = pb.y2 - pb.y1;
  double px = position.x, py = position.y;
  double x, y;
  // Negative values count back from the far edge, even in pixel mode: -10 gives 290 for a right
  // edge at 300. Values from 0 to 1 are fractions unless pixelPosition is set, and larger ones are
  // pixels.
  if (px < 0) x = pb.x2 + px;
  else if (px <= 1 && !pixelPosition) x = px * pw + pb.x1;
  else x = pb.x1 + px;
  if (py < 0) y = pb.y2 + py;
  else if (py <= 1 && !pixelPosition) y = py * ph + pb.y1;
  else y = pb.y1 + py;
  double w = dimensions.x <= 1 && !pixelWidth ? dimensions.x * pw : dimensions.x;
  double h = dimensions.y <= 1 && !pixelHeight ? dimensions.y * ph : dimensions.y;
  windowBounds.set(floorPixel(x), floorPixel(y), floorPixel(x + w), floorPixel(y + h));
  // Records the edges before rounding and before the anchor shift.
  if (LayoutSpan::watching()) noteMovable(x, y, x + w, y + h);
  int dx = 0, dy = 0;
  switch (anchor) {
    case CENTER: dx = truncPixel(w / 2); dy = truncPixel(h / 2); break;
    case CORNERRU: dx = truncPixel(w); break;
    case CORNERLD: dy = truncPixel(h); break;
    case CORNERRD: dx = truncPixel(w); dy = truncPixel(h); break;
    default: break;
  }
  windowBounds.x1 -= dx;
  windowBounds.x2 -= dx;
  windowBounds.y1 -= dy;
  windowBounds.y2 -= dy;
}

void GUIRectangle::noteMovable(double x1, double y1, double x2, double y2) const {
  LayoutSpan::noteCoordinate(0, x1);
  LayoutSpan::noteCoordinate(1, y1);
  LayoutSpan::noteCoordinate(0, x2);
  LayoutSpan::noteCoordinate(1, y2);
  if (!LayoutSpan::movableValue(position.x) || !LayoutSpan::movableValue(position.y) ||
      !LayoutSpan::movableValue(dimensions.x) || !LayoutSpan::movableValue(dimensions.y))
    LayoutSpan::noteNotMovable();
}

IntRect& GUIRectangle::getBounds() {
  computeBounds();
  return windowBounds;
}

// The word's index is stored as the anchor, so the list must keep the order of the anchor
// constants. An unknown word changes nothing, and the update flag is left alone.
void GUIRectangle::setAnchorPoint(const std::string& word) {
  static const char* const kWords[] = {"CENTER", "CORNERLU", "CORNERRU", "CORNERLD", "CORNERRD"};
  for (int i = 0; i < 5; ++i) {
    if (word != kWords[i]) continue;
    inputsChanging(anchor != i);
    anchor = i;
  }
}

void GUIRectangle::setAnchorPoint(int a) {
  const int stored = a >= CORNERLU && a <= CORNERRD ? a : CENTER;
  inputsChanging(anchor != stored);
  anchor = stored;
  update = true;
}

void GUIRectangle::setPosition(float x, float y) {
  inputsChanging(position != Float2(x, y) || pixelPosition);
  position.set(x, y);
  pixelPosition = false;
  update = true;
}

// Keeps the mode along with the numbers, since 0.5 means half the parent in one and half a pixel
// in the other.
void GUIRectangle::copyPositionTo(GUIRectangle* other) const {
  if (pixelPosition)
    other->setPixelPosition(position.x, position.y);
  else
    other->setPosition(position);
}

void GUIRectangle::setDimensions(float width, float height) {
  const Float2 clamped(clampDimension(width), clampDimension(height));
  inputsChanging(dimensions != clamped || pixelWidth || pixelHeight);
  dimensions = clamped;
  pixelWidth = pixelHeight = false;
  update = true;
}

void GUIRectangle::setPixelPosition(float x, float y) {
  inputsChanging(position != Float2(x, y) || !pixelPosition);
  position.set(x, y);
  pixelPosition = true;
  update = true;
}

// Stored without the clamp of setDimensions; the pixel flags make a width of 1 mean one pixel
// instead of the parent's full width.
void GUIRectangle::setPixelDimensions(float width, float height) {
  inputsChanging(dimensions != Float2(width, height) || !pixelWidth || !pixelHeight);
  dimensions.set(width, height);
  pixelWidth = pixelHeight = true;
  update = true;
}

void GUIRectangle::setPixelHeight(float height) {
  inputsChanging(dimensions.y != height || !pixelHeight);
  dimensions.y = height;
  pixelHeight = true;
  update = true;
}

// Floats are copied bit for bit, so equal states mean identical bits, not merely equal values. The
// flags pack into one integer: update with pixelHeight alone gives 1 + 8 = 9.
void GUIRectangle::appendLayoutState(std::vector<int32_t>& state) const {
  auto bits = [](float f) {
    int32_t i;
    memcpy(&i, &f, sizeof i);
    return i;
  };
  const int32_t flags = update | pixelPosition << 1 | pixelWidth << 2 | pixelHeight << 3;
  const int32_t fields[] = {windowBounds.x1, windowBounds.y1, windowBounds.x2, windowBounds.y2, bits(position.x),
                            bits(position.y),  bits(dimensions.x), bits(dimensions.y), anchor, z, flags};
  state.insert(state.end(), fields, fields + sizeof fields / sizeof fields[0]);
}

// A missing name fails before anything is changed. Position and Dimensions go through the ordinary
// setters, which clear pixel mode and clamp sizes; if an element is repeated, the last one wins.
bool GUIRectangle::loadFromElement(const TiXmlElement* element) {
  if (element == nullptr) return false;
  const char* cbs = readTextAttribute(element, "callbackString");
  if (cbs == nullptr) cbs = readTextAttribute(element, "name");
  if (cbs == nullptr)
    return Logger::writeErrorLog("Need a <name> or <callbackString> attribute, check " + element->ValueStr());
  callbackString = cbs;
  const char* anchorWord = readTextAttribute(element, "anchorPoint");
  if (anchorWord != nullptr) setAnchorPoint(std::string(anchorWord));
  visible = readBoolAttribute(element, "visible", true);
  active = readBoolAttribute(element, "active", true);
  for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (child->ValueStr() == "Position") {
      Float2 p = position;
      setPosition(readTupleAttributes(child, p));
    } else if (child->ValueStr() == "Dimensions") {
      Float2 d = dimensions;
      setDimensions(readTupleAttributes(child, d));
    }
  }
  return true;
}
