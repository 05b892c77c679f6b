/*
 * Decodes uncompressed BMP pictures of 1, 4, 8 or 24 bits into one malloc'd block of RGB rows. The
 * path reader opens a file for the stream reader, and the stream and memory readers wrap their
 * input in a ByteSource for the one decoder, readBmpSource. A result is filled in only when all
 * rows have been read; the caller then owns the pixels and releases them with freeBmp.
 */
#include "world/images/bmp_image.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "world/images/byte_source.h"

namespace {

// Clearing the lowest set bit leaves nothing of a power of two: 8 & 7 is 0, but 12 & 11 is 8. Zero
// would pass that test too, so it is ruled out first.
bool isPowerOfTwo(uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Row bytes for `width` pixels of `bits`, rounded up to 32 bits.
uint64_t paddedRowSize(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// Converts the first `width` pixels of one file row into red, green, blue.
void convertRow(const uint8_t* row, int bits, int width, const uint8_t* palette, uint8_t* rgb) {
  for (int x = 0; x < width; x++) {
    const uint8_t* bgr;
    if (bits == 24) {
      bgr = row + 3 * x;
    } else {
      unsigned index;
      if (bits == 8) {
        index = row[x];
      } else if (bits == 4) {
        // The left pixel is in the high half: byte 0xA3 gives index 10, then 3.
        index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
      } else {
        // The leftmost pixel is the top bit, so x = 10 reads bit 5 of the second byte.
        index = (row[x / 8] >> (7 - x % 8)) & 0x01;
      }
      bgr = palette + 4 * index;  // 2^bits entries: every index is inside
    }
    rgb[3 * x] = bgr[2];
    rgb[3 * x + 1] = bgr[1];
    rgb[3 * x + 2] = bgr[0];
  }
}

}  // namespace

// Five pixels take 16 bytes padded, 15 with BMP_NO_PADDING.
size_t bmpOutputRowSize(int width, int flags) {
  if (width <= 0) return 0;
  return (flags & BMP_NO_PADDING) ? static_cast<size_t>(3) * width
                                  : static_cast<size_t>(paddedRowSize(width, 24));
}

// Clears `out` without freeing it, so it must not still own pixels. Every return of 0 after that
// leaves it cleared.
int readBmpSource(ByteSource& in, int flags, BmpImage* out) {
  if (out == NULL) return 0;
  memset(out, 0, sizeof *out);

  uint8_t head[14];
  if (!in.read(head, sizeof head) || head[0] != 'B' || head[1] != 'M') return 0;
  const uint32_t dataOffset = le32(head + 10);

  uint8_t info[20];
  if (!in.read(info, sizeof info)) return 0;
  const uint32_t infoSize = le32(info);
  const int32_t width = static_cast<int32_t>(le32(info + 4));
  const int32_t signedHeight = static_cast<int32_t>(le32(info + 8));
  const int bits = le16(info + 14);
  const uint32_t compression = le32(info + 16);
  if (width <= 0 || signedHeight == 0 || compression != 0) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
  // Widened before the sign is turned, since -2147483648 has no positive counterpart in 32 bits.
  const int64_t height = signedHeight < 0 ? -static_cast<int64_t>(signedHeight) : signedHeight;
  if (width > kBmpMaxDimension || height > kBmpMaxDimension) return 0;
  if (!(flags & BMP_ANY_SIZE) && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) return 0;

  // Rows in the file are padded at their own depth: 5 pixels of 4 bits are 20 bits, stored in 4
  // bytes.
  const uint64_t fileRow = paddedRowSize(width, bits);
  const size_t outRow = bmpOutputRowSize(width, flags);

  std::vector<uint8_t> palette;
  if (bits <= 8) {
    // The palette follows the info header, which may be longer than the
    // 20 bytes read of it.
    const int64_t at = static_cast<int64_t>(in.position()) + infoSize - 20;
    // All 2^bits entries of 4 bytes are required, 1024 bytes for 8 bits, which keeps convertRow's
    // lookups inside the palette.
    palette.resize(static_cast<size_t>(4) << bits);
    if (at < 0 || !in.seek(static_cast<uint64_t>(at)) || !in.read(palette.data(), palette.size())) {
      return 0;
    }
  }

  // The rows must be there before room is made for them; where the source
  // cannot tell, room is made as they arrive.
  const uint64_t size = in.size();
  // The offset is compared first so that the unsigned subtraction after it cannot wrap.
  if (size != ByteSource::kUnknownSize &&
      (dataOffset > size || fileRow * static_cast<uint64_t>(height) > size - dataOffset)) {
    return 0;
  }
  if (!in.seek(dataOffset)) return 0;
  std::vector<uint8_t> row(static_cast<size_t>(fileRow));
  uint8_t* rgb = NULL;
  int64_t roomRows = 0;
  // About 64 KB to begin with, and at least one row: rows of 768 bytes give 65536 / 768 + 1 = 86.
  const int64_t firstRows = static_cast<int64_t>((size_t(1) << 16) / outRow) + 1;
  for (int64_t r = 0; r < height; r++) {
    // Room doubles each time it runs out, capped at the height: 86, 172, then 256 rows for a
    // height of 256. A short source thus fails before the whole size its header claims is
    // allocated.
    if (r == roomRows) {
      roomRows = r == 0 ? firstRows : 2 * r;
      if (roomRows > height) roomRows = height;
      uint8_t* more = static_cast<uint8_t*>(realloc(rgb, static_cast<size_t>(roomRows) * outRow));
      // A failed realloc leaves the old block allocated, so it is freed here.
      if (more == NULL) {
        free(rgb);
        return 0;
      }
      rgb = more;
    }
    if (!in.read(row.data(), row.size())) {
      free(rgb);
      return 0;
    }
    uint8_t* target = rgb + static_cast<size_t>(r) * outRow;
    convertRow(row.data(), bits, width, palette.data(), target);
    // realloc does not clear new memory, so the padding is zeroed; without padding the length is
    // 0.
    memset(target + 3 * static_cast<size_t>(width), 0, outRow - 3 * static_cast<size_t>(width));
  }
  // The rows came in the file's order (bottom-up files store the last row
  // first); turn them round when another order is wanted.
  const bool fileTopDown = signedHeight < 0;
  const bool wantTopDown = (flags & BMP_TOP_DOWN) != 0;
  // Swaps rows from both ends towards the middle, in place; the middle row of an odd height stays
  // put.
  if (fileTopDown != wantTopDown) {
    for (int64_t a = 0, b = height - 1; a < b; a++, b--) {
      uint8_t* ra = rgb + static_cast<size_t>(a) * outRow;
      uint8_t* rb = rgb + static_cast<size_t>(b) * outRow;
      for (size_t i = 0; i < outRow; i++) {
        const uint8_t t = ra[i];
        ra[i] = rb[i];
        rb[i] = t;
      }
    }
  }
  out->width = width;
  out->height = static_cast<int>(height);
  out->rgbData = rgb;
  return 1;
}

// The stream stays the caller's to close.
int readBmpStream(FILE* fp, int flags, BmpImage* out) {
  if (out == NULL) return 0;
  if (fp == NULL) {
    memset(out, 0, sizeof *out);
    return 0;
  }
  FileSource in(fp);
  return readBmpSource(in, flags, out);
}

int readBmpMemory(const uint8_t* data, size_t size, int flags, BmpImage* out) {
  MemorySource in(data, data == NULL ? 0 : size);
  return readBmpSource(in, flags, out);
}

int readBmp(const char* path, int flags, BmpImage* out) {
  if (out == NULL) return 0;
  memset(out, 0, sizeof *out);
  if (path == NULL) return 0;
  FILE* fp = fopen(path, "rb");
  if (fp == NULL) return 0;
  int ok = readBmpStream(fp, flags, out);
  fclose(fp);
  return ok;
}

// Clearing the record makes a second call harmless, as free accepts a null pointer.
void freeBmp(BmpImage* image) {
  if (image == NULL) return;
  free(image->rgbData);
  memset(image, 0, sizeof *image);
}
