// Baseline JPEG decoding: sequential, Huffman-coded, 8-bit files whose first
// scan holds every component (JFIF layout: one grey component, or Y, Cb, Cr
// as components 1, 2, 3).
//
// The result is width x height pixels stored bottom row first, as blue,
// green, red bytes (BGR format, RGB8 internal format) or as grey bytes
// (LUMINANCE, LUMINANCE8). Blocks go through a single-precision separable
// inverse DCT; chrominance is upsampled by repeating samples; YCbCr becomes
// RGB by the JFIF equations, truncated toward zero and clamped to 0..255.
// Restart intervals are honoured. Decoding ends once the first scan's last
// MCU is read: what follows is not looked at, so a file that lost its final
// end-of-image marker still decodes, while one cut inside the scan's data
// fails.
//
// Every other form fails cleanly with false and no message: progressive,
// extended, lossless, hierarchical or arithmetic-coded frames, precision
// other than 8, other component counts or identifiers, sampling factors
// other than 1 or 2 (chrominance equal to or half of luminance), sides above
// Image::MAX_SIDE, more blocks than the scan's bytes can code (checked
// before any pixel memory is taken), a first APP0 segment that is not JFIF,
// tables that are malformed or used without being defined in the same file,
// corrupt entropy data and files cut before the scan's data ends. Nothing is
// kept from one decode to the next.
#ifndef KAVRA_GUI_JPEG_DECODER_H_
#define KAVRA_GUI_JPEG_DECODER_H_

#include <stddef.h>

class Image;

// Decodes `size` bytes into `image` (its size, components, formats and
// pixels); on failure the image is left as it was.
bool decodeJpeg(const unsigned char* bytes, size_t size, Image* image);

#endif  // KAVRA_GUI_JPEG_DECODER_H_
