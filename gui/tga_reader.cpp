/*
 * Decodes a TGA picture by opening its source twice: loadTgaFrom matches the first 12 bytes
 * against three fixed headers, then opens the source again and gives a buffered Reader to the
 * function chosen for that header. Each of those functions checks size and depth, sets the image's
 * properties and weighs the bytes left against what the picture needs. The file and memory entry
 * points differ only in the opener and the name they pass.
 */
#include "gui/tga_reader.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>

#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/logger.h"

namespace {

const unsigned char kTrueColorHeader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kRleTrueColorHeader[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kColorMappedHeader[12] = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0};
const size_t kPaletteBytes = 256 * 3;

// Buffered reads from a stream, with the number of bytes left when the
// stream can tell it (regular files and memory streams can).
class Reader {
 public:
  // Measures the stream by seeking to its end and back to where it stood. If the position or the
  // end cannot be had, known_ stays SIZE_MAX and the callers' length checks leave it to the reads
  // to find the end.
  explicit Reader(FILE* file) : file_(file) {
    long here = ftell(file);
    if (here >= 0 && fseek(file, 0, SEEK_END) == 0) {
      long end = ftell(file);
      if (end >= here) known_ = static_cast<size_t>(end - here);
      fseek(file, here, SEEK_SET);
    }
  }

  // Fills `out` with exactly n bytes, else false.
  bool read(void* out, size_t n) {
    unsigned char* dst = static_cast<unsigned char*>(out);
    while (n > 0) {
      // Refills only once the buffer is used up, since refill overwrites it; a larger request
      // takes several rounds.
      if (pos_ == len_ && !refill()) return false;
      size_t take = len_ - pos_ < n ? len_ - pos_ : n;
      memcpy(dst, buf_ + pos_, take);
      pos_ += take;
      dst += take;
      n -= take;
    }
    return true;
  }

  bool readByte(unsigned char* out) {
    if (pos_ == len_ && !refill()) return false;
    *out = buf_[pos_++];
    return true;
  }

  // Bytes still to come, or SIZE_MAX when the stream cannot say.
  size_t remaining() const {
    if (known_ == SIZE_MAX) return SIZE_MAX;
    // Adds the bytes not yet fetched to those fetched but unread. For a 100000-byte file after the
    // 18 header bytes: 100000 - 32768 + (32768 - 18) = 99982.
    return known_ - consumed_ + (len_ - pos_);
  }

 private:
  bool refill() {
    len_ = fread(buf_, 1, sizeof buf_, file_);
    pos_ = 0;
    consumed_ += len_;
    return len_ > 0;
  }

