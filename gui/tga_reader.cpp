/*
 * Decodes a TGA source into an Image by opening it twice. loadTgaFrom compares the first 12 bytes
 * with three fixed headers to pick a reader function, then opens the source again, lets readHeader
 * consume the 18 header bytes and calls that function with the stream at the first byte after
 * them. The file and memory entry points differ only in the opener they pass. File bytes go
 * through Reader into a GrowingBuffer on the stack, which frees itself on an early return; the
 * true-colour readers hand it to the image once it is full.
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
// A matching header fixes the palette at 256 entries of 3 bytes, so readColorMapped reads this
// many bytes without looking at the header's palette fields.
const size_t kPaletteBytes = 256 * 3;

// Buffered reads from a stream, with the number of bytes left when the
// stream can tell it (regular files and memory streams can).
class Reader {
 public:
  // Measures by seeking to the end, then restores the position so that the first refill starts
  // where the caller stood. If ftell or fseek fails, as on a pipe, known_ stays SIZE_MAX.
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
      // Refills only when the buffer is used up, so one request may span several refills. On a
      // false return, part of `out` may already be written.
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
    // Adds what is not yet fetched to what is fetched but not handed out. With 100018 bytes, one
    // refill of 32768 and 18 bytes read: 100018 - 32768 + 32750 = 100000.
    if (known_ == SIZE_MAX) return SIZE_MAX;
    return known_ - consumed_ + (len_ - pos_);
  }

 private:
  // Overwrites the whole buffer, so it may run only when pos_ == len_. At the end of the stream
  // len_ becomes 0, which keeps that condition true.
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

// A malloc'ed buffer that grows by doubling up to a limit, so that what is
// taken follows what the stream has given.
class GrowingBuffer {
 public:
  explicit GrowingBuffer(size_t limit) : limit_(limit) {}
  ~GrowingBuffer() { free(data_); }
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;

  // Makes room for at least n bytes (n <= limit); false when memory is short.
  bool reserve(size_t n) {
    if (n <= capacity_) return true;
    size_t grown = capacity_ < kFirst / 2 ? kFirst : 2 * capacity_;
    // A request above the doubled size wins, otherwise the limit caps it. With a limit of 100000,
    // reserve(3) takes 65536 bytes and reserve(65537) takes 100000, not 131072.
    grown = grown < n ? n : grown > limit_ ? limit_ : grown;
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated; data_ must still hold it for the destructor.
    unsigned char* more = static_cast<unsigned char*>(realloc(data_, grown));
    if (!more) return false;
    data_ = more;
    capacity_ = grown;
    return true;
  }
  unsigned char* data() { return data_; }
  // Hands the buffer over (malloc'ed); the object is empty afterwards.
  unsigned char* release() {
    unsigned char* d = data_;
    data_ = nullptr;
    capacity_ = 0;
    return d;
  }

 private:
  static const size_t kFirst = 1 << 16;
  unsigned char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t limit_;
};

enum ReadResult { READ_OK, READ_SHORT, READ_NO_MEMORY };

// Reads exactly n bytes into `buffer`, taking memory only as they arrive.
ReadResult readGrowing(Reader* in, size_t n, GrowingBuffer* buffer) {
  size_t got = 0;
  while (got < n) {
    // Each step doubles what has already arrived: 200000 bytes are read up to 65536, then 131072,
    // then 200000. A short stream thus stops the growth early.
    size_t want = got == 0 ? size_t(1) << 16 : 2 * got;
    if (want > n) want = n;
    if (!buffer->reserve(want)) return READ_NO_MEMORY;
    if (!in->read(buffer->data() + got, want - got)) return READ_SHORT;
    got = want;
  }
  return READ_OK;
}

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
  // The source has been opened anew, so its bytes may differ from those that chose the reader.
  // Reading all 18 also leaves the stream at the palette or pixel data.
  if (!in->read(bytes, sizeof bytes) || memcmp(bytes, expected, 12) != 0)
    return Logger::writeErrorLog("Could not process file at -> " + path);
  // Low byte first: 128 and 2 give 128 + 2 * 256 = 640.
  header->width = uint16_t(bytes[12] | (bytes[13] << 8));
  header->height = uint16_t(bytes[14] | (bytes[15] << 8));
  header->bitsPerPixel = bytes[16];
  return true;
}

// A side equal to MAX_SIDE is still accepted. The readers report a larger one with their
// out-of-memory message.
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
  // The cast comes first so that the product is formed in size_t; two 16-bit sides multiplied as
  // int could overflow. 640 x 480 at 3 components gives 921600.
  size_t bytes = size_t(h.width) * h.height * components;
  // The old pixels go before the new ones are gathered, so both are not held at once.
  image->freeData();
  if (tooLarge(h)) return Logger::writeErrorLog("Unable to allocate memory for image ->" + path);
  GrowingBuffer pixels(bytes);
  // A stream of unknown length reports SIZE_MAX and passes this test; readGrowing then finds out
  // whether it is short. Bytes after the pixels are ignored.
  ReadResult read = in->remaining() < bytes ? READ_SHORT : readGrowing(in, bytes, &pixels);
  if (read == READ_NO_MEMORY) return Logger::writeErrorLog("Unable to allocate memory for image ->" + path);
  if (read == READ_SHORT) return Logger::writeErrorLog("Error reading data for image ->" + path);
  image->adoptData(pixels.release());
  return true;
}

// Decodes packets until width * height pixels are stored, swapping blue and red on the way. Only
// the total is checked, so a packet may run across the end of a row.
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

  // The pixels are taken as packets store them: a file whose packets end
  // early has taken no more than twice what it filled.
  image->freeData();
  if (tooLarge(h)) return Logger::writeErrorLog("Unable to allocate memory for image -> " + path);
  GrowingBuffer buffer(total * components);
  const char* noMemory = "Unable to allocate memory for image -> ";

  size_t stored = 0;
  unsigned char pixel[4];
  const char* failure = nullptr;
  // A break inside the raw-packet loop leaves only that loop; the test of `failure` here is what
  // ends the decoding.
  while (stored < total && !failure) {
    unsigned char head;
    if (!in->readByte(&head)) {
      failure = "Could not read RLE chunk header";
    } else if (head >= 128) {
      if (!in->read(pixel, components)) {
        failure = "Unable to read image data -> ";
        break;
      }
      // A run packet repeats one pixel: head 128 means 1 copy, 255 means 128.
      size_t count = size_t(head) - 127;
      // stored never exceeds total, so the subtraction cannot wrap. A run that is too long is
      // refused before any of it is written.
      if (count > total - stored) {
        failure = "Too many pixels read";
        break;
      }
      if (!buffer.reserve((stored + count) * components)) {
        failure = noMemory;
        break;
      }
      // Taken after reserve, since growing may move the buffer and leave an earlier pointer stale.
      unsigned char* out = buffer.data() + stored * components;
      for (size_t i = 0; i < count; ++i, out += components) {
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        if (components == 4) out[3] = pixel[3];
      }
      stored += count;
    } else {
      // A raw packet holds head + 1 pixels, so head 0 still carries one.
      for (int i = 0; i <= head; ++i) {
        if (!in->read(pixel, components)) {
          failure = "Could not read image data -> ";
          break;
        }
        // Tested after the read, so a packet that overruns the image and also lacks data reports
        // the failed read. With total 10, stored 8 and head 4, two pixels are stored and the third
        // fails here.
        if (stored == total) {
          failure = "Too many pixels read";
          break;
        }
        if (!buffer.reserve((stored + 1) * components)) {
          failure = noMemory;
          break;
        }
        unsigned char* out = buffer.data() + stored * components;
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
        if (components == 4) out[3] = pixel[3];
        ++stored;
      }
    }
  }
  if (failure) {
    std::string message = failure;
    // Only messages ending in the arrow get the path appended. The size test keeps the compare
    // position from wrapping.
    if (message.size() > 4 && message.compare(message.size() - 4, 4, " -> ") == 0) message += path;
    return Logger::writeErrorLog(message);
  }
  // Without a failure the loop ends only at stored == total, so every byte of the image has been
  // written.
  image->adoptData(buffer.release());
  return true;
}

bool readColorMapped(Image* image, Reader* in, const Header& h, const std::string& path) {
  if (h.width == 0 || h.height == 0 || h.bitsPerPixel != 8)
    return Logger::writeErrorLog(
        "The height or width is less than zero, or the TGA is not 8 bpp -> " + path);
  unsigned char palette[kPaletteBytes];
  if (!in->read(palette, sizeof palette)) {
    image->freeData();
    return Logger::writeErrorLog("Error reading data for palette");
  }
  const size_t count = size_t(h.width) * h.height;
  image->freeData();
  if (tooLarge(h)) return Logger::writeErrorLog("Unable to allocate memory for indices");
  // Holds one index byte per pixel, not the final pixels; it is freed on return, after the
  // expansion below.
  GrowingBuffer buffer(count);
  ReadResult read = in->remaining() < count ? READ_SHORT : readGrowing(in, count, &buffer);
  if (read == READ_NO_MEMORY) return Logger::writeErrorLog("Unable to allocate memory for indices");
  if (read == READ_SHORT) return Logger::writeErrorLog("Error reading data for indices");
  const unsigned char* indices = buffer.data();
  image->setWidth(h.width);
  image->setHeight(h.height);
  image->setComponents(3);
  image->setFormat(glenum::RGB);
  image->setInternalFormat(glenum::RGB8);
  // The call takes no size, so the sides and component count are set on the image before it.
  unsigned char* pixels = image->allocateData();
  if (!pixels) return Logger::writeErrorLog("Unable to allocate memory for ->" + path);
  for (size_t i = 0; i < count; ++i) {
    // No range check is needed: the largest index, 255, starts at byte 765 and its last byte is
    // 767, the end of the palette. The swap turns the entry's blue-green-red into red-green-blue.
    const unsigned char* entry = palette + 3 * indices[i];
    pixels[3 * i] = entry[2];
    pixels[3 * i + 1] = entry[1];
    pixels[3 * i + 2] = entry[0];
  }
  return true;
}

}  // namespace

bool loadTgaFrom(Image* image, const TgaOpener& open, const std::string& path) {
  FILE* file = open();
  if (!file) return Logger::writeErrorLog("Could not find file -> " + path);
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

  // The opener must give a stream at byte 0 again, because readHeader expects the complete header.
  file = open();
  if (!file) return Logger::writeErrorLog(reopenFailure + path);
  bool ok = false;
  {
    // Reader only borrows the FILE; it is closed below whether or not reading succeeded.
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
        // NULL or zero bytes become an empty stream and so take the same path as an empty file.
        if (size == 0 || !bytes) return fopen("/dev/null", "rb");
        // fmemopen wants a non-const pointer, but a stream opened for reading does not write to
        // it. The bytes must stay valid for the whole call, as they are opened twice.
        return fmemopen(const_cast<unsigned char*>(bytes), size, "rb");
      },
      "memory");
}
