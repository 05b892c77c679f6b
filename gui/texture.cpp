/*
 * Loads 2D and cube map textures from XML, files or images, uploads them through gpuTextures() and
 * lets several Texture objects share one GL name by counting its users. A registered name is
 * counted in its MediaInfo, any other in unregisteredUsers until registerAs moves it over. Loading
 * asks TexturesManager for the path first and, if it is known, takes that id through setID.
 * Otherwise a new name is generated, held, given its parameters, filled and registered. Each hold
 * needs its matching drop, because the counts decide when a name is deleted.
 */
#include "gui/texture.h"

#include <string.h>

#include <fstream>
#include <map>

#include "gui/gpu_textures.h"
#include "gui/image.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/textures_manager.h"
#include "gui/xml_attributes.h"
#include "tinyxml.h"

namespace {

// Texture objects holding each GL name that has no registry record.
std::map<unsigned, int> unregisteredUsers;

// In the order of GL's cube face targets, +X, -X, +Y, -Y, +Z, -Z, because loadCubeMap adds the
// index to TEXTURE_CUBE_MAP_POSITIVE_X.
const char* const kFaceSuffixes[6] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};

struct Word {
  const char* text;
  int value;
};

// Matches whole words by case. A missing attribute and an unknown word both give otherwise, so a
// typing error in the XML is not reported.
int wordValue(const char* text, const Word* words, size_t count, int otherwise) {
  if (!text) return otherwise;
  for (size_t i = 0; i < count; ++i)
    if (strcmp(text, words[i].text) == 0) return words[i].value;
  return otherwise;
}

// CLAMP is not listed, as callers pass it as the fallback. The table lengths are written out at
// the calls in loadFromElement and must be changed along with the tables.
const Word kWrapWords[] = {{"CLAMP_TO_BORDER", glenum::CLAMP_TO_BORDER},
                           {"CLAMP_TO_EDGE", glenum::CLAMP_TO_EDGE},
                           {"REPEAT", glenum::REPEAT}};
// LINEAR is left to the fallback in the same way.
const Word kMinWords[] = {{"NEAREST_MIPMAP_NEAREST", glenum::NEAREST_MIPMAP_NEAREST},
                          {"LINEAR_MIPMAP_NEAREST", glenum::LINEAR_MIPMAP_NEAREST},
                          {"NEAREST_MIPMAP_LINEAR", glenum::NEAREST_MIPMAP_LINEAR},
                          {"LINEAR_MIPMAP_LINEAR", glenum::LINEAR_MIPMAP_LINEAR},
                          {"NEAREST", glenum::NEAREST}};
// TEXTURE_2D is the fallback. The 1D and 3D words are recognised so that loadFromElement can
// refuse them instead of treating them as 2D.
const Word kTypeWords[] = {{"TEXTURE_1D", glenum::TEXTURE_1D},
                           {"TEXTURE_3D", glenum::TEXTURE_3D},
                           {"TEXTURE_CUBE_MAP", glenum::TEXTURE_CUBE_MAP}};

// An empty attribute still counts as present, so the fallback name is read only when the first one
// is absent.
const char* attributeOr(const TiXmlElement* element, const char* name, const char* fallback) {
  const char* text = readTextAttribute(element, name);
  return text ? text : readTextAttribute(element, fallback);
}

// Relies on the six face targets being consecutive numbers, as they are in GL.
bool isCubeFace(int faceTarget) {
  return faceTarget >= glenum::TEXTURE_CUBE_MAP_POSITIVE_X &&
         faceTarget <= glenum::TEXTURE_CUBE_MAP_NEGATIVE_Z;
}

bool isCompressed(int internalFormat) {
  return internalFormat == glenum::COMPRESSED_RGBA_S3TC_DXT1 ||
         internalFormat == glenum::COMPRESSED_RGBA_S3TC_DXT3 ||
         internalFormat == glenum::COMPRESSED_RGBA_S3TC_DXT5;
}

// Bytes per pixel that a pixel format reads, 0 for formats images never have.
int formatBytes(int format) {
  switch (format) {
    case glenum::LUMINANCE: return 1;
    case glenum::LUMINANCE_ALPHA: return 2;
    case glenum::RGB:
    case glenum::BGR: return 3;
    case glenum::RGBA:
    case glenum::BGRA: return 4;
    // Matches no image that has components, so loadTextureFace refuses such a format.
    default: return 0;
  }
}

// Works character by character, so the ampersands it adds are not escaped again: a&b becomes
// a&amp;b. Apostrophes pass through, which is enough for the double-quoted attributes of
// exportToStream.
std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

