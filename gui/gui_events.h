// The records that cross the widget toolkit's boundary: widget type codes,
// anchor points and input actions, the mouse and key events the program
// feeds in, and the GUIEvent a widget reports to the one GUIEventListener.
#ifndef KAVRA_GUI_GUI_EVENTS_H_
#define KAVRA_GUI_GUI_EVENTS_H_

#include <string>

class GUIRectangle;

// Type code of every widget. Codes 1 to 11 are also the words of the skin's
// texture-coordinate descriptors, so 4, 6, 8 and 9 name skin parts.
enum WidgetType {
  SLIDER = 1,
  BUTTON = 2,
  CHECK_BOX = 3,
  CHECK_BOX_MARK = 4,
  RADIO_BUTTON = 5,
  CHECK_RB_MARK = 6,
  LABEL = 7,
  TEXT_AREA = 8,
  MATERIAL_SURFACE = 9,
  PANEL = 10,
  SEPARATOR = 11,
  TEXT_BOX = 12,
  COMBO_BOX = 13,
  TABBED_PANEL = 14,
  UNDEFINED = 15
};

// The point of a widget that its position designates.
enum AnchorPoint { CENTER = 0, CORNERLU = 1, CORNERRU = 2, CORNERLD = 3, CORNERRD = 4 };

// Passed with every input event; a widget keeps the last one it saw.
enum InputAction {
  MOUSE_PRESSED = 0,
  KEY_TYPED = 1,
  FOCUS_CLEARED = 2,  // handled like a release outside the widget
  MOUSE_DRAGGED = 3,
  MOUSE_RELEASED = 4,
  MOUSE_MOVED = 5
};

// A widget's report: its source (not owned) and a copy of its callback string.
class GUIEvent {
 public:
  explicit GUIEvent(GUIRectangle* source = nullptr);

  GUIRectangle* getEventSource() const { return source; }
  const std::string& getCallbackString() const { return callbackString; }
  void setConsumed(bool c) { consumed = c; }
  bool isConsumed() const { return consumed; }

 private:
  GUIRectangle* source;
  std::string callbackString;  // "Unknown" without a source
  bool consumed;
};

// The application's side: receives every widget report.
class GUIEventListener {
 public:
  virtual ~GUIEventListener() {}
  virtual void handleGUIEvent(GUIEvent& event) = 0;
};

// A mouse event in GUI pixels (x right, y down); yInverse is y measured from
// the bottom. The toolkit reads only x and y.
class MouseEvent {
 public:
  // A coordinate no widget's rectangle contains (rectangles are kept within
  // +-2^28 pixels).
  static constexpr int NOWHERE = -(1 << 30);

  MouseEvent() : extra(0), button(0), x(0), y(0), yInverse(0) {}
  MouseEvent(int button, int x, int y, int yInverse, int extra)
      : extra(extra), button(button), x(x), y(y), yInverse(yInverse) {}

  int getExtra() const { return extra; }
  int getButton() const { return button; }
  int getX() const { return x; }
  int getY() const { return y; }
  int getYInverse() const { return yInverse; }

 private:
  int extra;
  int button;
  int x;
  int y;
  int yInverse;
};

// A typed character.
class KeyEvent {
 public:
  explicit KeyEvent(int key = 0) : key(key) {}

  int getKey() const { return key; }
  char getKeyChar() const { return static_cast<char>(key); }
  bool isDisplayable() const { return key >= 32 && key <= 126; }

 private:
  int key;
};

#endif  // KAVRA_GUI_GUI_EVENTS_H_