  FILE* file_;
  unsigned char buf_[1 << 15];
  size_t pos_ = 0, len_ = 0;
  size_t known_ = SIZE_MAX;  // bytes after the position at construction
  size_t consumed_ = 0;      // bytes fetched into buf_ so far
};

struct Header {
  uint16_t width = 0;
  uint16_t height = 0;
  int bitsPerPixel = 0;
};

// Reads the 12 identifying bytes once more, checks them against `expected`,
// and the 6 bytes of width, height, depth and descriptor after them.
bool readHeader(Reader* in, const unsigned char* expected, Header* header,
                const std::string& path) {
  unsigned char bytes[18];
  if (!in->read(bytes, sizeof bytes) || memcmp(bytes, expected, 12) != 0)
    return Logger::writeErrorLog("Could not process file at -> " + path);
  // Low byte first, whatever the host's byte order: bytes 64 and 1 give 64 + 256 = 320.
  header->width = uint16_t(bytes[12] | (bytes[13] << 8));
  header->height = uint16_t(bytes[14] | (bytes[15] << 8));
  header->bitsPerPixel = bytes[16];
  return true;
}

// Tests each side by itself; the readers report an oversized picture in the same way as a failed
// allocation.
bool tooLarge(const Header& h) { return h.width > Image::MAX_SIDE || h.height > Image::MAX_SIDE; }

bool readTrueColor(Image* image, Reader* in, const Header& h, const std::string& path) {
  if (h.width == 0 || h.height == 0 || (h.bitsPerPixel != 24 && h.bitsPerPixel != 32))
    return Logger::writeErrorLog(
        "The height or width is less than zero, or the TGA is not 24 bpp -> " + path);
  int components = h.bitsPerPixel / 8;
  image->setWidth(h.width);
  image->setHeight(h.height);
  image->setComponents(components);
  image->setFormat(components == 3 ? glenum::BGR : glenum::BGRA);
  image->setInternalFormat(components == 3 ? glenum::RGB8 : glenum::RGBA8);
  // Widened to size_t before multiplying, because 65535 * 65535 would overflow int.
  size_t bytes = size_t(h.width) * h.height * components;
  if (tooLarge(h)) {
    image->freeData();
    return Logger::writeErrorLog("Unable to allocate memory for image ->" + path);
  }
  if (in->remaining() < bytes) {
    image->freeData();
    return Logger::writeErrorLog("Error reading data for image ->" + path);
  }
  unsigned char* pixels = image->allocateData();
  if (!pixels) return Logger::writeErrorLog("Unable to allocate memory for image ->" + path);
  if (!in->read(pixels, bytes)) {
    image->freeData();
    return Logger::writeErrorLog("Error reading data for image ->" + path);
  }
  return true;
}

bool readRleTrueColor(Image* image, Reader* in, const Header& h, const std::string& path) {
  if (h.width == 0 || h.height == 0 || (h.bitsPerPixel != 24 && h.bitsPerPixel != 32))
    return Logger::writeErrorLog(
        "The height or width is less than zero, or the TGA is not 24 bpp -> " + path);
  const int components = h.bitsPerPixel / 8;
  image->setWidth(h.width);
  image->setHeight(h.height);
  image->setComponents(components);
  image->setFormat(components == 3 ? glenum::RGB : glenum::RGBA);
  image->setInternalFormat(components == 3 ? glenum::RGB8 : glenum::RGBA8);
  const size_t total = size_t(h.width) * h.height;

  // A packet takes at least 1 + components bytes and stores at most 128
  // pixels, so the bytes left bound what the file can hold. The buffer needs
  // no more than that bound: decoding fails at the end of the data first.
  size_t limit = total;
  size_t left = in->remaining();
  // Example with 3 components: 1000 x 1000 pixels need at least 7813 packets, but 400 bytes hold
  // at most 100, so limit is 12800 pixels. If enough packets could fit, limit stays total, so a
  // decode that succeeds has a full-size buffer.
  if (left != SIZE_MAX && left / (1 + components) < (total + 127) / 128)
    limit = left / (1 + components) * 128;
  unsigned char* pixels = nullptr;
  // The extra byte keeps the request above zero when limit is 0. A null result then means a failed
  // allocation, and a file that is too short is reported by the decoding loop.
  if (!tooLarge(h)) pixels = static_cast<unsigned char*>(malloc(limit * components + 1));
  if (!pixels) {
    image->freeData();
    return Logger::writeErrorLog("Unable to allocate memory for image -> " + path);
  }

  size_t stored = 0;
  unsigned char pixel[4];
  const char* failure = nullptr;
  while (stored < total && !failure) {
    unsigned char head;
    if (!in->readByte(&head)) {
      failure = "Could not read RLE chunk header";
    } else if (head >= 128) {
      if (!in->read(pixel, components)) {
        failure = "Unable to read image data -> ";
        break;
      }
      // A run packet repeats one pixel head - 127 times: 128 gives 1 and 255 gives 128. The whole
      // run is checked against the space left before any of it is written.
      size_t count = size_t(head) - 127;
      if (count > total - stored) {
        failure = "Too many pixels read";
        break;
      }
      unsigned char* out = pixels + stored * components;
      for (size_t i = 0; i < count; ++i, out += components) {
        // The file stores blue first; swapping bytes 0 and 2 gives the RGB or RGBA order declared
        // above.
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        if (components == 4) out[3] = pixel[3];
      }
      stored += count;
    } else {
      // A literal packet carries head + 1 pixels, so 0 means one and 127 means 128. A break here
      // leaves only the inner loop; the outer condition then sees failure and stops.
      for (int i = 0; i <= head; ++i) {
        if (!in->read(pixel, components)) {
          failure = "Could not read image data -> ";
          break;
        }
        // Checked before each store, since a packet can run past the last pixel. The read comes
        // first, so data ending at that point is reported as a read failure instead.
        if (stored == total) {
          failure = "Too many pixels read";
          break;
        }
        unsigned char* out = pixels + stored * components;
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        if (components == 4) out[3] = pixel[3];
        ++stored;
      }
    }
  }
  if (failure) {
    free(pixels);
    image->freeData();
    std::string message = failure;
    if (message.size() > 4 && message.compare(message.size() - 4, 4, " -> ") == 0) message += path;
    return Logger::writeErrorLog(message);
  }
  image->adoptData(pixels);
  return true;
}

bool readColorMapped(Image* image, Reader* in, const Header& h, const std::string& path) {
  if (h.width == 0 || h.height == 0 || h.bitsPerPixel != 8)
    return Logger::writeErrorLog(
        "The height or width is less than zero, or the TGA is not 8 bpp -> " + path);
  unsigned char palette[kPaletteBytes];
  // The palette has to be consumed before remaining is asked, so that the count covers the indices
  // alone.
  if (!in->read(palette, sizeof palette)) {
    image->freeData();
    return Logger::writeErrorLog("Error reading data for palette");
  }
  const size_t count = size_t(h.width) * h.height;
  if (!tooLarge(h) && in->remaining() < count) {
    image->freeData();
    return Logger::writeErrorLog("Error reading data for indices");
  }
  unsigned char* indices = tooLarge(h) ? nullptr : static_cast<unsigned char*>(malloc(count));
  if (!indices) {
    image->freeData();
    return Logger::writeErrorLog("Unable to allocate memory for indices");
  }
  if (!in->read(indices, count)) {
    free(indices);
    image->freeData();
    return Logger::writeErrorLog("Error reading data for indices");
  }
  image->setWidth(h.width);
  image->setHeight(h.height);
  image->setComponents(3);
  image->setFormat(glenum::RGB);
  image->setInternalFormat(glenum::RGB8);
  unsigned char* pixels = image->allocateData();
  if (!pixels) {
    free(indices);
    return Logger::writeErrorLog("Unable to allocate memory for ->" + path);
  }
  for (size_t i = 0; i < count; ++i) {
    // An index is at most 255, so the last byte reached is 3 * 255 + 2 = 767, the end of the
    // palette. Entries are blue first and are stored red first.
    const unsigned char* entry = palette + 3 * indices[i];
    pixels[3 * i] = entry[2];
    pixels[3 * i + 1] = entry[1];
    pixels[3 * i + 2] = entry[0];
  }
  free(indices);
  return true;
}

}  // namespace

