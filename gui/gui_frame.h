// GUIFrame: the root of a widget tree, the toolkit's one entry for a program.
//
// Use from the program (one frame per window, GL context current):
//
//   GUIFrame* frame = new GUIFrame();
//   frame->loadFromFile("JozzGUILayout.xml");  // through the media paths
//   frame->setListener(&handler);             // receives every widget event
//   frame->setDimensions(width, height);      // on every resize, then
//   frame->markForUpdate(true);               //   schedule the layout passes
//   frame->handleMouse(mouseEvent, action, false);  // GUI pixels, y down
//   frame->handleKey(KeyEvent(key), KEY_TYPED);
//   frame->render(secondsOfLastGuiFrame);     // with a y-down pixel projection
//   delete frame;
//
// Drawing and texture uploads go through process-wide interfaces (draw.h,
// gpu_textures.h): with the GL layer, call initGlToolkit()
// (gl/gl_draw_backend.h) once after the context exists and before loading.
//
// The frame's rectangle is (0, 0, width, height) of the GUI area. It answers
// the questions widgets send up the tree (listener, skin texture, skin
// descriptors), reads the layout's root-only elements ("Font": the first that
// loads is the default font; "Texture": the skin, whose size then measures the
// descriptors after it; "TexCoordsDesc": one rectangle per widget type, a
// later one replacing an earlier one), and turns one markForUpdate(true) into
// countPanels() + 1 layout passes over the tree, run at the next render (or
// settle) until one changes nothing. Every mouse event inside reaches the
// listener with the frame itself as source too ("GUI MAIN PANEL" when the
// layout names it so). Pass a fresh MouseEvent each time: an open combo list
// moves the event it handled out of every widget's reach.
#ifndef KAVRA_GUI_GUI_FRAME_H_
#define KAVRA_GUI_GUI_FRAME_H_

#include <vector>

#include "gui/gui_panel.h"
#include "gui/gui_tex_coord_descriptor.h"
#include "gui/texture.h"

class GUIFrame : public GUIPanel {
 public:
  GUIFrame();

  void markForUpdate(bool update) override;
  void render(float elapsed) override;
  GUITexCoordDescriptor* findTexCoords(int type) override;
  GUIEventListener* getListener() override { return listener; }
  void bindSkinTexture() override;
  void unbindSkinTexture() override;
  IntRect& getBounds() override;
  bool loadFromElement(const TiXmlElement* element) override;
  void clearChildren() override;

  void setListener(GUIEventListener* l) { listener = l; }
  void putTexCoords(const GUITexCoordDescriptor& descriptor);
  // Runs the pending layout passes: the part of render that needs no drawing.
  // A pass that leaves the tree's layout state as it found it ends the
  // burst: the passes after it would change nothing.
  void settle();
  // Off: every scheduled pass runs (for comparing results).
  void setStopWhenSettled(bool stop) { stopWhenSettled = stop; }
  int getPassesRun() const { return passesRun; }  // by the last settle that had any
  int getUpdateCount() const { return updateCount; }
  Texture& getSkinTexture() { return skinTexture; }

 private:
  GUIEventListener* listener;
  std::vector<GUITexCoordDescriptor> texCoords;
  Texture skinTexture;
  int updateCount;
  bool stopWhenSettled;
  int passesRun;
  std::vector<int32_t> stateBefore, stateAfter;
};

#endif  // KAVRA_GUI_GUI_FRAME_H_
