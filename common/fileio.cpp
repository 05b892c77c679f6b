// Binary file primitives (edition 5.2): each value's bytes are copied
// into or out of the stream's own buffer (common/stream_buffer.h).
#include "common/fileio.h"

#include <string.h>

#include <string>

#include "common/stream_buffer.h"

namespace {

// The bytes of an unsigned value in little-endian order, the files' order:
// on a little-endian machine the value's own bytes.
template <typename U>
void encode(U v, unsigned char (&out)[sizeof(U)]) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  memcpy(out, &v, sizeof(U));
#else
  for (size_t i = 0; i < sizeof(U); i++) out[i] = static_cast<unsigned char>(v >> (8 * i));
#endif
}

template <typename U>
U decode(const unsigned char (&in)[sizeof(U)]) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  U v;
  memcpy(&v, in, sizeof(U));
  return v;
#else
  U v = 0;
  for (size_t i = 0; i < sizeof(U); i++) v |= static_cast<U>(in[i]) << (8 * i);
  return v;
#endif
}

template <typename U>
int readUnsigned(U* value, FILE* fp) {
  unsigned char b[sizeof(U)];
  if (fp == NULL || !stream_buffer::read(fp, b, sizeof(U))) return 0;
  *value = decode<U>(b);
  return 1;
}

template <typename U>
int writeUnsigned(U value, FILE* fp) {
  unsigned char b[sizeof(U)];
  encode(value, b);
  return fp != NULL && stream_buffer::write(fp, b, sizeof(U)) ? 1 : 0;
}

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

int myfreadInt(int32_t* value, FILE* fp) {
  uint32_t u;
  if (readUnsigned(&u, fp) != 1) return 0;
  *value = static_cast<int32_t>(u);
  return 1;
}

int myfwriteInt(const int32_t* value, FILE* fp) {
  return writeUnsigned(static_cast<uint32_t>(*value), fp);
}

int myfreadShort(int16_t* value, FILE* fp) {
  uint16_t u;
  if (readUnsigned(&u, fp) != 1) return 0;
  *value = static_cast<int16_t>(u);
  return 1;
}

int myfwriteShort(const int16_t* value, FILE* fp) {
  return writeUnsigned(static_cast<uint16_t>(*value), fp);
}

int myfreadLong(kavra_ulong* value, FILE* fp) {
  uint64_t u;
  if (readUnsigned(&u, fp) != 1) return 0;
  *value = static_cast<kavra_ulong>(u);
  return 1;
}

int myfwriteLong(const kavra_ulong* value, FILE* fp) {
  return writeUnsigned(static_cast<uint64_t>(*value), fp);
}

int myfreadLongLong(uint64_t* value, FILE* fp) { return readUnsigned(value, fp); }

int myfwriteLongLong(const uint64_t* value, FILE* fp) {
  return writeUnsigned(*value, fp);
}

int myfreadFloat(float* value, FILE* fp) {
  uint32_t u;
  if (readUnsigned(&u, fp) != 1) return 0;
  memcpy(value, &u, sizeof(u));
  return 1;
}

int myfwriteFloat(const float* value, FILE* fp) {
  uint32_t u;
  memcpy(&u, value, sizeof(u));
  return writeUnsigned(u, fp);
}

int myfreadDouble(double* value, FILE* fp) {
  uint64_t u;
  if (readUnsigned(&u, fp) != 1) return 0;
  memcpy(value, &u, sizeof(u));
  return 1;
}

int myfwriteDouble(const double* value, FILE* fp) {
  uint64_t u;
  memcpy(&u, value, sizeof(u));
  return writeUnsigned(u, fp);
}

// Any non-zero byte reads as true, so a damaged byte never makes an
// invalid bool.
int myfreadBool(bool* value, FILE* fp) {
  unsigned char b;
  if (readUnsigned(&b, fp) != 1) return 0;
  *value = b != 0;
  return 1;
}

int myfwriteBool(const bool* value, FILE* fp) {
  return writeUnsigned(static_cast<unsigned char>(*value ? 1 : 0), fp);
}

int myfreadChar(unsigned char* value, FILE* fp) { return readUnsigned(value, fp); }

int myfwriteChar(const unsigned char* value, FILE* fp) {
  return writeUnsigned(*value, fp);
}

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
