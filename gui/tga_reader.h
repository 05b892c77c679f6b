// TGA reading into an Image: uncompressed true colour (type 2) and
// run-length true colour (type 10) at 24 or 32 bits per pixel, and
// colour-mapped files (type 1) with 8-bit indices into a palette of exactly
// 256 entries of 24 bits.
//
// The first 12 bytes must equal one of the three headers byte for byte (so
// the identification field is empty and the origin fields are 0). Rows are
// kept in the file's order: the descriptor's origin bit is not looked at.
// Type 2 keeps the file's blue-green-red(-alpha) bytes (BGR/BGRA formats);
// type 10 and type 1 store red-green-blue(-alpha) (RGB/RGBA formats).
//
// Every failure is one Logger error line and a false result with no pixels
// left in the image. Memory for the pixels is taken as the file's bytes
// arrive (a stream that tells its size is first checked to hold them), so a
// file too short for its pixels fails with the message of the read that came
// up short, having taken at most about twice what it held.
#ifndef KAVRA_GUI_TGA_READER_H_
#define KAVRA_GUI_TGA_READER_H_

#include <stddef.h>
#include <stdio.h>

#include <functional>
#include <string>

class Image;

// Opens the file afresh for reading (NULL when it cannot): the header is
// matched on one opening and the matching reader reads from a second.
typedef std::function<FILE*()> TgaOpener;
bool loadTgaFrom(Image* image, const TgaOpener& open, const std::string& path);

// Reads the file at `path`; messages name `path`.
bool loadTgaFile(Image* image, const std::string& path);
// Reads `size` bytes in memory; messages name the file "memory".
bool loadTgaMemory(Image* image, const unsigned char* bytes, size_t size);

#endif  // KAVRA_GUI_TGA_READER_H_
