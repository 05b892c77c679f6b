// Texture: one GL texture, loaded from a "Texture" XML element, from an
// image file or from a decoded Image, as a 2-D texture or a cube map.
//
// Textures loaded from the same resolved file share one GL texture through
// the TexturesManager's records, which count their users; copying a texture
// makes the copy one more user. The GL calls go through gpuTextures()
// (gui/gpu_textures.h). Every failure is one Logger error line and a false
// result: a failure after the previous texture was released leaves the
// texture empty (id 0), one before it (missing file, unsupported type, bad
// element) leaves it unchanged.
//
// A GL name adopted through setID without a registry record is counted too,
// so that it is deleted only when the last texture holding it lets go. Images
// without a path are never registered or shared. One thread.
#ifndef KAVRA_GUI_TEXTURE_H_
#define KAVRA_GUI_TEXTURE_H_

#include <stddef.h>

#include <ostream>
#include <string>

#include "gui/gl_enums.h"
#include "gui/xml_object.h"

class Image;

class Texture : public IOXMLObject {
 public:
  explicit Texture(int target = glenum::TEXTURE_2D);
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  ~Texture() override;

  bool loadFromElement(const TiXmlElement* element) override;
  bool exportToStream(std::ostream& out) override;

  bool load2D(const char* path, int wrapS = glenum::CLAMP, int wrapT = glenum::CLAMP,
              int magFilter = glenum::LINEAR, int minFilter = glenum::LINEAR, bool mipmap = true);
  bool load2D(Image& image, int wrapS = glenum::CLAMP, int wrapT = glenum::CLAMP,
              int magFilter = glenum::LINEAR, int minFilter = glenum::LINEAR, bool mipmap = true);
  // `path` names one face file, ending in PX, NX, PY, NY, PZ or NZ before
  // its extension; the six faces are found by replacing those two letters.
  bool loadCubeMap(const char* path, int wrapS = glenum::CLAMP, int wrapT = glenum::CLAMP,
                   int magFilter = glenum::LINEAR, int minFilter = glenum::LINEAR,
                   bool mipmap = true);
  // Uploads `image` as level 0 (all levels with mipmap) of the 2-D texture
  // or of one cube face.
  bool loadTextureFace(Image& image, int faceTarget, bool mipmap);

  bool activate(int unit = 0);
  bool deactivate();

  // Adopts an existing GL texture; 0 is refused.
  void setID(unsigned textureId);
  // Gives the GL texture up and empties the texture.
  void release();

  int getHeight() const { return height; }
  int getWidth() const { return width; }
  int getDepth() const { return depth; }
  unsigned getID() const { return id; }
  void setTarget(int t) { target = t; }
  int getTarget() const { return target; }

  // Bytes of an S3TC image of that size: 8 per 4 x 4 block for DXT1, 16 for
  // DXT3 and DXT5; 0 for other formats.
  static size_t compressedSize(int internalFormat, int width, int height);
  // The six face file names of a cube map from the name of one face, in the
  // order PX, NX, PY, NY, PZ, NZ; false when the name has no extension or
  // too short a stem.
  static bool cubeFaceNames(const std::string& path, std::string faces[6], bool* tooShort);

 private:
  void hold(unsigned textureId);
  void drop(unsigned textureId, bool deleteWhenUnused);
  void applyParameters(int parameterTarget, int wrapS, int wrapT, int magFilter, int minFilter);
  bool registerAs(const std::string& path);

  int height = 0;
  int width = 0;
  int depth = 0;
  int unit = 0;
  int target;
  unsigned id = 0;
};

#endif  // KAVRA_GUI_TEXTURE_H_