Texture::Texture(int target) : IOXMLObject("Texture"), target(target) {}

// The assignment does the work, which makes the copy one more counted user of the same GL name.
Texture::Texture(const Texture& other) : IOXMLObject("Texture"), target(glenum::TEXTURE_2D) {
  *this = other;
}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  setID(other.id);
  // Copied after setID, whose activate(0) sets unit to 0.
  unit = other.unit;
  target = other.target;
  height = other.height;
  width = other.width;
  depth = other.depth;
  return *this;
}

Texture::~Texture() { release(); }

// The registry is asked first, so a name is counted in one place only. The map entry starts at 0
// and becomes 1 with its first user; id 0 means no texture and is not counted.
void Texture::hold(unsigned textureId) {
  if (MediaInfo* info = TexturesManager::findById(textureId)) {
    info->increaseUserCount();
  } else if (textureId != 0) {
    ++unregisteredUsers[textureId];
  }
}

// Gives back one use. For a registered name only the MediaInfo count goes down. For another name
// the last user erases the map entry, and the GL name is deleted only if deleteWhenUnused is set:
// release sets it, setID does not. A name absent from the map is treated as having no other user.
void Texture::drop(unsigned textureId, bool deleteWhenUnused) {
  if (MediaInfo* info = TexturesManager::findById(textureId)) {
    info->decreaseUserCount();
    return;
  }
  if (textureId == 0) return;
  auto it = unregisteredUsers.find(textureId);
  if (it != unregisteredUsers.end() && --it->second > 0) return;
  if (it != unregisteredUsers.end()) unregisteredUsers.erase(it);
  if (deleteWhenUnused) gpuTextures().remove(textureId);
}

void Texture::setID(unsigned textureId) {
  if (textureId == 0) {
    Logger::writeErrorLog("invalid texID, Texture::setID(GLuint texID)");
    return;
  }
  // Held before the old id is dropped, so setting the same id again takes its count from 1 to 2
  // and back to 1, never through 0.
  hold(textureId);
  drop(id, false);
  id = textureId;
  // levelSize takes a target and no id, so the texture has to be bound while its size is read.
  activate(0);
  gpuTextures().levelSize(target, &width, &height);
  deactivate();
}

// The use is given back before the flush, so the flush works on the lowered count. Afterwards the
// object is empty and can be loaded again; target and unit keep their values.
void Texture::release() {
  drop(id, true);
  TexturesManager::flushUnusedTextures();
  height = width = depth = 0;
  id = 0;
}

bool Texture::activate(int textureUnit) {
  if (id == 0) return false;
  // Remembered so that deactivate() works on the same unit.
  unit = textureUnit;
  gpuTextures().activate(unit, target, id);
  return true;
}

bool Texture::deactivate() {
  if (id == 0) return false;
  gpuTextures().deactivate(unit, target);
  return true;
}

// A description attribute hands the whole job to another file, and the other attributes and
// children here are then ignored. Otherwise type selects the loader, and missing settings leave
// mipmaps on, CLAMP wrapping and LINEAR filters.
bool Texture::loadFromElement(const TiXmlElement* element) {
  if (!isSuitable(element)) return false;
  if (const char* description = readTextAttribute(element, "description"))
    return loadFromFile(description);

  int wrapS = glenum::CLAMP, wrapT = glenum::CLAMP;
  int magFilter = glenum::LINEAR, minFilter = glenum::LINEAR;
  bool mipmap = readBoolAttribute(element, "mipmap", true);
  int type = wordValue(readTextAttribute(element, "type"), kTypeWords, 3, glenum::TEXTURE_2D);
  const char* pathText = readTextAttribute(element, "path");
  std::string path = pathText ? pathText : "";

  // A child sets both of its values even if it names one: <Wrap s='REPEAT'/> gives REPEAT and
  // CLAMP. A later child of the same name therefore replaces the earlier one entirely.
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string& name = child->ValueStr();
    if (name == "Wrap") {
      wrapS = wordValue(attributeOr(child, "s", "u"), kWrapWords, 3, glenum::CLAMP);
      wrapT = wordValue(attributeOr(child, "t", "v"), kWrapWords, 3, glenum::CLAMP);
    } else if (name == "Filter") {
      const char* mag = readTextAttribute(child, "mag");
      magFilter = mag && strcmp(mag, "NEAREST") == 0 ? glenum::NEAREST : glenum::LINEAR;
      minFilter = wordValue(readTextAttribute(child, "min"), kMinWords, 5, glenum::LINEAR);
      readIntAttribute(child, "aniso", 0);  // read, and without effect
    }
  }

  if (type == glenum::TEXTURE_2D) {
    target = type;
    return load2D(path.c_str(), wrapS, wrapT, magFilter, minFilter, mipmap);
  }
  if (type == glenum::TEXTURE_CUBE_MAP) {
    target = type;
    return loadCubeMap(path.c_str(), wrapS, wrapT, magFilter, minFilter, mipmap);
  }
  return Logger::writeErrorLog("Unsupported texture type");
}

