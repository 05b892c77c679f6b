// Texture makers of the world: a BMP picture uploaded as a mipmapped 2-D
// texture (the terrain's letters), and an uncompressed TGA picture as a
// texture without mipmaps. Need a current GL context.
#ifndef KAVRA_WORLD_GL_TEXTURES_H_
#define KAVRA_WORLD_GL_TEXTURES_H_

#include "world/images/tga_image.h"

// Reads the picture (any size) and puts a new texture name into
// ids[index], with the whole mipmap chain, linear-mipmap-nearest
// minification and linear magnification. False, with ids[index]
// untouched, when the path is null or the picture cannot be read.
bool loadBmpTexture(const char* path, unsigned ids[], int index);

// Reads the picture into `out` and uploads level 0 (RGB for 24 bits, RGBA
// for 32, nearest filtering) into out->textureId; the pixels stay in the
// record. False, with the record cleared, when it cannot be read.
bool loadTgaTexture(TgaTexture* out, const char* path);

#endif  // KAVRA_WORLD_GL_TEXTURES_H_
