/*
 * Guards GLEW behind a three-way state that init() sets once, so the flags and entry points can be
 * asked for at any time.
 */
#include "gui/gl/gl_extensions.h"

#include <GL/glew.h>

namespace glext {
namespace {

enum State { NOT_TRIED, READY, FAILED };
State state = NOT_TRIED;

}  // namespace

bool init() {
  // Failure is remembered as well: a call made before the context is current settles the result
  // for the whole process.
  if (state == NOT_TRIED) state = glewInit() == GLEW_OK ? READY : FAILED;
  return state == READY;
}

bool isReady() { return state == READY; }

bool hasMultitexture() { return isReady() && (GLEW_VERSION_1_3 || GLEW_ARB_multitexture); }
bool hasTextureCompression() { return isReady() && GLEW_ARB_texture_compression; }
bool hasS3TC() { return isReady() && GLEW_EXT_texture_compression_s3tc; }
bool hasGenerateMipmap() { return isReady() && GLEW_SGIS_generate_mipmap; }
bool has3DTexture() { return isReady() && (GLEW_VERSION_1_2 || GLEW_EXT_texture3D); }

void activeTexture(unsigned textureUnitEnum) {
  // Ready means only that loading succeeded; a driver lacking the function still leaves its
  // pointer null, hence the second test.
  if (isReady() && glActiveTexture) glActiveTexture(textureUnitEnum);
}

void compressedTexImage2D(unsigned target, int level, unsigned internalFormat, int width,
                          int height, int border, size_t size, const void* data) {
  if (isReady() && glCompressedTexImage2D)
    glCompressedTexImage2D(target, level, internalFormat, width, height, border, GLsizei(size),
                           data);
}

}  // namespace glext
