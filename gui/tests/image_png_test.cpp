/*
 * Checks PNG decoding in two ways. Files of many colour types are made with ImageMagick, and its
 * raw output for the same file is the expected result. A 2 x 2 picture is also assembled by hand
 * from chunks, so that its header, data or length can be falsified and the decoder must refuse it.
 * The first group is skipped where the convert tool is missing; the second needs nothing but zlib.
 */
#include <string.h>
#include <zlib.h>

#include <string>

#include "gtest/gtest.h"
#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"

namespace {

using imagetest::Bytes;

class PngTest : public guitest::ToolkitTest {
 protected:
  // The base fixture goes first, since it makes the folder the files are written to. An empty
  // `convert` afterwards means the tool was not found.
  void SetUp() override {
    guitest::ToolkitTest::SetUp();
    convert = imagetest::findTool("convert");
  }
  // Skips the test when ImageMagick is missing: it makes the files and the oracle.
  bool needConvert() {
    if (convert.empty()) return false;
    return true;
  }
  std::string convert;
};

// Has to be a macro: GTEST_SKIP() returns from the function it stands in, so inside a helper it
// would not end the test.
#define REQUIRE_CONVERT()                                                          \
  if (!needConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed: " \
                                      "no PNG files to make or check (install imagemagick)"

// The IHDR fields of a PNG file: bit depth, colour type, interlace method.
struct Ihdr {
  int depth, colorType, interlace;
};
Ihdr ihdrOf(const Bytes& png) {
  // The header fields end at byte 29: 8 of signature, 8 of chunk length and type, 13 of IHDR body.
  // A shorter file gives -1s, which match no case.
  if (png.size() < 29) return {-1, -1, -1};
  return {png[24], png[25], png[28]};
}

TEST_F(PngTest, EveryColourTypeMatchesImageMagicksRawBytes) {
  REQUIRE_CONVERT();
  // Each file is made from ImageMagick's 70 x 46 built-in picture. `raw` is
  // the raw format ImageMagick writes the expected 8-bit samples in ("graya"
  // is taken from its RGBA output: red and alpha of a grey picture).
  const struct {
    // `make` ends in a space or in a format prefix such as "PNG24:", because the file name is
    // appended to it directly.
    const char* name;
    const char* make;
    Ihdr ihdr;
    int components, format, internalFormat;
    const char* raw;
  } cases[] = {
      {"rgb", "rose: PNG24:", {8, 2, 0}, 3, glenum::RGB, glenum::RGB8, "rgb"},
      {"rgba", "rose: -alpha set -channel A -fx i/w +channel PNG32:", {8, 6, 0}, 4,
       glenum::RGBA, glenum::RGBA8, "rgba"},
      {"palette", "rose: -colors 64 PNG8:", {8, 3, 0}, 3, glenum::RGB, glenum::RGB8, "rgb"},
      {"palette with transparency",
       "rose: -alpha set -channel A -fx 'i<35?0:1' +channel -colors 32 PNG8:", {8, 3, 0}, 4,
       glenum::RGBA, glenum::RGBA8, "rgba"},
      {"grey", "rose: -colorspace Gray -define png:color-type=0 -define png:bit-depth=8 ",
       {8, 0, 0}, 1, glenum::LUMINANCE, glenum::LUMINANCE8, "gray"},
      {"1-bit grey",
       "rose: -colorspace Gray -threshold 50% -define png:color-type=0 -define png:bit-depth=1 ",
       {1, 0, 0}, 1, glenum::LUMINANCE, glenum::LUMINANCE8, "gray"},
      {"grey with alpha",
       "rose: -colorspace Gray -alpha set -channel A -fx j/h +channel -define png:color-type=4 "
       "-define png:bit-depth=8 ",
       {8, 4, 0}, 2, glenum::LUMINANCE_ALPHA, glenum::LUMINANCE8_ALPHA8, "graya"},
      {"16-bit rgb", "rose: -depth 16 PNG48:", {16, 2, 0}, 3, glenum::RGB, glenum::RGB8, "rgb"},
      // (Samples quantised to 8 bits first: ImageMagick's own 16-to-8-bit
      // reduction of other values is not a plain rounding of the file's.)
      {"16-bit rgba", "rose: -alpha set -channel A -fx i/w +channel -depth 8 -depth 16 PNG64:",
       {16, 6, 0}, 4, glenum::RGBA, glenum::RGBA8, "rgba"},
      {"interlaced", "rose: -interlace PNG PNG24:", {8, 2, 1}, 3, glenum::RGB, glenum::RGB8,
       "rgb"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = path("kind" + std::to_string(index++) + ".png");
    ASSERT_TRUE(imagetest::run(convert + " " + c.make + file));
    Ihdr ihdr = ihdrOf(imagetest::readBytes(file));
    // Confirms that the tool really wrote the kind of file the case is named after; otherwise
    // another colour type would be tested unnoticed.
    ASSERT_EQ(ihdr.depth, c.ihdr.depth);
    ASSERT_EQ(ihdr.colorType, c.ihdr.colorType);
    ASSERT_EQ(ihdr.interlace, c.ihdr.interlace);

    Bytes want;
    std::string raw = strcmp(c.raw, "graya") == 0 ? "rgba" : c.raw;
    // The "-" sends the raw samples to standard output, where run() collects them in `want`.
    ASSERT_TRUE(imagetest::run(convert + " " + file + " -depth 8 " + raw + ":-", &want));
    if (strcmp(c.raw, "graya") == 0) {
      Bytes ga;
      // Keeps bytes 0 and 3 of each RGBA pixel; in a grey picture red, green and blue are equal,
      // so red stands for all three.
      for (size_t i = 0; i + 3 < want.size(); i += 4) {
        ga.push_back(want[i]);
        ga.push_back(want[i + 3]);
      }
      want = ga;
    }

    Image image;
    ASSERT_TRUE(image.load(file.c_str()));
    EXPECT_EQ(image.getWidth(), 70);
    EXPECT_EQ(image.getHeight(), 46);
    EXPECT_EQ(image.getDepth(), 0);
    EXPECT_EQ(image.getComponents(), c.components);
    EXPECT_EQ(image.getFormat(), c.format);
    EXPECT_EQ(image.getInternalFormat(), c.internalFormat);
    EXPECT_EQ(image.getPath(), file);
    // Sizes are compared first, for example 70 x 46 x 3 = 9660 bytes for RGB, so palette and 1-bit
    // files must arrive expanded to whole bytes.
    ASSERT_EQ(want.size(), size_t(70) * 46 * c.components);
    EXPECT_EQ(imagetest::firstDifference(imagetest::bytesOf(image.getData(), image.getDataSize()), want), -1);
  }
}

TEST_F(PngTest, RowsComeTopRowFirst) {
  REQUIRE_CONVERT();
  std::string file = path("stripes.png");
  // Red over blue: the first data row is the top of the picture.
  ASSERT_TRUE(imagetest::run(convert + " -size 3x1 xc:red -size 3x1 xc:blue -append PNG24:" +
                             file));
  Image image;
  ASSERT_TRUE(image.load(file.c_str()));
  ASSERT_EQ(image.getHeight(), 2);
  const unsigned char* d = image.getData();
  EXPECT_EQ(d[0], 255);
  EXPECT_EQ(d[2], 0);
  // A row is 3 pixels of 3 bytes, so index 9 is the red and 11 the blue of the second row's first
  // pixel.
  EXPECT_EQ(d[9], 0);
  EXPECT_EQ(d[11], 255);
}

// A minimal valid PNG: 2 x 2 RGB, built here so that damaged copies can be made.
Bytes chunk(const char* type, const Bytes& body) {
  Bytes out;
  uint32_t n = uint32_t(body.size());
  // PNG numbers are stored with the highest byte first. The length counts the body alone, without
  // type or CRC.
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(n >> s));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  // The CRC covers type and body but not the length, which is why those two are joined first.
  uint32_t crc = uint32_t(crc32(0, typed.data(), uInt(typed.size())));
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(crc >> s));
  return out;
}

Bytes pngFile(uint32_t width, uint32_t height, const Bytes& rows) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  Bytes ihdr;
  // The size is written as given and never compared with `rows`, which lets a test build a header
  // that contradicts its data.
  for (uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(uint8_t(v >> s));
  // 8 bits per sample, colour type 2 (RGB), then the standard compression and filter methods and
  // no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  // Sized for the worst case, then cut to the length compress() reports; leftover bytes would end
  // up inside the IDAT chunk.
  Bytes idat(compressBound(uLong(rows.size())));
  uLongf len = uLongf(idat.size());
  compress(idat.data(), &len, rows.data(), uLong(rows.size()));
  idat.resize(len);
  for (const Bytes& c : {chunk("IHDR", ihdr), chunk("IDAT", idat), chunk("IEND", {})})
    out.insert(out.end(), c.begin(), c.end());
  return out;
}

const Bytes kRows = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12};  // filter byte + 2 pixels

