// A GpuTextures that keeps everything in memory, for tests: increasing
// names from 1, the live names, the bound texture of each target, every
// parameter, upload and activation, and extension flags the test sets.
// Installs itself on construction and restores the default on destruction.
#ifndef KAVRA_GUI_TESTS_FAKE_GPU_TEXTURES_H_
#define KAVRA_GUI_TESTS_FAKE_GPU_TEXTURES_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/gl_enums.h"
#include "gui/gpu_textures.h"

// The bound map ties the calls together: parameters and uploads name only a target, and the fake
// looks up which texture is bound there. Tests then read the public members directly.
class FakeGpuTextures : public GpuTextures {
 public:
  struct Upload {
    unsigned id;
    int faceTarget, internalFormat, width, height, format;
    // A copy of the caller's pixels, so a test can inspect them after the caller has released its
    // buffer.
    std::vector<unsigned char> bytes;
    bool mipmaps, compressed;
  };

  FakeGpuTextures() { setGpuTextures(this); }
  // This restores the default even if another fake was installed in the meantime, so only one
  // should exist at a time.
  ~FakeGpuTextures() override { setGpuTextures(nullptr); }

  // Names are not reused: after 1 and 2, removing 1 still makes the next name 3.
  unsigned generate() override {
    live.insert(next);
    return next++;
  }
  void remove(unsigned id) override {
    // An id that is not live, such as 0 or one already removed, is ignored, so deleted lists each
    // removed name once. Bindings to the id stay.
    if (live.erase(id)) deleted.push_back(id);
  }
  void bind(int target, unsigned id) override { bound[target] = id; }
  void setParameter(int target, int name, int value) override {
    // Values are kept per texture, not per target. With nothing bound, the lookup gives 0 and the
    // value is filed under id 0.
    parameters[bound[target]][name] = value;
  }
  void upload(int faceTarget, int internalFormat, int width, int height, int format,
              const unsigned char* pixels) override {
    record(faceTarget, internalFormat, width, height, format, pixels,
           size_t(width) * height * bytesPer(format), false, false);
  }
  void buildMipmaps(int faceTarget, int internalFormat, int width, int height, int format,
                    const unsigned char* pixels) override {
    record(faceTarget, internalFormat, width, height, format, pixels,
           size_t(width) * height * bytesPer(format), true, false);
  }
  void uploadCompressed(int faceTarget, int internalFormat, int width, int height,
                        const unsigned char* bytes, size_t size) override {
    record(faceTarget, internalFormat, width, height, 0, bytes, size, false, true);
  }
  void levelSize(int target, int* width, int* height) override {
    // Uses find so that a query adds no entry to sizes; a texture without a known size reports 0
    // by 0.
    auto it = sizes.find(bound[target]);
    *width = it == sizes.end() ? 0 : it->second.first;
    *height = it == sizes.end() ? 0 : it->second.second;
  }
  void activate(int unit, int target, unsigned id) override {
    activations.push_back({unit, target, id});
    // Bindings are kept per target, not per unit, so activating also redirects later uploads to
    // this id, and deactivating leaves the binding as it was.
    bound[target] = id;
  }
  void deactivate(int unit, int target) override { deactivations.push_back({unit, target, 0}); }
  bool hasExtension(Extension e) override { return extensions.count(e) > 0; }

  // Gives `id` a level-0 size without an upload (a texture made elsewhere).
  void setSize(unsigned id, int width, int height) { sizes[id] = {width, height}; }

  struct Activation {
    int unit, target;
    unsigned id;
  };

  unsigned next = 1;
  std::set<unsigned> live;
  std::vector<unsigned> deleted;
  std::map<int, unsigned> bound;
  std::map<unsigned, std::map<int, int>> parameters;
  std::map<unsigned, std::pair<int, int>> sizes;
  std::vector<Upload> uploads;
  std::vector<Activation> activations, deactivations;
  // A test removes entries from this set to play a driver that lacks them.
  std::set<Extension> extensions = {TEXTURE_COMPRESSION, S3TC, GENERATE_MIPMAP};

 private:
  // Rows are taken as unpadded, so a 2 by 2 RGB upload reads 2 * 2 * 3 = 12 bytes, and the caller
  // must supply that many. Formats not named count as 4 bytes.
  static size_t bytesPer(int format) {
    switch (format) {
      case glenum::LUMINANCE: return 1;
      case glenum::LUMINANCE_ALPHA: return 2;
      case glenum::RGB:
      case glenum::BGR: return 3;
      default: return 4;
    }
  }
  void record(int faceTarget, int internalFormat, int width, int height, int format,
              const unsigned char* bytes, size_t size, bool mipmaps, bool compressed) {
    // Any target other than the 2D one is taken as a cube face, and all faces share one binding:
    // uploading six faces gives six records with the same id.
    int target = faceTarget == glenum::TEXTURE_2D ? glenum::TEXTURE_2D : glenum::TEXTURE_CUBE_MAP;
    unsigned id = bound[target];
    uploads.push_back({id, faceTarget, internalFormat, width, height, format,
                       std::vector<unsigned char>(bytes, bytes + size), mipmaps, compressed});
    sizes[id] = {width, height};
  }
};

#endif  // KAVRA_GUI_TESTS_FAKE_GPU_TEXTURES_H_
