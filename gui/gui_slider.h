// GUISlider: a horizontal or vertical track with a disc the user drags. Its
// value, progress, runs from 0 (left or bottom) to 1, and every drag step is
// reported to the listener (twice: once as any mouse event, once after the
// value followed the pointer).
//
// The slider reports wider bounds than its own rectangle (realBounds: room
// for the half disc at each end and, horizontally, for a caption under it
// that is wider than the track), and draws and hit-tests its rectangle
// shifted by textOffset into that room.
#ifndef KAVRA_GUI_GUI_SLIDER_H_
#define KAVRA_GUI_GUI_SLIDER_H_

#include <string>

#include "gui/gui_alpha_element.h"

class GUISlider : public GUIAlphaElement {
 public:
  enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

  explicit GUISlider(const std::string& callbackString = "", int orientation = HORIZONTAL);

  void handleMouse(MouseEvent& event, int action, bool keepFlags) override;
  void render(float elapsed) override;
  IntRect& getBounds() override;
  // A "Slider" element: orientation ("VERTICAL" or not), discWidth,
  // discHeight, progress, then the alpha element's attributes (after the
  // dimensions are reset to the orientation's defaults).
  bool loadFromElement(const TiXmlElement* element) override;

  // Each clamped to 5..500; the slider's cross size follows the disc.
  void setDiscDimensions(int width, int height);
  const Int2& getDiscDimensions() const { return discDimensions; }
  void setProgress(float p);  // clamped to 0..1; ignored while dragged
  float getProgress() const { return progress; }
  int getOrientation() const { return orientation; }
  int getTextOffset() const { return textOffset; }
  const IntRect& getRealBounds() const { return realBounds; }

 private:
  void setDefaultDimensions();
  // Moves the rectangle by textOffset along the slider (-1 moves it back).
  void shiftBounds(int sign);

  IntRect realBounds;
  Int2 discDimensions;
  float progress;
  int orientation;
  int textOffset;
};

#endif  // KAVRA_GUI_GUI_SLIDER_H_
