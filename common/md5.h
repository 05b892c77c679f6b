// MD5 message digest (RFC 1321) over a context record: MD5Init, then
// MD5Update with pieces of any length (0 included), then MD5Final, after
// which the context must be started again with MD5Init.
//
// Neither program calls it; the tests and benchmarks digest files with it.
#ifndef KAVRA_COMMON_MD5_H_
#define KAVRA_COMMON_MD5_H_

#include <stdint.h>

struct MD5Context {
  uint32_t state[4];     // chaining values A, B, C, D
  uint32_t bitCount[2];  // bits fed so far, low word first
  unsigned char block[64];  // bytes of the incomplete block
};

void MD5Init(MD5Context* ctx);
void MD5Update(MD5Context* ctx, const unsigned char* data, unsigned int length);
void MD5Final(unsigned char digest[16], MD5Context* ctx);
// Compresses one block, given as 16 words, into `state`.
void MD5Transform(uint32_t state[4], const uint32_t block[16]);

#endif  // KAVRA_COMMON_MD5_H_
