// DrawBackend: the small drawing interface through which every widget draws.
//
// Widgets describe what to draw (colours, blending, primitives of window
// pixel vertices with optional texture coordinates, model-view translations,
// display lists of font glyphs, texture binds); a backend carries it out. The
// GL backend (gl/gl_draw_backend.h) issues the GL calls; the recording
// backend (recording_draw_backend.h) keeps the stream so that tests can
// assert vertex lists and draw order without a GL context. Widget logic never
// touches GL itself.
//
// The backend in use is process-wide: setDrawBackend installs one, and until
// then (or after setDrawBackend(NULL)) drawing goes to a backend that draws
// nothing and hands out no display lists.
#ifndef KAVRA_GUI_DRAW_H_
#define KAVRA_GUI_DRAW_H_

#include "gui/tuples.h"

class Texture;

enum class Primitive { TriangleStrip, TriangleFan, LineStrip, LineLoop, Lines };

class DrawBackend {
 public:
  virtual ~DrawBackend() {}

  virtual void setColor(float r, float g, float b, float a) = 0;
  // On: blend with source alpha and one minus source alpha. Off: no blending.
  virtual void setBlending(bool on) = 0;
  // `count` vertices (window pixels); `texCoords` NULL for untextured drawing.
  virtual void drawPrimitive(Primitive type, const Int2* vertices, const Float2* texCoords, int count) = 0;

  virtual void pushMatrix() = 0;
  virtual void popMatrix() = 0;
  virtual void translate(float x, float y) = 0;
  virtual void scale(float sx, float sy) = 0;

  // Texture::activate / deactivate on the GL side.
  virtual void bindTexture(Texture& texture, int unit) = 0;
  virtual void unbindTexture(Texture& texture) = 0;

  // `count` consecutive display lists; 0 when none could be made.
  virtual unsigned genLists(int count) = 0;
  virtual void deleteLists(unsigned base, int count) = 0;
  // Commands between beginList and endList are compiled into `list`.
  virtual void beginList(unsigned list) = 0;
  virtual void endList() = 0;
  // Calls list base + bytes[i] for each of the `count` unsigned bytes.
  virtual void callLists(unsigned base, const unsigned char* bytes, int count) = 0;
};

void setDrawBackend(DrawBackend* backend);
DrawBackend& drawBackend();

#endif  // KAVRA_GUI_DRAW_H_
