/*
 * Builds small TGA files in memory and checks what the reader makes of them: the channel order of
 * the pixels, the files it must refuse, and reading by path. Each successful read is followed by
 * freeTga before the same texture is used again.
 */
#include "world/images/tga_image.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// Puts an 18-byte header before the pixels, with width and height low byte first: 16385 (0x4001)
// is stored as 0x01, 0x40. The pixel count is not checked against the size, so a test can make a
// file that is too short.
Bytes tga(unsigned width, unsigned height, uint8_t bits, const Bytes& pixels) {
  const uint8_t head[18] = {0,
                            0,
                            2,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            static_cast<uint8_t>(width & 0xFF),
                            static_cast<uint8_t>(width >> 8),
                            static_cast<uint8_t>(height & 0xFF),
                            static_cast<uint8_t>(height >> 8),
                            bits,
                            0};
  Bytes b(sizeof head + pixels.size());
  std::copy(head, head + sizeof head, b.begin());
  std::copy(pixels.begin(), pixels.end(), b.begin() + sizeof head);
  return b;
}

TEST(ReadTga, SwapsBlueAndRed) {
  TgaTexture t;
  const Bytes p24 = {1, 2, 3, 4, 5, 6};
  // 24 is the file's length here, 18 header bytes and 2 pixels of 3 bytes; it only happens to
  // equal the bit depth.
  ASSERT_TRUE(readTgaMemory(tga(2, 1, 24, p24).data(), 24, &t));
  EXPECT_EQ(24u, t.bpp);
  EXPECT_EQ(2u, t.width);
  EXPECT_EQ(1u, t.height);
  EXPECT_EQ((Bytes{3, 2, 1, 6, 5, 4}), Bytes(t.imageData, t.imageData + 6));
  freeTga(&t);

  const Bytes p32 = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes file = tga(1, 2, 32, p32);
  ASSERT_TRUE(readTgaMemory(file.data(), file.size(), &t));
  // Only the first and third bytes of a pixel trade places; the fourth, 4 and 8 here, stays put.
  EXPECT_EQ((Bytes{3, 2, 1, 4, 7, 6, 5, 8}), Bytes(t.imageData, t.imageData + 8));
  freeTga(&t);
  EXPECT_EQ(NULL, t.imageData);
}

TEST(ReadTga, Refusals) {
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"16 bits", tga(1, 1, 16, {0, 0})},
      {"width 0", tga(0, 1, 24, {})},
      {"height 0", tga(1, 0, 24, {})},
      {"colour-mapped",
       [] {
         Bytes b = tga(1, 1, 24, {1, 2, 3});
         b[2] = 1;
         return b;
       }()},
      {"identification field",
       [] {
         Bytes b = tga(1, 1, 24, {1, 2, 3});
         b[0] = 4;
         return b;
       }()},
      {"pixels missing", tga(2, 2, 24, {1, 2, 3})},
      // 65535 x 65535 x 4 bytes wraps 32 bits; the file holds one pixel.
      {"65535 x 65535", tga(65535, 65535, 32, {1, 2, 3, 4})},
      {"wider than the limit", tga(16385, 1, 24, Bytes(16385 * 3, 0))},
  };
  for (const Case& c : cases) {
    TgaTexture t;
    EXPECT_FALSE(readTgaMemory(c.file.data(), c.file.size(), &t)) << c.what;
    EXPECT_EQ(NULL, t.imageData) << c.what;
    EXPECT_EQ(0u, t.width) << c.what;
  }
  // The file has 18 + 12 = 30 bytes, so the lengths 0 to 29 cut it at each point of the header and
  // the pixels.
  const Bytes whole = tga(2, 2, 24, Bytes(12, 9));
  for (size_t n = 0; n < whole.size(); n++) {
    TgaTexture t;
    EXPECT_FALSE(readTgaMemory(whole.data(), n, &t)) << n;
  }
}

TEST(ReadTga, ByPath) {
  const Bytes file = tga(1, 1, 24, {10, 20, 30});
  char path[] = "/tmp/tga_testXXXXXX";
  // mkstemp writes the chosen name over the X's, so path must be a writable array.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(static_cast<ssize_t>(file.size()), write(fd, file.data(), file.size()));
  close(fd);
  TgaTexture t;
  ASSERT_TRUE(readTga(path, &t));
  EXPECT_EQ(30, t.imageData[0]);
  freeTga(&t);
  unlink(path);
  EXPECT_FALSE(readTga(path, &t));
  EXPECT_FALSE(readTga(NULL, &t));
}

}  // namespace
