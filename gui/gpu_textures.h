// GpuTextures: the texture calls of the graphics library, as an interface.
//
// The texture registry's logic (Texture, TexturesManager) runs over this
// interface so that it can be tested without a GL context: the GL layer
// (gui/gl/gl_gpu_textures.h) implements it with OpenGL, and tests use a fake
// that hands out ids and records what was uploaded. Targets, formats and
// parameters are OpenGL enumerant values (gui/gl_enums.h).
//
// setGpuTextures installs the implementation every Texture uses; until one is
// installed, no texture name can be generated, so every load fails cleanly.
#ifndef KAVRA_GUI_GPU_TEXTURES_H_
#define KAVRA_GUI_GPU_TEXTURES_H_

#include <stddef.h>

class GpuTextures {
 public:
  enum Extension {
    TEXTURE_COMPRESSION,  // GL_ARB_texture_compression
    S3TC,                 // GL_EXT_texture_compression_s3tc
    GENERATE_MIPMAP,      // GL_SGIS_generate_mipmap
  };

  virtual ~GpuTextures() {}

  // A new texture name, 0 when none can be had.
  virtual unsigned generate() = 0;
  virtual void remove(unsigned id) = 0;
  virtual void bind(int target, unsigned id) = 0;
  virtual void setParameter(int target, int name, int value) = 0;
  // Level 0 of `faceTarget` (2-D or one cube face) of the bound texture, from
  // tightly packed rows of unsigned bytes; border 0.
  virtual void upload(int faceTarget, int internalFormat, int width, int height, int format,
                      const unsigned char* pixels) = 0;
  // Every mipmap level built from the same pixels.
  virtual void buildMipmaps(int faceTarget, int internalFormat, int width, int height,
                            int format, const unsigned char* pixels) = 0;
  virtual void uploadCompressed(int faceTarget, int internalFormat, int width, int height,
                                const unsigned char* bytes, size_t size) = 0;
  // Width and height of level 0 of the texture bound to `target`.
  virtual void levelSize(int target, int* width, int* height) = 0;
  // Selects texture unit `unit`, enables `target` and binds `id` to it.
  virtual void activate(int unit, int target, unsigned id) = 0;
  // Selects texture unit `unit` and disables `target`.
  virtual void deactivate(int unit, int target) = 0;
  virtual bool hasExtension(Extension extension) = 0;
};

// The implementation in use; NULL restores the default that has no GPU.
void setGpuTextures(GpuTextures* gpu);
GpuTextures& gpuTextures();

#endif  // KAVRA_GUI_GPU_TEXTURES_H_
