// What the letter-texture readers ask of the allocator for files whose
// headers claim far more pixels than they hold, read from sources that
// cannot tell their size (a pipe, and memory that hides its size): every
// request stays small and the file is refused. Complete pictures read from
// such sources come out as from memory. The requests are seen through this
// program's allocator (gui/tests/allocation_watch.h); under the sanitizers
// the checks of request sizes are skipped.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "gui/tests/allocation_watch.h"
#include "gui/tests/image_tools.h"
#include "world/images/bmp_image.h"
#include "world/images/byte_source.h"
#include "world/images/tga_image.h"

namespace {

using allocwatch::largestRequestOf;
typedef std::vector<uint8_t> Bytes;

const size_t kSmall = 1 << 20;  // far below any of the claimed pictures

// Bytes in memory behind a source that does not tell its size.
class UnsizedSource : public ByteSource {
 public:
  explicit UnsizedSource(const Bytes& bytes) : memory_(bytes.data(), bytes.size()) {}
  bool read(void* buf, size_t n) override { return memory_.read(buf, n); }
  bool seek(uint64_t pos) override { return memory_.seek(pos); }
  uint64_t position() override { return memory_.position(); }
  uint64_t size() override { return kUnknownSize; }

 private:
  MemorySource memory_;
};

void put16(Bytes& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

// A 24-bit BMP of `width` x `height` (negative: top row first) with `rows`
// bytes of pixel data after its 54-byte header.
Bytes bmp(int32_t width, int32_t height, const Bytes& rows) {
  Bytes b = {'B', 'M'};
  put32(b, 54 + static_cast<uint32_t>(rows.size()));
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(width));
  put32(b, static_cast<uint32_t>(height));
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  while (b.size() < 54) b.push_back(0);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// An uncompressed TGA of `width` x `height` at `bits` with `pixels` after its header.
Bytes tga(unsigned width, unsigned height, uint8_t bits, const Bytes& pixels) {
  Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(b, static_cast<uint16_t>(width));
  put16(b, static_cast<uint16_t>(height));
  b.push_back(bits);
  b.push_back(0);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

Bytes pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = static_cast<uint8_t>(i * 13 + i / 7);
  return b;
}

void expectSmall(size_t largest) {
  if (allocwatch::kAllocationsWatched) {
    EXPECT_LT(largest, kSmall);
  }
}

TEST(LetterImageAllocation, ClaimsBeyondTheDataTakeNoPixelMemory) {
  const Bytes bigBmp = bmp(16384, 16384, pattern(3000));
  const Bytes bigTga = tga(16384, 16384, 32, pattern(3000));
  imagetest::Pipes pipes;
  BmpImage image;
  TgaTexture texture;

  int bmpRead = 1;
  expectSmall(largestRequestOf([&] {
    FILE* fp = pipes.open(bigBmp);
    bmpRead = readBmpStream(fp, BMP_ANY_SIZE, &image);
    fclose(fp);
  }));
  EXPECT_EQ(0, bmpRead);
  EXPECT_EQ(nullptr, image.rgbData);
  expectSmall(largestRequestOf([&] {
    UnsizedSource in(bigBmp);
    bmpRead = readBmpSource(in, BMP_ANY_SIZE, &image);
  }));
  EXPECT_EQ(0, bmpRead);
  EXPECT_EQ(nullptr, image.rgbData);

  bool tgaRead = true;
  expectSmall(largestRequestOf([&] {
    FILE* fp = pipes.open(bigTga);
    FileSource in(fp);
    tgaRead = readTgaSource(in, &texture);
    fclose(fp);
  }));
  EXPECT_FALSE(tgaRead);
  EXPECT_EQ(nullptr, texture.imageData);
  expectSmall(largestRequestOf([&] {
    UnsizedSource in(bigTga);
    tgaRead = readTgaSource(in, &texture);
  }));
  EXPECT_FALSE(tgaRead);
  EXPECT_EQ(nullptr, texture.imageData);
}

TEST(LetterImageAllocation, CompletePicturesFromUnsizedSourcesMatchMemory) {
  // Rows of 301 pixels (904 bytes with padding), enough rows to grow past
  // the first 64 KB of room; both row orders, every flag.
  for (int32_t height : {200, -200}) {
    const Bytes file = bmp(301, height, pattern(904 * 200));
    const int orders[] = {0, BMP_TOP_DOWN, BMP_NO_PADDING, BMP_TOP_DOWN | BMP_NO_PADDING};
    for (int order : orders) {
      const int flags = order | BMP_ANY_SIZE;
      SCOPED_TRACE(std::to_string(height) + " flags " + std::to_string(flags));
      BmpImage fromMemory, unsized;
      ASSERT_EQ(1, readBmpMemory(file.data(), file.size(), flags, &fromMemory));
      UnsizedSource in(file);
      ASSERT_EQ(1, readBmpSource(in, flags, &unsized));
      ASSERT_EQ(unsized.width, fromMemory.width);
      ASSERT_EQ(unsized.height, fromMemory.height);
      const size_t bytes = bmpOutputRowSize(301, flags) * 200;
      EXPECT_EQ(0, memcmp(unsized.rgbData, fromMemory.rgbData, bytes));
      freeBmp(&fromMemory);
      freeBmp(&unsized);
    }
  }
  const Bytes file = tga(300, 100, 32, pattern(300 * 100 * 4));
  TgaTexture fromMemory, unsized;
  ASSERT_TRUE(readTgaMemory(file.data(), file.size(), &fromMemory));
  UnsizedSource in(file);
  ASSERT_TRUE(readTgaSource(in, &unsized));
  EXPECT_EQ(0, memcmp(unsized.imageData, fromMemory.imageData, 300 * 100 * 4));
  freeTga(&fromMemory);
  freeTga(&unsized);
  // One row short fails.
  const Bytes shortFile(file.begin(), file.end() - 4);
  UnsizedSource shortIn(shortFile);
  EXPECT_FALSE(readTgaSource(shortIn, &unsized));
}

}  // namespace
