/*
 * Turns picture files into GL textures: each loader decodes the file, makes a texture name, binds
 * it and uploads the pixels to it. Both leave the new texture bound, and a picture that cannot be
 * read ends the call before GL is touched.
 */
#include "world/gl/textures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "world/images/bmp_image.h"

bool loadBmpTexture(const char* path, unsigned ids[], int index) {
  BmpImage image;
  if (path == nullptr || !readBmp(path, BMP_ANY_SIZE, &image)) return false;
  GLuint id = 0;
  glGenTextures(1, &id);
  ids[index] = id;
  glBindTexture(GL_TEXTURE_2D, id);
  // The rows are padded to 4 bytes, which is what the unpack alignment of 4
  // reads; other code may have changed it.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // GLU rescales sides that are not powers of two, so pictures of any size will do. The reader's
  // default bottom-up rows match GL's texture origin at the lower left.
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE,
                    image.rgbData);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  freeBmp(&image);
  return true;
}

bool loadTgaTexture(TgaTexture* out, const char* path) {
  if (out == nullptr || !readTga(path, out)) return false;
  const GLenum format = out->bpp == 32 ? GL_RGBA : GL_RGB;
  // Rows are read without gaps: 3 RGB pixels take 9 bytes, where an alignment of 4 would step 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint id = 0;
  glGenTextures(1, &id);
  out->textureId = id;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, format, out->width, out->height, 0, format, GL_UNSIGNED_BYTE,
               out->imageData);
  return true;
}
