// GUIRectangle: the base of every widget.
//
// Holds the widget's place in the tree (its parent, not owned), its callback
// string, the layout inputs (position, dimensions, anchor point), the window
// rectangle computed from them, a depth and the mouse state, and runs the
// mouse state machine every widget inherits. Window coordinates are GUI
// pixels, x right and y down from the GUI area's top-left corner.
//
// Position and dimension values: a position from 0 to 1 is a fraction of the
// parent (1 is its far edge), above 1 pixels from its near edge, below 0
// pixels back from its far edge; a dimension up to 1 is a fraction of the
// parent's size, above 1 pixels. The edges are rounded down to pixels.
// Layouts place children in pixels whatever the value (setPixelPosition,
// setPixelDimensions), so a computed offset of half a pixel is never read as
// half the parent.
//
// The listener, the skin and the skin's descriptors are asked for up the tree
// until the root frame answers. Not copyable; one thread.
#ifndef KAVRA_GUI_GUI_RECTANGLE_H_
#define KAVRA_GUI_GUI_RECTANGLE_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "gui/gui_events.h"
#include "gui/layout_record.h"
#include "gui/tuples.h"

class GUITexCoordDescriptor;
class TiXmlElement;

// Far outside any window, and small enough that sums of a few never overflow.
constexpr int kPixelLimit = 1 << 28;

// Converts a computed pixel value (a size or a distance) to an int toward
// zero, saturating far outside any window (and giving 0 for NaN) instead of
// overflowing.
inline int truncPixel(double v) {
  if (!(v == v)) return 0;
  if (v > kPixelLimit) return kPixelLimit;
  if (v < -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(v);
}

// Converts a computed window coordinate to the pixel it falls in (rounding
// down), saturating like truncPixel. Rounding down keeps a rectangle's size
// wherever it stands: toward zero, one straddling the GUI area's left or top
// edge would lose a pixel, and its layout would depend on where its parent
// happened to stand while it was laid out.
inline int floorPixel(double v) {
  if (v >= 0) return v > kPixelLimit ? kPixelLimit : static_cast<int>(v);
  if (!(v == v)) return 0;
  if (v < -kPixelLimit) return -kPixelLimit;
  const int t = static_cast<int>(v);
  return t > v ? t - 1 : t;
}

class GUIRectangle {
 public:
  static constexpr int MAX_Z = 65553;

  explicit GUIRectangle(const std::string& callbackString = "");
  virtual ~GUIRectangle();
  GUIRectangle(const GUIRectangle&) = delete;
  GUIRectangle& operator=(const GUIRectangle&) = delete;

  virtual Int2 getCenter();
  virtual void markForUpdate(bool update);
  // The mouse state machine; reports every event inside to the listener.
  virtual void handleMouse(MouseEvent& event, int action, bool keepFlags);
  virtual void handleKey(KeyEvent event, int action);
  // `elapsed`: seconds of the previous GUI frame.
  virtual void render(float elapsed) = 0;
  // Raises `update` for a non-null parent, lowers it for null.
  virtual void setParent(GUIRectangle* parent);
  virtual GUIRectangle* getParent() const { return parent; }
  virtual GUITexCoordDescriptor* findTexCoords(int type);
  virtual GUIEventListener* getListener();
  virtual void bindSkinTexture();
  virtual void unbindSkinTexture();
  virtual void setZ(int z);  // clamped to 0..MAX_Z
  virtual int getZ() const { return z; }
  // Recomputes windowBounds from the parent when `update` is raised.
  virtual void computeBounds();
  virtual IntRect& getBounds();
  // The common attributes: callbackString (or name), anchorPoint, visible,
  // active, Position and Dimensions. Subclasses read their own first, then
  // call this.
  virtual bool loadFromElement(const TiXmlElement* element);
  // Appends the state a layout pass reads and writes (rectangle, position,
  // dimensions, anchor, flags, depth), of this widget and everything it
  // contains: two passes that leave it equal have settled the tree.
  virtual void appendLayoutState(std::vector<int32_t>& state) const;

  void setCallbackString(const std::string& s) { callbackString = s; }
  const std::string& getCallbackString() const { return callbackString; }

  // Words CENTER, CORNERLU, CORNERRU, CORNERLD, CORNERRD; others are ignored.
  // Does not raise `update`.
  void setAnchorPoint(const std::string& word);
  // 1..4 as given, anything else CENTER; raises `update`.
  void setAnchorPoint(int anchor);
  int getAnchorPoint() const { return anchor; }

  void setPosition(float x, float y);
  void setPosition(const Float2& p) { setPosition(p.x, p.y); }
  const Float2& getPosition() const { return position; }
  // Each clamped to 0.01..2048.
  void setDimensions(float width, float height);
  void setDimensions(const Float2& d) { setDimensions(d.x, d.y); }
  const Float2& getDimensions() const { return dimensions; }

  // For layouts: a position or dimensions in pixels, whatever the values.
  void setPixelPosition(float x, float y);
  void setPixelDimensions(float width, float height);
  // Only the height in pixels; the width keeps its reading.
  void setPixelHeight(float height);

  void setVisible(bool v) { visible = v; }
  bool isVisible() const { return visible; }
  void setActive(bool a) { active = a; }
  bool isActive() const { return active; }

  bool isMouseOver() const { return mouseOver; }
  bool isReleased() const { return released; }
  bool isFocused() const { return focused; }
  bool isPressed() const { return pressed; }
  bool isClicked() const { return clicked; }

  int getWidgetType() const { return widgetType; }
  bool getUpdate() const { return update; }
  // Of windowBounds as last computed.
  int getWidth() const { return windowBounds.x2 - windowBounds.x1; }
  int getHeight() const { return windowBounds.y2 - windowBounds.y1; }

 protected:
  // Gives `other` this widget's position, read the same way (pixels when a
  // layout placed this widget), for composites that place an inner panel.
  void copyPositionTo(GUIRectangle* other) const;
  // Tells the layout records (layout_record.h) about the coordinates a
  // rectangle was computed from, and whether this widget's inputs could be
  // moved exactly; and that a layout input is about to change.
  void noteMovable(double x1, double y1, double x2, double y2) const;
  static void inputsChanging(bool changing) {
    if (changing) LayoutSpan::noteInputChange();
  }

  GUIRectangle* parent;
  std::string callbackString;
  IntRect windowBounds;
  Float2 position;
  Float2 dimensions;
  bool mouseOver, released, focused, pressed, clicked;
  bool visible, active;
  bool update;
  int lastAction;
  int widgetType;
  int anchor;
  int z;
  bool pixelPosition;    // position set by a layout: pixels from the near edges
  bool pixelWidth;   // dimensions set by a layout or a size rule: pixels
  bool pixelHeight;
};

#endif  // KAVRA_GUI_GUI_RECTANGLE_H_
