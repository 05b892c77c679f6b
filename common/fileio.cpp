// Binary file primitives (edition 5.2).
#include "common/fileio.h"

#include <string.h>

#include <string>

namespace {

// Little-endian encoding of an unsigned value of `n` bytes.
void encode(uint64_t v, unsigned char* out, int n) {
  // Byte i takes bits 8*i and up, so the stored layout does not depend on the machine's byte
  // order: 0x0102 with n = 2 becomes 02 01.
  for (int i = 0; i < n; i++) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t decode(const unsigned char* in, int n) {
  uint64_t v = 0;
  // Each byte is widened to 64 bits before the shift, because shifting a promoted int by 32 or
  // more is undefined. Bytes 02 01 give 0x0102 back.
  for (int i = 0; i < n; i++) v |= static_cast<uint64_t>(in[i]) << (8 * i);
  return v;
}

// Reads exactly n (<= 8) bytes; true on success.
bool readRaw(unsigned char* buf, int n, FILE* fp) {
  return fp != NULL && fread(buf, static_cast<size_t>(n), 1, fp) == 1;
}

int writeRaw(const unsigned char* buf, int n, FILE* fp) {
  if (fp == NULL) return 0;
  // The n bytes count as one item, so a partial write yields 0 rather than a byte count.
  return fwrite(buf, static_cast<size_t>(n), 1, fp) == 1 ? 1 : 0;
}

template <typename U>
int readUnsigned(U* value, FILE* fp) {
  // The width in the file is the size of U, so the type a caller picks fixes the format: uint16_t
  // moves 2 bytes, uint64_t moves 8.
  unsigned char b[sizeof(U)];
  // A short read returns here, before *value is assigned; the typed readers below rely on this to
  // leave their destination unchanged.
  if (!readRaw(b, sizeof(U), fp)) return 0;
  *value = static_cast<U>(decode(b, sizeof(U)));
  return 1;
}

template <typename U>
int writeUnsigned(U value, FILE* fp) {
  unsigned char b[sizeof(U)];
  encode(static_cast<uint64_t>(value), b, sizeof(U));
  return writeRaw(b, sizeof(U), fp);
}

// Reads `len` bytes as one item into `buf`, which is written only when all
// of them arrived. Data is staged in chunks, so memory grows with what the
// stream actually holds, never with `len` alone.
int readItem(void* buf, int len, FILE* fp) {
  // A negative len has to be refused before the cast to size_t, which would turn it into a huge
  // count.
  if (buf == NULL || len <= 0 || fp == NULL) return 0;
  const size_t total = static_cast<size_t>(len);
  unsigned char small[4096];
  if (total <= sizeof(small)) {
    if (fread(small, total, 1, fp) != 1) return 0;
    memcpy(buf, small, total);
    return 1;
  }
  std::string staged;
  while (staged.size() < total) {
    size_t want = total - staged.size();
    // A len of 5000 is read as 4096 bytes and then 904.
    if (want > sizeof(small)) want = sizeof(small);
    size_t got = fread(small, 1, want, fp);
    staged.append(reinterpret_cast<char*>(small), got);
    // A short chunk means end of file or an error. Nothing has reached buf yet, though the stream
    // has moved past the bytes it gave.
    if (got < want) return 0;
  }
  memcpy(buf, staged.data(), total);
  return 1;
}

int writeItem(const void* buf, int len, FILE* fp) {
  if (buf == NULL || len <= 0 || fp == NULL) return 0;
  return fwrite(buf, static_cast<size_t>(len), 1, fp) == 1 ? 1 : 0;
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
  // The cast keeps the two's complement bits, so -1 is stored as FF FF FF FF and myfreadInt turns
  // it back into -1. The pointer is dereferenced before the stream is checked, so it must not be
  // null.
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
  // The stored width is 8 bytes whatever the width of kavra_ulong, hence the fixed uint64_t here
  // and in myfwriteLong.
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
  // Copying the bits avoids a numeric conversion and the aliasing rules, so the exact pattern
  // survives; 1.0f is held in the file as 00 00 80 3F.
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
  if (!readRaw(&b, 1, fp)) return 0;
  *value = b != 0;
  return 1;
}

int myfwriteBool(const bool* value, FILE* fp) {
  unsigned char b = *value ? 1 : 0;
  return writeRaw(&b, 1, fp);
}

int myfreadChar(unsigned char* value, FILE* fp) { return readUnsigned(value, fp); }

int myfwriteChar(const unsigned char* value, FILE* fp) {
  return writeRaw(value, 1, fp);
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
