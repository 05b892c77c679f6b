/*
 * Checks the MD5 routines against published digests and against the md5sum program. Data goes
 * through MD5Init, a series of MD5Update calls and MD5Final, and the 16 result bytes are turned
 * into hex for comparison. The digest must not depend on how the data is cut into updates, so the
 * same input is fed with many different splits. Two tests look inside instead, at the bit
 * counter's carry and at a single MD5Transform call.
 */
#include "common/md5.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

std::string hex(const unsigned char d[16]) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; i++) {
    s += digits[d[i] >> 4];
    s += digits[d[i] & 15];
  }
  return s;
}

// Digest of `data` fed in pieces of the given sizes, cycling through them;
// a size of 0 feeds an empty piece before each non-empty one.
std::string digestInPieces(const std::string& data, const std::vector<unsigned>& sizes) {
  MD5Context ctx;
  MD5Init(&ctx);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
  size_t pos = 0, k = 0;
  while (pos < data.size()) {
    // The last piece is cut to what is left: 10 bytes with sizes {7, 56} are fed as 7 and 3. A
    // list holding nothing but zeros would loop forever on non-empty data.
    unsigned n = sizes[k++ % sizes.size()];
    if (n > data.size() - pos) n = static_cast<unsigned>(data.size() - pos);
    MD5Update(&ctx, p + pos, n);
    pos += n;
  }
  MD5Update(&ctx, p + pos, 0);
  unsigned char d[16];
  MD5Final(d, &ctx);
  return hex(d);
}

std::string digestOnce(const std::string& data) {
  return digestInPieces(data, {static_cast<unsigned>(data.size() ? data.size() : 1)});
}

// md5sum of `data`, through a temporary file.
std::string md5sum(const std::string& data) {
  char path[] = "/tmp/kavra_md5_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(data.data(), 1, data.size(), f);
  // Closing flushes the data and releases fd, so md5sum sees the complete file.
  fclose(f);
  std::string cmd = std::string("md5sum ") + path;
  FILE* p = popen(cmd.c_str(), "r");
  // md5sum prints the 32 hex digits first; the zeroed 33rd byte ends the string.
  char out[33] = {0};
  EXPECT_EQ(fread(out, 1, 32, p), 32u);
  pclose(p);
  unlink(path);
  return out;
}

TEST(Md5Test, RfcTestSuite) {
  const struct {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890"
       "1234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(digestOnce(c.input), c.digest) << '"' << c.input << '"';
    EXPECT_EQ(md5sum(c.input), c.digest) << '"' << c.input << '"';
  }
}

std::string randomBytes(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::string s(n, '\0');
  for (auto& ch : s) ch = static_cast<char>(g());
  return s;
}

TEST(Md5Test, EveryLengthUpTo200MatchesMd5sumWhateverTheSplit) {
  // The sizes lie around the 64-byte block: one short, exact, one over, and pieces that complete a
  // partly filled block. The lengths cross 55 to 56, where the padding byte and the 8-byte length
  // stop fitting into the same block.
  const std::vector<std::vector<unsigned>> splits = {
      {1}, {0, 63}, {64}, {65}, {63, 1, 0, 65}, {7, 56, 64, 3}};
  for (size_t len = 0; len <= 200; len++) {
    std::string data = randomBytes(len, static_cast<uint32_t>(len));
    std::string want = md5sum(data);
    ASSERT_EQ(digestOnce(data), want) << "length " << len;
    for (const auto& split : splits) {
      ASSERT_EQ(digestInPieces(data, split), want) << "length " << len;
    }
  }
}

TEST(Md5Test, SeveralMebibytesInRandomPieces) {
  std::string data = randomBytes(5 * 1024 * 1024 + 17, 2026);
  std::string want = md5sum(data);
  EXPECT_EQ(digestOnce(data), want);
  std::mt19937 g(1);
  std::vector<unsigned> sizes;
  // The sizes add up to about 2.5 million bytes, so the data runs through the list about twice. A
  // size of 0 is harmless among others.
  for (int i = 0; i < 1000; i++) sizes.push_back(g() % 5000);
  EXPECT_EQ(digestInPieces(data, sizes), want);
}

TEST(Md5Test, EmptyPieceMayHaveNoData) {
  MD5Context ctx;
  MD5Init(&ctx);
  const unsigned char abc[] = {'a', 'b', 'c'};
  MD5Update(&ctx, abc, 2);
  MD5Update(&ctx, nullptr, 0);
  MD5Update(&ctx, abc + 2, 1);
  unsigned char d[16];
  MD5Final(d, &ctx);
  EXPECT_EQ(hex(d), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5Test, CountCarriesIntoHighWord) {
  // Feeding one byte when the low bit count is about to wrap must carry.
  MD5Context ctx;
  MD5Init(&ctx);
  // The count is in bits: 0xFFFFFFF8 / 8 modulo 64 is 63. One more byte adds 8, which wraps the
  // low word to 0 and carries 1 into the high word.
  ctx.bitCount[0] = 0xFFFFFFF8u;  // block holds 63 bytes
  unsigned char b = 0;
  MD5Update(&ctx, &b, 1);
  EXPECT_EQ(ctx.bitCount[0], 0u);
  EXPECT_EQ(ctx.bitCount[1], 1u);
}

TEST(Md5Test, TransformOfPaddedEmptyBlockIsEmptyDigest) {
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  // Words are little-endian, so 0x80 is the padding byte at the start of the block. The length
  // words stay 0 for an empty message.
  uint32_t block[16] = {0x80};
  MD5Transform(state, block);
  unsigned char d[16];
  // Takes the low byte of a state word first: byte 5 is state[1] >> 8.
  for (int i = 0; i < 16; i++) d[i] = static_cast<unsigned char>(state[i / 4] >> (8 * (i % 4)));
  EXPECT_EQ(hex(d), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