bool Texture::load2D(const char* path, int wrapS, int wrapT, int magFilter, int minFilter,
                     bool mipmap) {
  std::string name = path ? path : "";
  std::string resolved = MediaPathManager::resolvePath(name);
  if (resolved.empty())
    return Logger::writeErrorLog("Couldn't locate the Texture file at <" + name +
                                 "> even with a look up");
  // A registered path is shared without reading the file. The wrap, filter and mipmap arguments
  // are not applied then; the texture keeps those of its first load.
  if (MediaInfo* info = TexturesManager::findByPath(resolved.c_str())) {
    target = glenum::TEXTURE_2D;
    setID(info->getID());
    return true;
  }
  Image image;
  if (!image.load(name.c_str()))
    return Logger::writeErrorLog("Could not load Texture2D file at -> " + name);
  return load2D(image, wrapS, wrapT, magFilter, minFilter, mipmap);
}

bool Texture::load2D(Image& image, int wrapS, int wrapT, int magFilter, int minFilter,
                     bool mipmap) {
  const std::string& name = image.getPath();
  // An image without a path can be neither looked up nor registered, so its texture stays counted
  // in unregisteredUsers.
  if (!name.empty()) {
    if (MediaInfo* info = TexturesManager::findByPath(name.c_str())) {
      target = glenum::TEXTURE_2D;
      setID(info->getID());
      return true;
    }
  }
  release();
  target = glenum::TEXTURE_2D;
  id = gpuTextures().generate();
  // The new name has no record yet, so this counts it in unregisteredUsers; the release() on
  // failure then finds one user and deletes the name.
  hold(id);
  gpuTextures().bind(target, id);
  applyParameters(target, wrapS, wrapT, magFilter, minFilter);
  if (!loadTextureFace(image, glenum::TEXTURE_2D, mipmap)) {
    release();
    return Logger::writeErrorLog("Could not load Texture2D file.");
  }
  height = image.getHeight();
  width = image.getWidth();
  depth = 1;
  if (!name.empty() && !registerAs(name)) return false;
  Logger::writeInfoLog("Loaded Texture2D file at -> " + name);
  return true;
}

bool Texture::loadCubeMap(const char* path, int wrapS, int wrapT, int magFilter, int minFilter,
                          bool mipmap) {
  std::string name = path ? path : "";
  std::string resolved = MediaPathManager::resolvePath(name);
  if (resolved.empty())
    return Logger::writeErrorLog("Couldn't locate the texture file at <" + name +
                                 "> even with a look up");
  // The old texture goes before the faces are looked for, so a failure from here on leaves the
  // object empty. A path that cannot be resolved, above, keeps it.
  release();
  target = glenum::TEXTURE_CUBE_MAP;

  std::string faces[6];
  bool tooShort = false;
  if (!cubeFaceNames(resolved, faces, &tooShort)) {
    if (tooShort) return Logger::writeErrorLog("Cube map face name too short -> " + resolved);
    return false;
  }
  // All six faces must exist before a GL name is generated, so the early return has nothing to
  // undo.
  for (std::string& face : faces) {
    std::string found = MediaPathManager::resolvePath(face);
    if (found.empty()) return Logger::writeErrorLog("Failed to locate cubemap texture face " + face);
    face = found;
  }
  if (MediaInfo* info = TexturesManager::findByPath(faces[0].c_str())) {
    setID(info->getID());
    return true;
  }

  id = gpuTextures().generate();
  hold(id);
  gpuTextures().bind(target, id);
  applyParameters(target, wrapS, wrapT, magFilter, minFilter);
  for (int k = 0; k < 6; ++k) {
    Image image;
    if (!image.load(faces[k].c_str())) {
      release();
      return Logger::writeErrorLog(std::string("Failed at loading CubeMap face: ") + kFaceSuffixes[k]);
    }
    if (!loadTextureFace(image, glenum::TEXTURE_CUBE_MAP_POSITIVE_X + k, mipmap)) {
      release();
      return Logger::writeErrorLog(std::string("Failed while loading CubeMap face: ") +
                                   kFaceSuffixes[k]);
    }
    if (k == 5) {
      height = image.getHeight();
      width = image.getWidth();
    }
  }
  depth = 1;
  Logger::writeInfoLog("Loaded TextureCubeMap at ->" + resolved);
  // Registered under the first face, the name that later loads look up.
  return registerAs(faces[0]);
}