TEST_F(PngTest, HandMadeFileDecodes) {
  Image image;
  Bytes file = pngFile(2, 2, kRows);
  ASSERT_TRUE(image.loadPNGFromMemory(file.data(), file.size()));
  // The filter byte in front of both rows is gone: 14 bytes in, 12 out.
  EXPECT_EQ(imagetest::bytesOf(image.getData(), image.getDataSize()),
            Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(PngTest, DamagedOrOversizedFilesFailWithoutMessage) {
  Bytes good = pngFile(2, 2, kRows);
  Bytes badSignature = good;
  badSignature[1] = 'Q';
  Bytes badCrc = good;
  badCrc[8 + 25 + 10] ^= 0x40;  // a byte inside the IDAT data
  // Stops four bytes into the compressed data, after the 8 bytes of IDAT length and type.
  Bytes truncated(good.begin(), good.begin() + 8 + 25 + 12);
  // The row data is complete, so the width is the one thing left to refuse.
  Bytes tooWide = pngFile(65536, 1, Bytes(1 + 3 * 65536, 0));
  // Claims a huge picture but carries only 14 bytes of rows.
  Bytes huge = pngFile(60000, 60000, kRows);
  Bytes justAbove = pngFile(Image::MAX_SIDE + 1, 1, Bytes(1 + 3 * (Image::MAX_SIDE + 1), 0));
  Bytes notEnoughData = pngFile(2, 3, kRows);
  const struct {
    const char* name;
    const Bytes& bytes;
  } cases[] = {{"bad signature", badSignature}, {"CRC error", badCrc},
               {"truncated", truncated},         {"65536 wide", tooWide},
               {"60000 x 60000", huge},          {"one above the side limit", justAbove},
               {"missing rows", notEnoughData},  {"empty", Bytes()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    EXPECT_FALSE(image.loadPNGFromMemory(c.bytes.data(), c.bytes.size()));
    // A failed decode must not leave partial pixels behind. The same bytes are then tried through
    // a file, as load() takes another way in.
    EXPECT_EQ(image.getData(), nullptr);
    std::string file = path("damaged.png");
    ASSERT_TRUE(imagetest::writeBytes(file, c.bytes));
    EXPECT_FALSE(image.load(file.c_str()));
    EXPECT_EQ(image.getData(), nullptr);
  }
  EXPECT_TRUE(Logger::pendingLines.empty());
}

TEST_F(PngTest, EveryPrefixOfAFileFails) {
  Bytes good = pngFile(2, 2, kRows);
  // Stops one byte short of the full file, so even a cut in the closing IEND checksum has to fail.
  for (size_t n = 0; n < good.size(); ++n) {
    Image image;
    EXPECT_FALSE(image.loadPNGFromMemory(good.data(), n)) << n;
  }
}

}  // namespace
