/*
 * Decodes a TGA picture by checking an 18-byte header, reading the pixels in one block and
 * reordering them in place. The path and memory entry points wrap their input in a ByteSource and
 * leave the work to readTgaSource.
 */
#include "world/images/tga_image.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "world/images/byte_source.h"

bool readTgaSource(ByteSource& in, TgaTexture* out) {
  if (out == NULL) return false;
  memset(out, 0, sizeof *out);
  static const uint8_t kHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t header[12];
  uint8_t info[6];
  if (!in.read(header, sizeof header) || memcmp(header, kHeader, sizeof header) != 0) return false;
  if (!in.read(info, sizeof info)) return false;
  // Sizes are little-endian byte pairs: bytes 0 and 2 give 512.
  const unsigned width = info[0] + 256u * info[1];
  const unsigned height = info[2] + 256u * info[3];
  const unsigned bits = info[4];
  if (width == 0 || height == 0 || (bits != 24 && bits != 32)) return false;
  if (width > kTgaMaxDimension || height > kTgaMaxDimension) return false;

  const uint64_t pixel = bits / 8;
  // The dimension limit keeps this at or below 16384 * 16384 * 4 = 2^30, so the later cast to
  // size_t loses nothing.
  const uint64_t bytes = pixel * width * height;
  const uint64_t size = in.size();
  if (size != ByteSource::kUnknownSize && bytes > size - in.position()) return false;
  uint8_t* data = readGrowing(in, static_cast<size_t>(bytes));
  if (data == NULL) return false;
  // TGA stores blue first, so bytes 0 and 2 of each pixel change places; a fourth byte, alpha,
  // stays where it is.
  for (uint64_t i = 0; i < bytes; i += pixel) {
    uint8_t blue = data[i];
    data[i] = data[i + 2];
    data[i + 2] = blue;
  }
  out->imageData = data;
  out->bpp = bits;
  out->width = width;
  out->height = height;
  return true;
}

bool readTgaMemory(const uint8_t* data, size_t size, TgaTexture* out) {
  MemorySource in(data, data == NULL ? 0 : size);
  return readTgaSource(in, out);
}

bool readTga(const char* path, TgaTexture* out) {
  if (out == NULL) return false;
  memset(out, 0, sizeof *out);
  if (path == NULL) return false;
  FILE* fp = fopen(path, "rb");
  if (fp == NULL) return false;
  FileSource in(fp);
  bool ok = readTgaSource(in, out);
  fclose(fp);
  return ok;
}

void freeTga(TgaTexture* image) {
  if (image == NULL) return;
  free(image->imageData);
  memset(image, 0, sizeof *image);
}
