// GlGpuTextures: the GpuTextures interface over OpenGL, GLU (mipmap
// building) and the extension layer (texture units, compressed uploads).
//
// Uploads read tightly packed rows: the unpack alignment is set to 1 for
// each upload and restored afterwards. Level sizes of a cube map are those of
// its positive-x face. Needs a current GL context.
//
// Typical start-up, once the window exists:
//   glext::init();
//   setGpuTextures(&GlGpuTextures::instance());
#ifndef KAVRA_GUI_GL_GL_GPU_TEXTURES_H_
#define KAVRA_GUI_GL_GL_GPU_TEXTURES_H_

#include "gui/gpu_textures.h"

class GlGpuTextures : public GpuTextures {
 public:
  static GlGpuTextures& instance();

  unsigned generate() override;
  void remove(unsigned id) override;
  void bind(int target, unsigned id) override;
  void setParameter(int target, int name, int value) override;
  void upload(int faceTarget, int internalFormat, int width, int height, int format,
              const unsigned char* pixels) override;
  void buildMipmaps(int faceTarget, int internalFormat, int width, int height, int format,
                    const unsigned char* pixels) override;
  void uploadCompressed(int faceTarget, int internalFormat, int width, int height,
                        const unsigned char* bytes, size_t size) override;
  void levelSize(int target, int* width, int* height) override;
  void activate(int unit, int target, unsigned id) override;
  void deactivate(int unit, int target) override;
  bool hasExtension(Extension extension) override;
};

#endif  // KAVRA_GUI_GL_GL_GPU_TEXTURES_H_
