// File location and the file primitives through which every saved value of
// the library passes.
//
// Path look-up: getPath(dir, name) finds `name` inside the first existing
// folder `dir` under $KAVRA_HOME, the working directory or its two parents
// (edition 5.0 skips the working directory). The result is a new string
// from malloc that the caller frees; NULL when `name` is NULL or empty. A
// name beginning with "." or "/" is returned as a copy.
//
// Value primitives take the value's address first and the stream last (the
// sized ones take buffer, length, stream). A read that fails leaves the
// destination unchanged.
//   Edition 5.2: raw little-endian bytes; every call returns the number of
//     whole items transferred: 1 on success, 0 at end of file, on an error,
//     for a partial transfer and for a length of 0 or less.
//   Edition 5.0: one text value per line; reads return the scan result
//     (1 read, 0 no match, negative at end of file), writes the number of
//     characters written; the string calls return the characters stored or
//     written between the quotes.
// Callers that only need to know whether a value was transferred test the
// result for == 1 (the string calls in 5.0 excepted).
#ifndef KAVRA_COMMON_FILEIO_H_
#define KAVRA_COMMON_FILEIO_H_

#include <stdint.h>
#include <stdio.h>

#include "common/edition.h"
#include "common/kavra_types.h"

char* getPath(const char* dir, const char* name);
char* getResourcePath(const char* name);  // getPath("resource", name)
char* getDataPath(const char* name);      // getPath("data", name)

#if KAVRA_EDITION != 50  // binary files only: the text edition opens its own
// Binary streams: "rb" / "wb" (truncating). NULL when the file cannot be
// opened or the path is NULL. myfclose returns the close result (EOF for
// a NULL stream).
FILE* myfopenRead(const char* path);
FILE* myfopenWrite(const char* path);
int myfclose(FILE* fp);
#endif

// Record files in this edition's mode (edition::kRecordReadMode and
// kRecordWriteMode): binary in 5.2, text in 5.0. NULL for a NULL path or a
// file that cannot be opened; closing NULL returns EOF.
inline FILE* openRecordFileRead(const char* path) {
  return path == NULL ? NULL : fopen(path, edition::kRecordReadMode);
}
inline FILE* openRecordFileWrite(const char* path) {
  return path == NULL ? NULL : fopen(path, edition::kRecordWriteMode);
}
inline int closeRecordFile(FILE* fp) { return fp == NULL ? EOF : fclose(fp); }

// Widths in edition 5.2: int 4, short 2, long 8, long long 8, float 4,
// double 8, bool 1 (0 or 1), char 1 byte.
int myfreadInt(int32_t* value, FILE* fp);
int myfwriteInt(const int32_t* value, FILE* fp);
int myfreadShort(int16_t* value, FILE* fp);
int myfwriteShort(const int16_t* value, FILE* fp);
int myfreadLong(kavra_ulong* value, FILE* fp);
int myfwriteLong(const kavra_ulong* value, FILE* fp);
int myfreadLongLong(uint64_t* value, FILE* fp);
int myfwriteLongLong(const uint64_t* value, FILE* fp);
int myfreadFloat(float* value, FILE* fp);
int myfwriteFloat(const float* value, FILE* fp);
int myfreadDouble(double* value, FILE* fp);
int myfwriteDouble(const double* value, FILE* fp);
int myfreadBool(bool* value, FILE* fp);
int myfwriteBool(const bool* value, FILE* fp);
int myfreadChar(unsigned char* value, FILE* fp);
int myfwriteChar(const unsigned char* value, FILE* fp);

// `len` bytes as one item.
int myfreadBytes(unsigned char* buf, int len, FILE* fp);
int myfwriteBytes(const unsigned char* buf, int len, FILE* fp);

// Edition 5.2: exactly `len` bytes as one item; no terminator is written,
// added or required. Edition 5.0: a quoted string; the buffer holds len + 1
// characters.
int myfreadString(char* buf, int len, FILE* fp);
int myfwriteString(const char* buf, int len, FILE* fp);

// The binary value primitives are small enough to be inline.
#if KAVRA_EDITION != 50
#include "common/binary_values.h"
#endif

#endif  // KAVRA_COMMON_FILEIO_H_
