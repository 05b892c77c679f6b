/*
 * Computes a 16-byte digest by feeding 64-byte blocks through MD5Transform. MD5Update counts the
 * bits, completes a block left over from the previous call, compresses whole blocks straight from
 * the caller's memory and keeps the tail in ctx->block. MD5Final pads that tail, appends the bit
 * count and writes out the state. Between calls the number of waiting bytes is not stored but
 * derived from bitCount, so the two must stay in step.
 */
#include "common/md5.h"

#include <string.h>

namespace {

// s must lie in 1..31, since a shift by 32 is undefined; the amounts in kS run from 4 to 23.
inline uint32_t rotl(uint32_t v, int s) { return (v << s) | (v >> (32 - s)); }

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Sine-derived constants, one per step.
const uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a,
    0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340,
    0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
    0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92,
    0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Shift amounts, four per round.
const int kS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void transformBytes(uint32_t state[4], const unsigned char* bytes) {
  uint32_t words[16];
  for (int i = 0; i < 16; i++) {
    // Words are assembled low byte first, which gives the same digest on any machine and puts no
    // alignment demand on bytes.
    words[i] = static_cast<uint32_t>(bytes[4 * i]) |
               static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
               static_cast<uint32_t>(bytes[4 * i + 2]) << 16 |
               static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
  }
  MD5Transform(state, words);
}

}  // namespace

void MD5Init(MD5Context* ctx) {
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  ctx->bitCount[0] = 0;
  ctx->bitCount[1] = 0;
}

void MD5Update(MD5Context* ctx, const unsigned char* data, unsigned int length) {
  if (length == 0) return;  // also when data is NULL
  // Bits divided by 8, modulo 64: after 70 bytes the count is 560 bits and 6 bytes wait in the
  // block.
  unsigned int waiting = (ctx->bitCount[0] >> 3) & 0x3f;
  const uint32_t low = ctx->bitCount[0] + (static_cast<uint32_t>(length) << 3);
  // An unsigned sum smaller than one of its terms has wrapped, so a carry goes to the high word.
  if (low < ctx->bitCount[0]) ctx->bitCount[1]++;
  ctx->bitCount[0] = low;
  // These are the three bits that the shift by 3 pushed out of the low word: a length of
  // 0x20000000 adds 0 there and 1 here.
  ctx->bitCount[1] += static_cast<uint32_t>(length >> 29);

  if (waiting != 0) {
    const unsigned int room = 64 - waiting;
    if (length < room) {
      memcpy(ctx->block + waiting, data, length);
      return;
    }
    memcpy(ctx->block + waiting, data, room);
    transformBytes(ctx->state, ctx->block);
    data += room;
    length -= room;
  }
  while (length >= 64) {
    transformBytes(ctx->state, data);
    data += 64;
    length -= 64;
  }
  if (length > 0) memcpy(ctx->block, data, length);
}

void MD5Final(unsigned char digest[16], MD5Context* ctx) {
  // Taken before padding, which goes directly into the block and must not count towards the
  // message length.
  const uint32_t count[2] = {ctx->bitCount[0], ctx->bitCount[1]};
  unsigned int used = (count[0] >> 3) & 0x3f;
  // At most 63 bytes are waiting, so there is room for the marker byte.
  ctx->block[used++] = 0x80;
  // The last 8 bytes are reserved for the length. With 55 message bytes used is 56 and one block
  // suffices; with 56 it is 57, so this block is zero-filled and the length goes into another.
  if (used > 56) {
    memset(ctx->block + used, 0, 64 - used);
    transformBytes(ctx->state, ctx->block);
    used = 0;
  }
  memset(ctx->block + used, 0, 56 - used);
  for (int i = 0; i < 4; i++) {
    ctx->block[56 + i] = static_cast<unsigned char>(count[0] >> (8 * i));
    ctx->block[60 + i] = static_cast<unsigned char>(count[1] >> (8 * i));
  }
  transformBytes(ctx->state, ctx->block);
  for (int i = 0; i < 4; i++) {
    for (int b = 0; b < 4; b++) {
      digest[4 * i + b] = static_cast<unsigned char>(ctx->state[i] >> (8 * b));
    }
  }
  memset(ctx, 0, sizeof(*ctx));  // no digest state lingers after the final
}

void MD5Transform(uint32_t state[4], const uint32_t block[16]) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; i++) {
    const int round = i / 16;
    uint32_t f;
    int g;
    // Each round visits all 16 words in its own order; step 17, for example, uses word (5 * 17 +
    // 1) % 16 = 6.
    switch (round) {
      case 0: f = F(b, c, d); g = i; break;
      case 1: f = G(b, c, d); g = (5 * i + 1) % 16; break;
      case 2: f = H(b, c, d); g = (3 * i + 5) % 16; break;
      default: f = I(b, c, d); g = (7 * i) % 16; break;
    }
    const uint32_t next = b + rotl(a + f + kT[i] + block[g], kS[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // Adding to the old state, rather than replacing it, chains this block to the ones before.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}
