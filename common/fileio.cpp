// Binary file primitives of edition 5.2 other than the single values (which
// are inline, common/binary_values.h): opening and closing, byte strings
// and fixed-length strings, copied into and out of the stream's own buffer
// (common/stream_buffer.h).
#include "common/fileio.h"

#include <string.h>

#include <string>

#include "common/stream_buffer.h"

namespace {

// Reads `len` bytes as one item into `buf`, which is written only when all
// of them arrived. Data is staged in chunks, so memory grows with what the
// stream actually holds, never with `len` alone.
int readItem(void* buf, int len, FILE* fp) {
  if (buf == NULL || len <= 0 || fp == NULL) return 0;
  const size_t total = static_cast<size_t>(len);
  unsigned char small[4096];
  if (total <= sizeof(small)) {
    if (!stream_buffer::read(fp, small, total)) return 0;
    memcpy(buf, small, total);
    return 1;
  }
  std::string staged;
  while (staged.size() < total) {
    size_t want = total - staged.size();
    if (want > sizeof(small)) want = sizeof(small);
    if (!stream_buffer::read(fp, small, want)) return 0;
    staged.append(reinterpret_cast<char*>(small), want);
  }
  memcpy(buf, staged.data(), total);
  return 1;
}

int writeItem(const void* buf, int len, FILE* fp) {
  if (buf == NULL || len <= 0 || fp == NULL) return 0;
  return stream_buffer::write(fp, buf, static_cast<size_t>(len)) ? 1 : 0;
}

}  // namespace

FILE* myfopenRead(const char* path) {
  return path == NULL ? NULL : fopen(path, "rb");
}

FILE* myfopenWrite(const char* path) {
  return path == NULL ? NULL : fopen(path, "wb");
}

int myfclose(FILE* fp) { return fp == NULL ? EOF : fclose(fp); }

int myfreadBytes(unsigned char* buf, int len, FILE* fp) {
  return readItem(buf, len, fp);
}

int myfwriteBytes(const unsigned char* buf, int len, FILE* fp) {
  return writeItem(buf, len, fp);
}

int myfreadString(char* buf, int len, FILE* fp) { return readItem(buf, len, fp); }

int myfwriteString(const char* buf, int len, FILE* fp) {
  return writeItem(buf, len, fp);
}