// Replaces the two characters before the extension by each suffix, whatever they are:
// sky/roomPX.png has the stem sky/room and gives sky/roomPX.png, sky/roomNX.png and so on. A path
// without a usable extension returns false with tooShort unset, which loadCubeMap passes on
// without a message.
bool Texture::cubeFaceNames(const std::string& path, std::string faces[6], bool* tooShort) {
  *tooShort = false;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  size_t slash = path.rfind('/');
  size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  // Has to come before the subtraction below, which is unsigned: with the dot in front of
  // fileStart it would wrap to a huge number and pass the length test.
  if (slash != std::string::npos && dot < slash) return false;  // the '.' is a folder's
  if (dot - fileStart < 2) {
    *tooShort = true;
    return false;
  }
  std::string stem = path.substr(0, dot - 2), extension = path.substr(dot);
  for (int k = 0; k < 6; ++k) faces[k] = stem + kFaceSuffixes[k] + extension;
  return true;
}

// S3TC stores blocks of 4 x 4 pixels, and a partly covered block takes full space. A 5 x 5 image
// needs 2 x 2 blocks: 32 bytes as DXT1 at 8 per block, 64 as DXT3 or DXT5 at 16. Other formats and
// empty sizes give 0, which the caller refuses.
size_t Texture::compressedSize(int internalFormat, int width, int height) {
  if (!isCompressed(internalFormat) || width <= 0 || height <= 0) return 0;
  size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
  return blocks * (internalFormat == glenum::COMPRESSED_RGBA_S3TC_DXT1 ? 8 : 16);
}

// Uploads one image into the currently bound texture, so callers bind id first. faceTarget must
// fit target: TEXTURE_2D with a 2D texture, or one of the six faces with a cube map. Some failures
// release the texture here and others leave that to the caller, which releases in either case.
bool Texture::loadTextureFace(Image& image, int faceTarget, bool mipmap) {
  if (id == 0) return Logger::writeErrorLog("Invalid texture id, Texture::loadTextureFace");
  if (target != glenum::TEXTURE_2D && target != glenum::TEXTURE_CUBE_MAP)
    return Logger::writeErrorLog("Unrecognized texture target, Texture::loadTextureFace");
  // GL uploads to a single face but keeps parameters for the cube map as a whole, so the two calls
  // need different targets.
  int parameterTarget;
  if (faceTarget == glenum::TEXTURE_2D && target == glenum::TEXTURE_2D) {
    parameterTarget = glenum::TEXTURE_2D;
  } else if (isCubeFace(faceTarget) && target == glenum::TEXTURE_CUBE_MAP) {
    parameterTarget = glenum::TEXTURE_CUBE_MAP;
  } else {
    return Logger::writeErrorLog("Unrecognized texture target, Texture::loadTextureFace");
  }

  GpuTextures& gpu = gpuTextures();
  const int internalFormat = image.getInternalFormat();
  if (isCompressed(internalFormat)) {
    if (!gpu.hasExtension(GpuTextures::TEXTURE_COMPRESSION) ||
        !gpu.hasExtension(GpuTextures::S3TC)) {
      release();
      return Logger::writeErrorLog("GL_EXT_texture_compression_s3tc not supported");
    }
    size_t size = compressedSize(internalFormat, image.getWidth(), image.getHeight());
    // The upload reads size bytes, so the image has to hold at least that many: an 8 x 8 DXT5
    // image with 40 bytes is refused, as it needs 64. Extra bytes are accepted and not read.
    if (size == 0 || size > image.getDataSize()) {
      release();
      return Logger::writeErrorLog("Compressed image data too short, Texture::loadTextureFace");
    }
    // Set before the upload, since GL generates the smaller levels when the base level is stored.
    // This replaces the minifying filter that applyParameters set.
    if (mipmap && gpu.hasExtension(GpuTextures::GENERATE_MIPMAP)) {
      gpu.setParameter(parameterTarget, glenum::TEXTURE_MIN_FILTER, glenum::LINEAR_MIPMAP_NEAREST);
      gpu.setParameter(parameterTarget, glenum::GENERATE_MIPMAP, 1);
    }
    gpu.uploadCompressed(faceTarget, internalFormat, image.getWidth(), image.getHeight(),
                         image.getData(), size);
    return true;
  }

  // The upload reads width x height pixels of the format's size from the
  // image: they must be there.
  if (!image.getData() || formatBytes(image.getFormat()) != image.getComponents())
    return Logger::writeErrorLog("Invalid image data, Texture::loadTextureFace");
  if (mipmap) {
    gpu.buildMipmaps(faceTarget, internalFormat, image.getWidth(), image.getHeight(),
                     image.getFormat(), image.getData());
  } else {
    gpu.upload(faceTarget, internalFormat, image.getWidth(), image.getHeight(), image.getFormat(),
               image.getData());
  }
  return true;
}

