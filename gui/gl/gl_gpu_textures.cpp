/*
 * Carries out texture work through OpenGL and GLU: making names, uploading images, setting
 * parameters and switching units. Uploads, parameters and size queries act on whatever texture is
 * bound to the target on the active unit, so bind comes before them. Calls beyond OpenGL 1.1 and
 * the extension queries go through glext, which must be initialised for them to take effect.
 */
#include "gui/gl/gl_gpu_textures.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "gui/gl/gl_extensions.h"
#include "gui/gl_enums.h"

// The GL-free code spells these values out; they must be OpenGL's.
static_assert(glenum::RGB == GL_RGB && glenum::RGBA == GL_RGBA && glenum::BGR == GL_BGR &&
                  glenum::BGRA == GL_BGRA && glenum::LUMINANCE == GL_LUMINANCE &&
                  glenum::LUMINANCE_ALPHA == GL_LUMINANCE_ALPHA,
              "pixel formats");
static_assert(glenum::LUMINANCE8 == GL_LUMINANCE8 && glenum::LUMINANCE8_ALPHA8 == GL_LUMINANCE8_ALPHA8 &&
                  glenum::RGB8 == GL_RGB8 && glenum::RGBA8 == GL_RGBA8 &&
                  glenum::COMPRESSED_RGBA_S3TC_DXT1 == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT &&
                  glenum::COMPRESSED_RGBA_S3TC_DXT3 == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT &&
                  glenum::COMPRESSED_RGBA_S3TC_DXT5 == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
              "internal formats");
static_assert(glenum::TEXTURE_1D == GL_TEXTURE_1D && glenum::TEXTURE_2D == GL_TEXTURE_2D &&
                  glenum::TEXTURE_3D == GL_TEXTURE_3D &&
                  glenum::TEXTURE_CUBE_MAP == GL_TEXTURE_CUBE_MAP &&
                  glenum::TEXTURE_CUBE_MAP_POSITIVE_X == GL_TEXTURE_CUBE_MAP_POSITIVE_X &&
                  glenum::TEXTURE_CUBE_MAP_NEGATIVE_X == GL_TEXTURE_CUBE_MAP_NEGATIVE_X &&
                  glenum::TEXTURE_CUBE_MAP_POSITIVE_Y == GL_TEXTURE_CUBE_MAP_POSITIVE_Y &&
                  glenum::TEXTURE_CUBE_MAP_NEGATIVE_Y == GL_TEXTURE_CUBE_MAP_NEGATIVE_Y &&
                  glenum::TEXTURE_CUBE_MAP_POSITIVE_Z == GL_TEXTURE_CUBE_MAP_POSITIVE_Z &&
                  glenum::TEXTURE_CUBE_MAP_NEGATIVE_Z == GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
              "targets");
// GENERATE_MIPMAP is compared with the SGIS name, matching the extension that hasGenerateMipmap
// tests.
static_assert(glenum::TEXTURE_MAG_FILTER == GL_TEXTURE_MAG_FILTER &&
                  glenum::TEXTURE_MIN_FILTER == GL_TEXTURE_MIN_FILTER &&
                  glenum::TEXTURE_WRAP_S == GL_TEXTURE_WRAP_S &&
                  glenum::TEXTURE_WRAP_T == GL_TEXTURE_WRAP_T &&
                  glenum::GENERATE_MIPMAP == GL_GENERATE_MIPMAP_SGIS && glenum::NEAREST == GL_NEAREST &&
                  glenum::LINEAR == GL_LINEAR &&
                  glenum::NEAREST_MIPMAP_NEAREST == GL_NEAREST_MIPMAP_NEAREST &&
                  glenum::LINEAR_MIPMAP_NEAREST == GL_LINEAR_MIPMAP_NEAREST &&
                  glenum::NEAREST_MIPMAP_LINEAR == GL_NEAREST_MIPMAP_LINEAR &&
                  glenum::LINEAR_MIPMAP_LINEAR == GL_LINEAR_MIPMAP_LINEAR &&
                  glenum::CLAMP == GL_CLAMP && glenum::REPEAT == GL_REPEAT &&
                  glenum::CLAMP_TO_BORDER == GL_CLAMP_TO_BORDER &&
                  glenum::CLAMP_TO_EDGE == GL_CLAMP_TO_EDGE,
              "parameters");

