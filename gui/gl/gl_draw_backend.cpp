/*
 * Translates each drawing request into immediate OpenGL calls on the current context, passing
 * texture binds on to the Texture itself. The object holds no state of its own; colour, matrices
 * and list base live in GL. initGlToolkit installs it along with the GL texture calls.
 */
#include "gui/gl/gl_draw_backend.h"

#include <GL/gl.h>

#include "gui/gl/gl_extensions.h"
#include "gui/gl/gl_gpu_textures.h"
#include "gui/texture.h"

namespace {

GLenum glMode(Primitive type) {
  switch (type) {
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::LineLoop: return GL_LINE_LOOP;
    case Primitive::Lines: return GL_LINES;
  }
  // Reached only by a value outside the enumerators, which an enum class can still hold after a
  // cast.
  return GL_LINES;
}

}  // namespace

GlDrawBackend& GlDrawBackend::instance() {
  static GlDrawBackend backend;
  return backend;
}

void GlDrawBackend::setColor(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void GlDrawBackend::setBlending(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

void GlDrawBackend::drawPrimitive(Primitive type, const Int2* vertices, const Float2* texCoords, int count) {
  if (count <= 0) return;
  // The stride of 0 below tells GL the pairs lie back to back, so padding or a different component
  // size would misplace every vertex after the first.
  static_assert(sizeof(Int2) == 2 * sizeof(GLint) && sizeof(Float2) == 2 * sizeof(GLfloat),
                "vertex records must be packed pairs");
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_INT, 0, &vertices[0].x);
  if (texCoords != nullptr) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, &texCoords[0].x);
  }
  glDrawArrays(glMode(type), 0, count);
  // Left enabled, the texture array would make a later untextured draw read through an old
  // pointer.
  if (texCoords != nullptr) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void GlDrawBackend::pushMatrix() { glPushMatrix(); }

void GlDrawBackend::popMatrix() { glPopMatrix(); }

void GlDrawBackend::translate(float x, float y) { glTranslatef(x, y, 0); }

void GlDrawBackend::scale(float sx, float sy) { glScalef(sx, sy, 1); }

void GlDrawBackend::bindTexture(Texture& texture, int unit) { texture.activate(unit); }

void GlDrawBackend::unbindTexture(Texture& texture) { texture.deactivate(); }

unsigned GlDrawBackend::genLists(int count) { return count > 0 ? glGenLists(count) : 0; }

void GlDrawBackend::deleteLists(unsigned base, int count) {
  // Base 0 means genLists made nothing; deleting from it would hit lists 1 to count - 1, which may
  // be in use elsewhere.
  if (base != 0 && count > 0) glDeleteLists(base, count);
}

void GlDrawBackend::beginList(unsigned list) { glNewList(list, GL_COMPILE); }

void GlDrawBackend::endList() { glEndList(); }

void GlDrawBackend::callLists(unsigned base, const unsigned char* bytes, int count) {
  if (count <= 0) return;
  // GL adds this base to each byte: base 1000 and byte 65 call list 1065.
  glListBase(base);
  glCallLists(count, GL_UNSIGNED_BYTE, bytes);
}

bool initGlToolkit() {
  bool ready = glext::init();
  // Both backends are installed even when the extension layer failed; its entry points then do
  // nothing.
  setGpuTextures(&GlGpuTextures::instance());
  setDrawBackend(&GlDrawBackend::instance());
  return ready;
}
