// GlDrawBackend: the widgets' DrawBackend over OpenGL 1.1 (client vertex
// arrays, the model-view matrix, display lists) and Texture::activate.
//
// The widgets draw in GUI pixels with y growing downward, so the caller sets
// a projection such as glOrtho(0, width, height, 0, -1, 1) before rendering
// the frame. Needs a current GL context.
#ifndef KAVRA_GUI_GL_GL_DRAW_BACKEND_H_
#define KAVRA_GUI_GL_GL_DRAW_BACKEND_H_

#include "gui/draw.h"

class GlDrawBackend : public DrawBackend {
 public:
  static GlDrawBackend& instance();

  void setColor(float r, float g, float b, float a) override;
  void setBlending(bool on) override;
  void drawPrimitive(Primitive type, const Int2* vertices, const Float2* texCoords, int count) override;
  void pushMatrix() override;
  void popMatrix() override;
  void translate(float x, float y) override;
  void scale(float sx, float sy) override;
  void bindTexture(Texture& texture, int unit) override;
  void unbindTexture(Texture& texture) override;
  unsigned genLists(int count) override;
  void deleteLists(unsigned base, int count) override;
  void beginList(unsigned list) override;
  void endList() override;
  void callLists(unsigned base, const unsigned char* bytes, int count) override;
};

// Everything the toolkit needs once a GL context is current: the extension
// layer, the GL texture calls and the GL drawing backend. True when the
// extension layer is ready.
bool initGlToolkit();

#endif  // KAVRA_GUI_GL_GL_DRAW_BACKEND_H_