// Callers may pass any number, so unknown values are replaced: REPEAT for wrapping, LINEAR for the
// filters. The result goes to the bound texture of parameterTarget.
void Texture::applyParameters(int parameterTarget, int wrapS, int wrapT, int magFilter,
                              int minFilter) {
  auto validWrap = [](int w) {
    return w == glenum::CLAMP || w == glenum::REPEAT || w == glenum::CLAMP_TO_EDGE ||
           w == glenum::CLAMP_TO_BORDER;
  };
  bool validMin = minFilter == glenum::NEAREST || minFilter == glenum::LINEAR ||
                  minFilter == glenum::NEAREST_MIPMAP_NEAREST ||
                  minFilter == glenum::LINEAR_MIPMAP_NEAREST ||
                  minFilter == glenum::NEAREST_MIPMAP_LINEAR ||
                  minFilter == glenum::LINEAR_MIPMAP_LINEAR;
  GpuTextures& gpu = gpuTextures();
  gpu.setParameter(parameterTarget, glenum::TEXTURE_MAG_FILTER,
                   magFilter == glenum::NEAREST ? glenum::NEAREST : glenum::LINEAR);
  gpu.setParameter(parameterTarget, glenum::TEXTURE_MIN_FILTER, validMin ? minFilter : glenum::LINEAR);
  gpu.setParameter(parameterTarget, glenum::TEXTURE_WRAP_S, validWrap(wrapS) ? wrapS : glenum::REPEAT);
  gpu.setParameter(parameterTarget, glenum::TEXTURE_WRAP_T, validWrap(wrapT) ? wrapT : glenum::REPEAT);
}

// Moves a freshly loaded name from unregisteredUsers to the registry. The map entry has to go,
// because drop() finds the record first from now on and would never count the entry down.
bool Texture::registerAs(const std::string& path) {
  if (id == 0) return Logger::writeErrorLog("Failed to load texture <" + path + ">");
  // The texture held its new name unregistered until now.
  auto it = unregisteredUsers.find(id);
  if (it != unregisteredUsers.end() && --it->second <= 0) unregisteredUsers.erase(it);
  return TexturesManager::addTexture(new MediaInfo(path, id));
}

// Needs a registered texture, because the path comes from its MediaInfo. Type and path are the
// object's own; the mipmap, wrap and filter values are constants.
bool Texture::exportToStream(std::ostream& out) {
  // A file stream that was never opened still reports good(), so files get the extra is_open()
  // test; other streams pass with good() alone.
  const std::ofstream* file = dynamic_cast<const std::ofstream*>(&out);
  if (!out.good() || (file && !file->is_open()))
    return Logger::writeErrorLog("Cannot export Texture to XML: file not ready.");
  if (id == 0) return Logger::writeErrorLog("Cannot export Texture to XML: invalid texture handle.");
  const MediaInfo* info = TexturesManager::findById(id);
  if (!info)
    return Logger::writeErrorLog("Cannot export Texture to XML: cannot locate a valid MediaInfo.");
  const char* type = target == glenum::TEXTURE_2D   ? "TEXTURE_2D"
                     : target == glenum::TEXTURE_1D ? "TEXTURE_1D"
                     : target == glenum::TEXTURE_3D ? "TEXTURE_3D"
                                                    : "TEXTURE_CUBE_MAP";
  out << "  <Texture type   = \"" << type << "\"\n"
      << "           path   = \"" << xmlEscaped(info->getPath()) << "\"\n"
      << "           mipmap = \"true\">\n"
      << "    <Wrap s = \"REPEAT\"\n";
  // Only a 3D texture has a third coordinate to wrap.
  if (target == glenum::TEXTURE_3D) out << "          r = \"REPEAT\"\n";
  out << "          t = \"REPEAT\"/>\n"
      << "    <Filter mag = \"LINEAR\"\n"
      << "            min = \"LINEAR_MIPMAP_LINEAR\"/>\n"
      << "  </Texture>\n";
  return !out.fail();
}