namespace {

// Sets the unpack alignment to 1 for its lifetime: image rows are packed.
class PackedRows {
 public:
  // With an alignment of 4, a row of three RGB pixels (9 bytes) would be read as 12, shifting each
  // later row and running past the end of the image.
  PackedRows() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  ~PackedRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved_); }

 private:
  // 4 is GL's own initial alignment, so it is a sound value to restore should the query write
  // nothing.
  GLint saved_ = 4;
};

}  // namespace

GlGpuTextures& GlGpuTextures::instance() {
  static GlGpuTextures gpu;
  return gpu;
}

// Returns 0 if GL makes no name, since 0 is never handed out for a texture.
unsigned GlGpuTextures::generate() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return id;
}

void GlGpuTextures::remove(unsigned id) {
  GLuint name = id;
  if (name != 0) glDeleteTextures(1, &name);
}

void GlGpuTextures::bind(int target, unsigned id) { glBindTexture(GLenum(target), id); }

void GlGpuTextures::setParameter(int target, int name, int value) {
  glTexParameteri(GLenum(target), GLenum(name), value);
}

void GlGpuTextures::upload(int faceTarget, int internalFormat, int width, int height, int format,
                           const unsigned char* pixels) {
  // The object needs a name: an unnamed temporary would restore the old alignment before the
  // upload ran.
  PackedRows packed;
  glTexImage2D(GLenum(faceTarget), 0, internalFormat, width, height, 0, GLenum(format),
               GL_UNSIGNED_BYTE, pixels);
}

void GlGpuTextures::buildMipmaps(int faceTarget, int internalFormat, int width, int height,
                                 int format, const unsigned char* pixels) {
  PackedRows packed;
  // GLU fills every level down to 1 by 1 and first scales sizes that are not powers of two, so 100
  // by 60 may be stored as 128 by 64. levelSize then reports the stored size, not the one passed
  // in.
  gluBuild2DMipmaps(GLenum(faceTarget), internalFormat, width, height, GLenum(format),
                    GL_UNSIGNED_BYTE, pixels);
}

void GlGpuTextures::uploadCompressed(int faceTarget, int internalFormat, int width, int height,
                                     const unsigned char* bytes, size_t size) {
  // Compressed data comes in blocks, not pixel rows, so the row alignment plays no part; size is
  // the byte count of the whole image. Without a ready extension layer nothing is uploaded.
  glext::compressedTexImage2D(unsigned(faceTarget), 0, unsigned(internalFormat), width, height, 0,
                              size, bytes);
}

void GlGpuTextures::levelSize(int target, int* width, int* height) {
  // GL does not accept the cube map target itself in a level query, so the positive X face answers
  // for all six, which must share one size in a complete cube map.
  GLenum level = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GLenum(target);
  // A failed query leaves its output alone, so the caller gets 0 rather than garbage.
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(level, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(level, 0, GL_TEXTURE_HEIGHT, &h);
  *width = w;
  *height = h;
}

void GlGpuTextures::activate(int unit, int target, unsigned id) {
  // The unit enums are consecutive, so unit 2 gives GL_TEXTURE2. The unit is chosen first because
  // enabling and binding affect only the active one; where the call does nothing, both land on the
  // current unit.
  glext::activeTexture(GL_TEXTURE0 + unsigned(unit));
  glEnable(GLenum(target));
  glBindTexture(GLenum(target), id);
}

void GlGpuTextures::deactivate(int unit, int target) {
  // The unit stays selected and its texture stays bound; only texturing with this target is
  // switched off.
  glext::activeTexture(GL_TEXTURE0 + unsigned(unit));
  glDisable(GLenum(target));
}

bool GlGpuTextures::hasExtension(Extension extension) {
  switch (extension) {
    case TEXTURE_COMPRESSION: return glext::hasTextureCompression();
    case S3TC: return glext::hasS3TC();
    case GENERATE_MIPMAP: return glext::hasGenerateMipmap();
  }
  // Covers a value outside the three listed, reported as not available.
  return false;
}