bool loadTgaFrom(Image* image, const TgaOpener& open, const std::string& path) {
  FILE* file = open();
  if (!file) return Logger::writeErrorLog("Could not find file -> " + path);
  // Zeroed so that the comparisons below see defined bytes when the file has fewer than 12.
  unsigned char header[12] = {0};
  size_t got = fread(header, 1, sizeof header, file);
  fclose(file);
  if (got < sizeof header) Logger::writeErrorLog("Error reading header for file -> " + path);

  typedef bool (*ReadFn)(Image*, Reader*, const Header&, const std::string&);
  ReadFn read = nullptr;
  const unsigned char* expected = header;
  const char* reopenFailure = "Could not load file at -> ";
  if (memcmp(header, kTrueColorHeader, 12) == 0) {
    read = readTrueColor;
    expected = kTrueColorHeader;
  } else if (memcmp(header, kRleTrueColorHeader, 12) == 0) {
    read = readRleTrueColor;
    expected = kRleTrueColorHeader;
  } else if (memcmp(header, kColorMappedHeader, 12) == 0) {
    read = readColorMapped;
    expected = kColorMappedHeader;
    reopenFailure = "Could not find file at -> ";
  } else {
    return Logger::writeErrorLog("Unrecognized TGA format -> " + path);
  }

  // The new stream starts at byte 0, so readHeader reads the 12 bytes again, which also catches a
  // source that changed between the two openings.
  file = open();
  if (!file) return Logger::writeErrorLog(reopenFailure + path);
  bool ok = false;
  {
    Reader in(file);
    Header h;
    if (readHeader(&in, expected, &h, path)) ok = read(image, &in, h, path);
  }
  fclose(file);
  return ok;
}

bool loadTgaFile(Image* image, const std::string& path) {
  return loadTgaFrom(image, [&path]() { return fopen(path.c_str(), "rb"); }, path);
}

bool loadTgaMemory(Image* image, const unsigned char* bytes, size_t size) {
  return loadTgaFrom(
      image,
      [bytes, size]() -> FILE* {
        // An empty or null buffer becomes an empty stream, so it fails at the header and not at
        // the open. The cast below only suits fmemopen's parameter type; mode rb does not write.
        if (size == 0 || !bytes) return fopen("/dev/null", "rb");
        return fmemopen(const_cast<unsigned char*>(bytes), size, "rb");
      },
      "memory");
}
