// Image: a decoded picture in memory, the source of textures and font sheets.
//
// load() resolves a file name through the media paths and picks the decoder
// by letters in the name as given: "png"/"PNG" first, then "jpg", "JPG",
// "jpeg", "JPEG", then "targa", "TARGA", "tga", "TGA"; anything else fails
// without a message. The pixels are width x height x components bytes, rows
// one after the other with no padding, in the order each decoder gives them:
// PNG top row first, TGA in the file's row order, JPEG bottom row first.
// format and internalFormat are the OpenGL values to upload them with.
//
// Every dimension is refused above MAX_SIDE before any pixel memory is
// taken, and allocation failures are reported, not thrown. A failed load
// returns false and keeps the fields it had already set; its pixels are
// gone. Not copyable. One thread.
#ifndef KAVRA_GUI_IMAGE_H_
#define KAVRA_GUI_IMAGE_H_

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <string>

class Image {
 public:
  // Largest width or height accepted from any file (GL's common texture limit).
  static constexpr int MAX_SIDE = 16384;

  explicit Image(const char* name = nullptr);
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool load(const char* name);

  // The decoders, on a resolved path or on bytes in memory (whose messages
  // name the file "memory"). load() calls the path forms.
  bool loadPNG(const char* path);
  bool loadTGA(const char* path);
  bool loadJPEG(const char* path);
  bool loadPNGFromMemory(const unsigned char* bytes, size_t size);
  bool loadTGAFromMemory(const unsigned char* bytes, size_t size);
  bool loadJPEGFromMemory(const unsigned char* bytes, size_t size);

  // NULL does nothing; otherwise replaces the pixels with a copy of
  // width x height x components bytes of `bytes`. False when that size is
  // zero, too large or cannot be allocated (the image then has no pixels).
  bool setData(const unsigned char* bytes);
  void setComponents(int n);  // clamped to 1..4
  void setWidth(uint16_t w) { width = w; }
  void setHeight(uint16_t h) { height = h; }
  void setFormat(int f) { format = f; }
  void setInternalFormat(int f) { internalFormat = f; }

  const unsigned char* getData() const { return data.get(); }
  uint16_t getWidth() const { return width; }
  uint16_t getHeight() const { return height; }
  uint16_t getDepth() const { return depth; }
  int getComponents() const { return components; }
  int getFormat() const { return format; }
  int getInternalFormat() const { return internalFormat; }
  const std::string& getPath() const { return path; }

  // Bytes held: width x height x components, or 0 without pixels.
  size_t getDataSize() const { return data ? dataSize() : 0; }

  // Reverses the order of the rows; an image with a non-zero depth is left alone.
  void flipVertically();

  // For the decoders: replaces the pixels with an uninitialised buffer of
  // width x height x components bytes and returns it; NULL when a side is 0
  // or above MAX_SIDE, or memory is short (the image then has no pixels).
  unsigned char* allocateData();
  // Takes ownership of a malloc'ed buffer of width x height x components bytes.
  void adoptData(unsigned char* bytes);
  void freeData();

 private:
  size_t dataSize() const { return size_t(width) * height * size_t(components); }

  struct FreeBytes {
    void operator()(unsigned char* p) const { free(p); }
  };

  std::string path;
  std::unique_ptr<unsigned char, FreeBytes> data;  // malloc'ed, as the decoders hand them over
  int internalFormat = 0;
  int components = 0;
  int format = 0;
  uint16_t height = 0;
  uint16_t width = 0;
  uint16_t depth = 0;
};

#endif  // KAVRA_GUI_IMAGE_H_
