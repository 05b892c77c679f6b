// The binary value primitives of edition 5.2, inline: each moves the bytes
// of one value between the caller and the stream's own buffer
// (common/stream_buffer.h), in little-endian order. Included by
// common/fileio.h, which declares them and says what they do.
#ifndef KAVRA_COMMON_BINARY_VALUES_H_
#define KAVRA_COMMON_BINARY_VALUES_H_

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "common/kavra_types.h"
#include "common/stream_buffer.h"

namespace binary_values {

// The bytes of an unsigned value in little-endian order, the files' order:
// on a little-endian machine the value's own bytes.
template <typename U>
inline void encode(U v, unsigned char (&out)[sizeof(U)]) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  memcpy(out, &v, sizeof(U));
#else
  for (size_t i = 0; i < sizeof(U); i++) out[i] = static_cast<unsigned char>(v >> (8 * i));
#endif
}

template <typename U>
inline U decode(const unsigned char (&in)[sizeof(U)]) {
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
inline int readUnsigned(U* value, FILE* fp) {
  unsigned char b[sizeof(U)];
  if (fp == NULL || !stream_buffer::read(fp, b, sizeof(U))) return 0;
  *value = decode<U>(b);
  return 1;
}

template <typename U>
inline int writeUnsigned(U value, FILE* fp) {
  unsigned char b[sizeof(U)];
  encode(value, b);
  return fp != NULL && stream_buffer::write(fp, b, sizeof(U)) ? 1 : 0;
}

}  // namespace binary_values

inline int myfreadInt(int32_t* value, FILE* fp) {
  uint32_t u;
  if (binary_values::readUnsigned(&u, fp) != 1) return 0;
  *value = static_cast<int32_t>(u);
  return 1;
}

inline int myfwriteInt(const int32_t* value, FILE* fp) {
  return binary_values::writeUnsigned(static_cast<uint32_t>(*value), fp);
}

inline int myfreadShort(int16_t* value, FILE* fp) {
  uint16_t u;
  if (binary_values::readUnsigned(&u, fp) != 1) return 0;
  *value = static_cast<int16_t>(u);
  return 1;
}

inline int myfwriteShort(const int16_t* value, FILE* fp) {
  return binary_values::writeUnsigned(static_cast<uint16_t>(*value), fp);
}

inline int myfreadLong(kavra_ulong* value, FILE* fp) {
  uint64_t u;
  if (binary_values::readUnsigned(&u, fp) != 1) return 0;
  *value = static_cast<kavra_ulong>(u);
  return 1;
}

inline int myfwriteLong(const kavra_ulong* value, FILE* fp) {
  return binary_values::writeUnsigned(static_cast<uint64_t>(*value), fp);
}

inline int myfreadLongLong(uint64_t* value, FILE* fp) { return binary_values::readUnsigned(value, fp); }

inline int myfwriteLongLong(const uint64_t* value, FILE* fp) {
  return binary_values::writeUnsigned(*value, fp);
}

inline int myfreadFloat(float* value, FILE* fp) {
  uint32_t u;
  if (binary_values::readUnsigned(&u, fp) != 1) return 0;
  memcpy(value, &u, sizeof(u));
  return 1;
}

inline int myfwriteFloat(const float* value, FILE* fp) {
  uint32_t u;
  memcpy(&u, value, sizeof(u));
  return binary_values::writeUnsigned(u, fp);
}

inline int myfreadDouble(double* value, FILE* fp) {
  uint64_t u;
  if (binary_values::readUnsigned(&u, fp) != 1) return 0;
  memcpy(value, &u, sizeof(u));
  return 1;
}

inline int myfwriteDouble(const double* value, FILE* fp) {
  uint64_t u;
  memcpy(&u, value, sizeof(u));
  return binary_values::writeUnsigned(u, fp);
}

// Any non-zero byte reads as true, so a damaged byte never makes an
// invalid bool.
inline int myfreadBool(bool* value, FILE* fp) {
  unsigned char b;
  if (binary_values::readUnsigned(&b, fp) != 1) return 0;
  *value = b != 0;
  return 1;
}

inline int myfwriteBool(const bool* value, FILE* fp) {
  return binary_values::writeUnsigned(static_cast<unsigned char>(*value ? 1 : 0), fp);
}

inline int myfreadChar(unsigned char* value, FILE* fp) { return binary_values::readUnsigned(value, fp); }

inline int myfwriteChar(const unsigned char* value, FILE* fp) {
  return binary_values::writeUnsigned(*value, fp);
}

#endif  // KAVRA_COMMON_BINARY_VALUES_H_
