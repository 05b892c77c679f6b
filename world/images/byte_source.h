// A readable sequence of bytes for the image readers: an open file or a
// block of memory. Reads are all-or-nothing; positions are absolute.
#ifndef KAVRA_WORLD_IMAGES_BYTE_SOURCE_H_
#define KAVRA_WORLD_IMAGES_BYTE_SOURCE_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

class ByteSource {
 public:
  // What a source that cannot tell its size is taken to hold.
  static const uint64_t kUnknownSize = UINT64_MAX;

  virtual ~ByteSource() {}
  // Reads exactly n bytes at the current position; false on a short read.
  virtual bool read(void* buf, size_t n) = 0;
  // Moves to an absolute position; false when it cannot.
  virtual bool seek(uint64_t pos) = 0;
  virtual uint64_t position() = 0;
  // The whole size, or kUnknownSize.
  virtual uint64_t size() = 0;
};

// An open stream; not closed by the source.
class FileSource : public ByteSource {
 public:
  explicit FileSource(FILE* fp) : fp_(fp) {}
  bool read(void* buf, size_t n) override;
  bool seek(uint64_t pos) override;
  uint64_t position() override;
  uint64_t size() override;

 private:
  FILE* fp_;
};

// Bytes in memory; not copied.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size), pos_(0) {}
  bool read(void* buf, size_t n) override;
  bool seek(uint64_t pos) override;
  uint64_t position() override { return pos_; }
  uint64_t size() override { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  uint64_t pos_;
};

// Reads exactly n bytes into a new malloc'ed buffer that grows as the bytes
// arrive, so that a source holding fewer takes no memory for the rest: NULL
// on a short read or when memory is short.
uint8_t* readGrowing(ByteSource& in, size_t n);

// Little-endian fields of a header read with ByteSource::read.
inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

#endif  // KAVRA_WORLD_IMAGES_BYTE_SOURCE_H_
