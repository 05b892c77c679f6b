/*
 * Keeps the one process-wide GpuTextures pointer. It starts at, and falls back to, an object that
 * does nothing, so gpuTextures() has an object to return before any setup.
 */
#include "gui/gpu_textures.h"

namespace {

// Stands in until a real implementation is installed: no names, no uploads.
class NoGpuTextures : public GpuTextures {
 public:
  unsigned generate() override { return 0; }
  void remove(unsigned) override {}
  void bind(int, unsigned) override {}
  void setParameter(int, int, int) override {}
  void upload(int, int, int, int, int, const unsigned char*) override {}
  void buildMipmaps(int, int, int, int, int, const unsigned char*) override {}
  void uploadCompressed(int, int, int, int, const unsigned char*, size_t) override {}
  // Both outputs are written, so callers do not read uninitialised sizes.
  void levelSize(int, int* width, int* height) override { *width = *height = 0; }
  void activate(int, int, unsigned) override {}
  void deactivate(int, int) override {}
  bool hasExtension(Extension) override { return false; }
};

NoGpuTextures noGpu;
// Not owned: an installed object must outlive its use here.
GpuTextures* current = &noGpu;

}  // namespace

void setGpuTextures(GpuTextures* gpu) { current = gpu ? gpu : &noGpu; }

GpuTextures& gpuTextures() { return *current; }
