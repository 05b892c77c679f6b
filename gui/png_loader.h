// PNG loading into raw memory, over libpng.
//
// Every PNG colour type comes out as 8-bit samples with rows top first:
// palettes are expanded to RGB (RGBA when the file has transparency), grey
// below 8 bits is widened, 16-bit samples are rounded to 8, a tRNS chunk becomes
// an alpha channel and interlaced files are put together. So components is
// 1 (grey), 2 (grey and alpha), 3 (RGB) or 4 (RGBA). No gamma or colour
// conversion is made: the stored sample values come out as they are.
//
// Files whose width or height is 0 or above `maxSide` fail before any pixel
// memory is taken, and so do files whose header claims more image data than
// their bytes can inflate to; so do files libpng rejects (bad signature, CRC
// errors, truncated or excess image data). A file is read whole into memory
// first. Nothing is printed.
#ifndef KAVRA_GUI_PNG_LOADER_H_
#define KAVRA_GUI_PNG_LOADER_H_

#include <stddef.h>
#include <stdint.h>

struct PngRaw {
  uint32_t width = 0;
  uint32_t height = 0;
  int depth = 0;       // bit depth of the file's samples
  int alpha = 0;       // 1 when the output has an alpha channel
  int components = 0;  // bytes per output pixel, 1..4
  unsigned char* data = nullptr;     // width x height x components bytes, malloc'ed
  unsigned char* palette = nullptr;  // the file's palette as RGB triples, or NULL
  int paletteSize = 0;               // entries in palette
};

// Fill `raw` from a file or from bytes in memory; false leaves it empty.
bool pngLoadRaw(const char* path, PngRaw* raw, uint32_t maxSide);
bool pngLoadRawFromMemory(const unsigned char* bytes, size_t size, PngRaw* raw,
                          uint32_t maxSide);

// Frees both buffers of `raw` and empties it.
void pngFreeRaw(PngRaw* raw);

#endif  // KAVRA_GUI_PNG_LOADER_H_
