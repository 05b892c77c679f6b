// What the image readers ask of the allocator for files whose headers claim
// far more pixels than their bytes hold: every request stays small, and the
// file fails as it would for any other shortage. Pictures whose bytes do
// hold what they claim still load.
//
// The requests are seen through this program's allocator
// (allocation_watch.h); under the sanitizers only the results are checked.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/image.h"
#include "gui/tests/allocation_watch.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"
#include "gui/tests/test_pictures.h"
#include "gui/tga_reader.h"

namespace {

using allocwatch::largestRequestOf;
using imagetest::Bytes;

const size_t kSmall = 1 << 20;  // far below any of the claimed pictures

class ImageAllocationTest : public guitest::ToolkitTest {};

// Under the sanitizers the requests cannot be seen; the results still can.
void expectSmall(size_t largest) {
  if (allocwatch::kAllocationsWatched) {
    EXPECT_LT(largest, kSmall);
  }
}

void putBig32(Bytes* b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b->push_back(uint8_t(v >> shift));
}

void putChunk(Bytes* png, const char* type, const Bytes& data) {
  putBig32(png, uint32_t(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png->insert(png->end(), typed.begin(), typed.end());
  putBig32(png, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// A PNG whose header says width x height RGBA, followed by one compressed
// row of zeros: a file of about a hundred bytes.
Bytes claimingPng(uint32_t width, uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  putBig32(&ihdr, width);
  putBig32(&ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  putChunk(&png, "IHDR", ihdr);
  Bytes row(1 + size_t(width) * 4, 0);
  uLongf packed = compressBound(uLong(row.size()));
  Bytes idat(packed);
  EXPECT_EQ(compress2(idat.data(), &packed, row.data(), uLong(row.size()), 9), Z_OK);
  idat.resize(packed);
  putChunk(&png, "IDAT", idat);
  putChunk(&png, "IEND", Bytes());
  return png;
}

TEST_F(ImageAllocationTest, APngClaimingMoreThanItsBytesInflateToTakesNoPixelMemory) {
  const Bytes png = claimingPng(16384, 16384);
  EXPECT_LT(png.size(), 200u);
  Image image;
  bool loaded = true;
  expectSmall(largestRequestOf([&] { loaded = image.loadPNGFromMemory(png.data(), png.size()); }));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(image.getData(), nullptr);
  // By file name as well.
  ASSERT_TRUE(imagetest::writeBytes(path("huge.png"), png));
  expectSmall(largestRequestOf([&] { loaded = image.load(path("huge.png").c_str()); }));
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(errorLines().empty());  // the PNG reader fails without a message
}

TEST_F(ImageAllocationTest, PngsThatHoldTheirPixelsStillLoad) {
  // 2048 x 2048 zeros compress about a thousand times: close to deflate's limit.
  ASSERT_TRUE(guitest::writePngRgba(path("zeros.png"), 2048, 2048, std::vector<unsigned char>(2048 * 2048 * 4, 0)));
  Image image;
  ASSERT_TRUE(image.load(path("zeros.png").c_str()));
  EXPECT_EQ(image.getDataSize(), 2048u * 2048 * 4);
  const Bytes small = claimingPng(64, 1);
  EXPECT_TRUE(image.loadPNGFromMemory(small.data(), small.size()));
  EXPECT_EQ(image.getWidth(), 64);
}

// A committed baseline JPEG of 17 x 9 pixels with its frame header patched to
// claim 16384 x 16384: the scan's few hundred bytes cannot code that many blocks.
TEST_F(ImageAllocationTest, AJpegClaimingMoreBlocksThanItsScanCodesTakesNoPixelMemory) {
  Bytes jpeg = imagetest::readBytes(std::string(KAVRA_SOURCE_DIR) + "/gui/tests/fuzz_seeds/fuzz_jpeg_image/q75_420_17x9.jpg");
  ASSERT_GT(jpeg.size(), 100u);
  Image image;
  ASSERT_TRUE(image.loadJPEGFromMemory(jpeg.data(), jpeg.size()));
  size_t sof = 0;
  for (size_t i = 2; i + 9 < jpeg.size() && sof == 0; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) sof = i;
  ASSERT_NE(sof, 0u);
  ASSERT_EQ(jpeg[sof + 5] << 8 | jpeg[sof + 6], 9);  // height, then width
  for (size_t at : {sof + 5, sof + 7}) {
    jpeg[at] = 16384 >> 8;
    jpeg[at + 1] = 0;
  }
  bool loaded = true;
  expectSmall(largestRequestOf([&] { loaded = image.loadJPEGFromMemory(jpeg.data(), jpeg.size()); }));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(image.getData(), nullptr);
}

Bytes tgaHeader(int colorMapType, int type, int bpp) {
  Bytes h(18, 0);
  h[1] = uint8_t(colorMapType);
  h[2] = uint8_t(type);
  if (type == 1) {
    h[6] = 1;  // 256 palette entries of 24 bits
    h[7] = 24;
  }
  h[12] = h[14] = 0;
  h[13] = h[15] = 16384 >> 8;
  h[16] = uint8_t(bpp);
  return h;
}

TEST_F(ImageAllocationTest, TgasClaimingMoreThanTheyHoldTakeNoPixelMemory) {
  Bytes palette(256 * 3, 7);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"uncompressed, 32 bits", tgaHeader(0, 2, 32), "Error reading data for image ->"},
      {"run-length, 32 bits", tgaHeader(0, 10, 32), "Could not read RLE chunk header"},
      {"colour-mapped", tgaHeader(1, 1, 8), "Error reading data for indices"},
  };
  cases[1].bytes.insert(cases[1].bytes.end(), {0xFF, 1, 2, 3, 4});  // one packet of 128 pixels
  cases[2].bytes.insert(cases[2].bytes.end(), palette.begin(), palette.end());
  cases[2].bytes.insert(cases[2].bytes.end(), 1000, 5);
  imagetest::Pipes pipes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool fromPipe : {false, true}) {
      SCOPED_TRACE(fromPipe ? "from a pipe" : "from memory");
      Logger::pendingLines.clear();
      Image image;
      bool loaded = true;
      size_t largest = largestRequestOf([&] {
        loaded = fromPipe ? loadTgaFrom(&image, [&] { return pipes.open(c.bytes); }, "pipe")
                          : image.loadTGAFromMemory(c.bytes.data(), c.bytes.size());
      });
      expectSmall(largest);
      EXPECT_FALSE(loaded);
      EXPECT_EQ(image.getData(), nullptr);
      ASSERT_EQ(errorLines().size(), 1u);
      EXPECT_EQ(errorLines()[0].compare(0, strlen(c.message), c.message), 0) << errorLines()[0];
    }
  }
}

TEST_F(ImageAllocationTest, TgasThatHoldTheirPixelsLoadFromAPipe) {
  Bytes tga = tgaHeader(0, 2, 24);
  tga[13] = tga[15] = 0;
  tga[12] = 200;  // 200 x 150
  tga[14] = 150;
  for (int i = 0; i < 200 * 150 * 3; ++i) tga.push_back(uint8_t(i * 7));
  Image image;
  imagetest::Pipes pipes;
  ASSERT_TRUE(loadTgaFrom(&image, [&] { return pipes.open(tga); }, "pipe"));
  ASSERT_EQ(image.getDataSize(), 200u * 150 * 3);
  EXPECT_EQ(memcmp(image.getData(), tga.data() + 18, image.getDataSize()), 0);
}

}  // namespace
