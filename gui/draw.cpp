/*
 * Keeps the one pointer through which all drawing is routed, with a do-nothing backend standing in
 * whenever none is installed, so drawBackend() can always return a reference.
 */
#include "gui/draw.h"

namespace {

class NullDrawBackend : public DrawBackend {
 public:
  void setColor(float, float, float, float) override {}
  void setBlending(bool) override {}
  void drawPrimitive(Primitive, const Int2*, const Float2*, int) override {}
  void pushMatrix() override {}
  void popMatrix() override {}
  void translate(float, float) override {}
  void scale(float, float) override {}
  void bindTexture(Texture&, int) override {}
  void unbindTexture(Texture&) override {}
  unsigned genLists(int) override { return 0; }
  void deleteLists(unsigned, int) override {}
  void beginList(unsigned) override {}
  void endList() override {}
  void callLists(unsigned, const unsigned char*, int) override {}
};

NullDrawBackend nullBackend;
DrawBackend* current = &nullBackend;

}  // namespace

// The pointer is borrowed and not deleted here; install another backend or null before destroying
// the current one.
void setDrawBackend(DrawBackend* backend) { current = backend != nullptr ? backend : &nullBackend; }

DrawBackend& drawBackend() { return *current; }
