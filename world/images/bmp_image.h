// BMP pictures: the letter textures of the terrain.
//
// readBmp reads an uncompressed BMP of 1, 4, 8 or 24 bits per pixel into
// 3-byte red, green, blue rows. Sizes are computed in 64 bits; pictures
// wider or higher than kBmpMaxDimension, and files too short to hold the
// rows their header promises, are refused before anything is allocated; a
// source that cannot tell its size gets room for the rows as they arrive.
// Row padding is zero. Every failure returns 0 and leaves `out` cleared. No GL here: the texture
// maker that uploads a BmpImage belongs to the window.
#ifndef KAVRA_WORLD_IMAGES_BMP_IMAGE_H_
#define KAVRA_WORLD_IMAGES_BMP_IMAGE_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

class ByteSource;

// Reader flags.
enum {
  BMP_TOP_DOWN = 1,    // first output row is the picture's top row
  BMP_NO_PADDING = 2,  // output rows exactly 3 x width bytes
  BMP_ANY_SIZE = 4,    // accept sizes that are not powers of two
};

const int kBmpMaxDimension = 16384;

struct BmpImage {
  int width;
  int height;              // always positive
  unsigned char* rgbData;  // owned (malloc); height rows, see the flags
};

// 1 with `out` filled, 0 on failure. `out` is cleared first; without `out`
// nothing happens (0). A NULL path fails.
int readBmp(const char* path, int flags, BmpImage* out);
// The same from an open stream that stands at the start of the file (the
// offsets in the header count from there), or from memory.
int readBmpStream(FILE* fp, int flags, BmpImage* out);
int readBmpMemory(const uint8_t* data, size_t size, int flags, BmpImage* out);
int readBmpSource(ByteSource& in, int flags, BmpImage* out);

// Bytes in one output row for a picture of `width` under `flags`.
size_t bmpOutputRowSize(int width, int flags);

// Frees rgbData and clears the record; NULL is ignored.
void freeBmp(BmpImage* image);

#endif  // KAVRA_WORLD_IMAGES_BMP_IMAGE_H_
