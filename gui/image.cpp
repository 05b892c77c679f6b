/*
 * Turns encoded pictures, from a file or from memory, into one malloc'ed pixel buffer plus the
 * fields that describe it. A name is resolved to a path, letters in it select a decoder, and the
 * path forms record that path before decoding. The buffer carries no size of its own: its length
 * is computed from width, height and components, so these must be set before pixels are allocated
 * or copied.
 */
#include "gui/image.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gui/gl_enums.h"
#include "gui/jpeg_decoder.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/png_loader.h"
#include "gui/tga_reader.h"

namespace {

bool contains(const char* name, const char* part) { return strstr(name, part) != nullptr; }

bool containsAny(const char* name, std::initializer_list<const char*> parts) {
  for (const char* part : parts)
    if (contains(name, part)) return true;
  return false;
}

}  // namespace

Image::Image(const char* name) {
  if (name) load(name);
}

bool Image::load(const char* name) {
  if (!name) return false;
  std::string resolved = MediaPathManager::resolvePath(name);
  if (resolved.empty()) return false;
  path = resolved;
  // The first match wins, wherever the letters stand: "png_set/a.jpg" goes to the PNG decoder, and
  // "a.Png" matches none of the lists.
  if (containsAny(name, {"png", "PNG"})) return loadPNG(resolved.c_str());
  if (containsAny(name, {"jpg", "JPG", "jpeg", "JPEG"})) return loadJPEG(resolved.c_str());
  if (containsAny(name, {"targa", "TARGA", "tga", "TGA"})) return loadTGA(resolved.c_str());
  return false;
}

namespace {

// Takes a decoded PNG over into the image; frees both of its buffers.
bool takePng(Image* image, bool ok, PngRaw* raw) {
  if (!ok) {
    image->freeData();
    return false;
  }
  image->setComponents(raw->components);
  image->setWidth(uint16_t(raw->width));
  image->setHeight(uint16_t(raw->height));
  // Reads the count back from the image because setComponents() clamps it, so format and pixel
  // size agree.
  switch (image->getComponents()) {
    case 4:
      image->setFormat(glenum::RGBA);
      image->setInternalFormat(glenum::RGBA8);
      break;
    case 3:
      image->setFormat(glenum::RGB);
      image->setInternalFormat(glenum::RGB8);
      break;
    case 2:
      image->setFormat(glenum::LUMINANCE_ALPHA);
      image->setInternalFormat(glenum::LUMINANCE8_ALPHA8);
      break;
    default:
      image->setFormat(glenum::LUMINANCE);
      image->setInternalFormat(glenum::LUMINANCE8);
      break;
  }
  image->adoptData(raw->data);
  // The image owns the buffer now; clearing the pointer keeps pngFreeRaw() from freeing it too.
  raw->data = nullptr;
  pngFreeRaw(raw);
  return true;
}

}  // namespace

bool Image::loadPNG(const char* file) {
  if (!file) return false;
  path = file;
  PngRaw raw;
  bool ok = pngLoadRaw(file, &raw, MAX_SIDE);
  return takePng(this, ok, &raw);
}

bool Image::loadPNGFromMemory(const unsigned char* bytes, size_t size) {
  PngRaw raw;
  bool ok = pngLoadRawFromMemory(bytes, size, &raw, MAX_SIDE);
  return takePng(this, ok, &raw);
}

bool Image::loadTGA(const char* file) {
  if (!file) return false;
  path = file;
  return loadTgaFile(this, file);
}

bool Image::loadTGAFromMemory(const unsigned char* bytes, size_t size) {
  return loadTgaMemory(this, bytes, size);
}

bool Image::loadJPEG(const char* file) {
  if (!file) return false;
  path = file;
  FILE* in = fopen(file, "rb");
  if (!in) return false;
  long size = -1;
  if (fseek(in, 0, SEEK_END) == 0) size = ftell(in);
  unsigned char* bytes = nullptr;
  // An empty file or a failed seek leaves `bytes` null and shares the failure path below.
  if (size > 0 && fseek(in, 0, SEEK_SET) == 0) bytes = static_cast<unsigned char*>(malloc(size_t(size)));
  if (!bytes) {
    fclose(in);
    freeData();
    return false;
  }
  size_t got = fread(bytes, 1, size_t(size), in);
  fclose(in);
  // A short read is logged but still decoded, bounded by `got`: it can succeed if the last block
  // was read.
  if (got < size_t(size)) Logger::writeErrorLog("Error reading data for file -> " + path);
  bool ok = loadJPEGFromMemory(bytes, got);
  free(bytes);
  return ok;
}

bool Image::loadJPEGFromMemory(const unsigned char* bytes, size_t size) {
  // The decoder sets the image's fields only on success, so after a failure they keep their
  // earlier values while the pixels go.
  if (decodeJpeg(bytes, size, this)) return true;
  freeData();
  return false;
}

bool Image::setData(const unsigned char* bytes) {
  if (!bytes) return false;
  unsigned char* copy = nullptr;
  // With both sides at 16384 and 4 components the size is 2^30 bytes, which fits even a 32-bit
  // size_t.
  if (components > 0 && width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE)
    copy = static_cast<unsigned char*>(malloc(dataSize()));
  if (copy) memcpy(copy, bytes, dataSize());  // `bytes` may be the current pixels
  data.reset(copy);
  return copy != nullptr;
}

void Image::setComponents(int n) { components = n < 1 ? 1 : n > 4 ? 4 : n; }

void Image::flipVertically() {
  if (!data || depth != 0 || height < 2) return;
  const size_t rowBytes = size_t(width) * components;
  unsigned char* top = data.get();
  // With 5 rows of 9 bytes, `bottom` starts at 36: rows 0/36 and 9/27 are swapped, then both
  // pointers meet at 18 and the middle row stays.
  unsigned char* bottom = data.get() + (size_t(height) - 1) * rowBytes;
  while (top < bottom) {
    for (size_t i = 0; i < rowBytes; ++i) {
      unsigned char t = top[i];
      top[i] = bottom[i];
      bottom[i] = t;
    }
    top += rowBytes;
    bottom -= rowBytes;
  }
}

unsigned char* Image::allocateData() {
  // Freeing first avoids holding the old and new buffers together.
  freeData();
  if (components == 0 || width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
    return nullptr;
  data.reset(static_cast<unsigned char*>(malloc(dataSize())));
  return data.get();
}

void Image::adoptData(unsigned char* bytes) {
  // Resetting to the pointer already held would free it and leave it dangling.
  if (bytes != data.get()) data.reset(bytes);
}

void Image::freeData() { data.reset(); }
