// Writes tightly packed 8-bit RGBA rows, top row first, as a PNG file; for the
// asset generators and the tests' pictures.
#ifndef KAVRA_GUI_TOOLS_WRITE_PNG_H_
#define KAVRA_GUI_TOOLS_WRITE_PNG_H_

#include <png.h>
#include <stdio.h>
#include <string.h>

inline bool writeRgbaPng(const char* path, int width, int height, const unsigned char* rgba) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path, 0, rgba, 0, nullptr) != 0) return true;
  fprintf(stderr, "cannot write %s: %s\n", path, image.message);
  return false;
}

#endif  // KAVRA_GUI_TOOLS_WRITE_PNG_H_
