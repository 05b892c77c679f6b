// TGA pictures: uncompressed true-colour files (type 2, no colour map, no
// identification field) of 24 or 32 bits per pixel.
//
// readTga fills the record's pixels (red, green, blue[, alpha], rows as
// stored) without GL; uploading them as a texture belongs to the window.
// Sizes are computed in 64 bits; pictures wider or higher than
// kTgaMaxDimension and files shorter than their pixels are refused before
// anything is allocated, and a source that cannot tell its size is read into
// memory that grows as the pixels arrive. A failure returns false and leaves
// `out` cleared.
#ifndef KAVRA_WORLD_IMAGES_TGA_IMAGE_H_
#define KAVRA_WORLD_IMAGES_TGA_IMAGE_H_

#include <stddef.h>
#include <stdint.h>

class ByteSource;

const unsigned kTgaMaxDimension = 16384;

struct TgaTexture {
  unsigned char* imageData;  // owned (malloc)
  unsigned bpp;              // 24 or 32
  unsigned width;
  unsigned height;
  unsigned textureId;  // GL texture name once uploaded; 0 before
};

bool readTga(const char* path, TgaTexture* out);
bool readTgaMemory(const uint8_t* data, size_t size, TgaTexture* out);
bool readTgaSource(ByteSource& in, TgaTexture* out);

// Frees imageData and clears the record; NULL is ignored.
void freeTga(TgaTexture* image);

#endif  // KAVRA_WORLD_IMAGES_TGA_IMAGE_H_
