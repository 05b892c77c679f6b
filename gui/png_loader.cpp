#include "gui/png_loader.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct MemoryReader {
  const unsigned char* bytes;
  size_t size;
  size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  MemoryReader* in = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // pos never passes size, so the subtraction cannot wrap, while pos + count could. With size 10
  // and pos 8, a count of 2 is copied and 3 is an error; png_error does not return.
  if (count > in->size - in->pos) png_error(png, "read past the end");
  memcpy(out, in->bytes + in->pos, count);
  in->pos += count;
}

void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Deflate gives at most 258 bytes for the two shortest codes (one bit each):
// 1032 bytes out per byte in.
const uint64_t kMaxInflateRatio = 1032;

// The decoding proper, of a file of `fileSize` bytes. Kept free of objects
// with destructors because libpng reports errors by longjmp back into it.
bool decode(png_structp png, png_infop info, PngRaw* raw, uint32_t maxSide, size_t fileSize) {
  // volatile: both are changed between setjmp and a possible longjmp.
  unsigned char* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    free(pixels);
    free(rows);
    return false;
  }
  png_set_user_limits(png, maxSide, maxSide);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (width == 0 || height == 0 || width > maxSide || height > maxSide) return false;
  // The image data the header claims, at least width x height samples of its
  // bits, must be what the file's compressed bytes can give, before memory
  // is taken for the pixels.
  const uint64_t bitsPerPixel = uint64_t(png_get_channels(png, info)) * uint64_t(depth);
  if (uint64_t(width) * height * bitsPerPixel / 8 > kMaxInflateRatio * fileSize) return false;

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);  // rounds to the nearest 8-bit value
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  int components = png_get_channels(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  if (components < 1 || components > 4 || rowBytes != size_t(width) * components) return false;

  pixels = static_cast<unsigned char*>(malloc(rowBytes * height));
  rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
  if (!pixels || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + y * rowBytes;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  free(rows);
  rows = nullptr;

  png_colorp palette = nullptr;
  int paletteSize = 0;
  if (png_get_PLTE(png, info, &palette, &paletteSize) && paletteSize > 0) {
    raw->palette = static_cast<unsigned char*>(malloc(size_t(paletteSize) * 3));
    if (raw->palette) {
      for (int i = 0; i < paletteSize; ++i) {
        raw->palette[3 * i] = palette[i].red;
        raw->palette[3 * i + 1] = palette[i].green;
        raw->palette[3 * i + 2] = palette[i].blue;
      }
      raw->paletteSize = paletteSize;
    }
  }
  raw->width = width;
  raw->height = height;
  raw->depth = depth;
  raw->components = components;
  raw->alpha = (components == 2 || components == 4) ? 1 : 0;
  raw->data = pixels;
  return true;
}

// Reads the whole of `file` into a malloc'ed buffer that grows as bytes
// arrive (the stream need not tell its size); NULL when memory is short.
unsigned char* readAll(FILE* file, size_t* size) {
  size_t capacity = 0, used = 0;
  unsigned char* bytes = nullptr;
  for (;;) {
    if (used == capacity) {
      size_t grown = capacity == 0 ? 1 << 16 : capacity * 2;
      unsigned char* more = static_cast<unsigned char*>(realloc(bytes, grown));
      if (!more) {
        free(bytes);
        return nullptr;
      }
      bytes = more;
      capacity = grown;
    }
    size_t got = fread(bytes + used, 1, capacity - used, file);
    used += got;
    if (got == 0) break;
  }
  *size = used;
  return bytes;
}

}  // namespace

bool pngLoadRaw(const char* path, PngRaw* raw, uint32_t maxSide) {
  *raw = PngRaw();
  if (!path) return false;
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  size_t size = 0;
  unsigned char* bytes = readAll(file, &size);
  fclose(file);
  bool ok = bytes != nullptr && pngLoadRawFromMemory(bytes, size, raw, maxSide);
  free(bytes);
  return ok;
}

bool pngLoadRawFromMemory(const unsigned char* bytes, size_t size, PngRaw* raw,
                          uint32_t maxSide) {
  *raw = PngRaw();
  if (!bytes) return false;
  MemoryReader memory = {bytes, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (info) {
    png_set_read_fn(png, &memory, readFromMemory);
    ok = decode(png, info, raw, maxSide, size);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) pngFreeRaw(raw);
  return ok;
}

void pngFreeRaw(PngRaw* raw) {
  free(raw->data);
  free(raw->palette);
  *raw = PngRaw();
}
