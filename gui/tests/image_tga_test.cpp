/*
 * Checks how Image reads TGA files: pixel bytes, format values and the exact error lines for
 * uncompressed (type 2), palette (type 1) and run-length (type 10) input. Most cases are assembled
 * in memory with header() and cat(); TgaTest::load() writes such a buffer to one scratch file,
 * loads it through Image and collects what was logged. One test instead compares the loader with
 * ImageMagick's raw output, and is skipped when convert is not installed. The last two tests go
 * below load(): one supplies its own file opener, the other decodes from memory.
 */
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"
#include "gui/tga_reader.h"

namespace {

using imagetest::Bytes;

// Works with a single scratch file that each load() overwrites, so expected messages can be built
// from file() beforehand.
class TgaTest : public guitest::ToolkitTest {
 protected:
  // Loads `bytes` from a file named t.tga; the error lines it logged go to `errors`.
  bool load(const Bytes& bytes, Image* image, std::vector<std::string>* errors = nullptr) {
    // Tests call load() in loops, so lines still pending from one case must not count against the
    // next.
    Logger::pendingLines.clear();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot stand in a
    // function returning bool.
    EXPECT_TRUE(imagetest::writeBytes(file(), bytes));
    bool ok = image->load(file().c_str());
    if (errors) *errors = errorLines();
    return ok;
  }
  std::string file() const { return path("t.tga"); }
};

// Builds the 18-byte header with all other fields zero. Only type 1 gets palette fields; the
// caller appends the palette itself.
Bytes header(int colorMapType, int type, uint16_t width, uint16_t height, int bpp,
             int descriptor = 0) {
  Bytes h(18, 0);
  h[1] = uint8_t(colorMapType);
  h[2] = uint8_t(type);
  if (type == 1) {
    // The entry count is little-endian in bytes 5 and 6, so a 1 in the high byte means 0x0100 =
    // 256. With 24 bits an entry, the palette that follows must be 256 * 3 = 768 bytes.
    h[6] = 1;  // 256 entries
    h[7] = 24;
  }
  // Sizes are stored low byte first: a width of 70 becomes 70, 0 and 65535 becomes 0xFF, 0xFF.
  h[12] = uint8_t(width);
  h[13] = uint8_t(width >> 8);
  h[14] = uint8_t(height);
  h[15] = uint8_t(height >> 8);
  h[16] = uint8_t(bpp);
  h[17] = uint8_t(descriptor);
  return h;
}

// Takes `a` by value, so a header or palette passed in stays unchanged and calls can be nested:
// header, then palette, then indices.
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(TgaTest, ImageMagickFilesMatchItsRawOutput) {
  std::string convert = imagetest::findTool("convert");
  if (convert.empty())
    GTEST_SKIP() << "ImageMagick's convert is not installed: no TGA files to make or check "
                    "(install imagemagick)";
  // ImageMagick writes the rows of its TGA files top first (under a
  // bottom-left descriptor), so the file's rows, kept as they are, are its
  // raw rows. Type 2 keeps blue-green-red, type 10 swaps to red-green-blue.
  const struct {
    const char* name;
    // `make` creates the picture, `options` apply only when the TGA is written. The -fx i/w step
    // makes alpha a ramp from column to column, so a lost or misplaced alpha byte shows up.
    const char* make;
    const char* options;
    int type, bpp;
    int components, format, internalFormat;
    // True where the loader keeps the file's blue-green-red order, so the red-green-blue reference
    // has to be swapped before comparing.
    bool swapped;
  } cases[] = {
      {"24-bit", "rose: ", "-alpha off ", 2, 24, 3, glenum::BGR, glenum::RGB8, true},
      {"32-bit", "rose: -alpha set -channel A -fx i/w +channel ", "", 2, 32, 4, glenum::BGRA,
       glenum::RGBA8, true},
      {"24-bit RLE", "rose: ", "-alpha off -compress RLE ", 10, 24, 3, glenum::RGB,
       glenum::RGB8, false},
      {"32-bit RLE", "rose: -alpha set -channel A -fx i/w +channel ", "-compress RLE ", 10, 32,
       4, glenum::RGBA, glenum::RGBA8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = path("source.png"), f = path("im.tga");
    // The TGA and the raw reference are both made from this one lossless PNG, so they hold the
    // same pixels.
    ASSERT_TRUE(imagetest::run(convert + " " + c.make + "PNG32:" + source));
    ASSERT_TRUE(imagetest::run(convert + " " + source + " " + c.options + f));
    Bytes bytes = imagetest::readBytes(f);
    ASSERT_GE(bytes.size(), 18u);
    // Confirms that convert wrote the type and depth this case is about; otherwise another reader
    // could be tested under its name.
    ASSERT_EQ(bytes[2], c.type);
    ASSERT_EQ(bytes[16], c.bpp);
    ASSERT_EQ(bytes[17] & 0x20, 0);  // bottom-left origin
    Bytes raw;
    ASSERT_TRUE(imagetest::run(
        convert + " " + source + " -depth 8 " + (c.components == 3 ? "rgb" : "rgba") + ":-", &raw));
    Bytes want = c.swapped ? imagetest::swapRedBlue(raw, c.components) : raw;

    Image image;
    ASSERT_TRUE(image.load(f.c_str()));
    EXPECT_EQ(image.getWidth(), 70);
    EXPECT_EQ(image.getHeight(), 46);
    EXPECT_EQ(image.getComponents(), c.components);
    EXPECT_EQ(image.getFormat(), c.format);
    EXPECT_EQ(image.getInternalFormat(), c.internalFormat);
    Bytes got = imagetest::bytesOf(image.getData(), image.getDataSize());
    // Sizes are compared first; firstDifference() then names one byte offset instead of printing
    // thousands of bytes.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(imagetest::firstDifference(got, want), -1);
  }

  // ImageMagick's palette files map only the colours used, not 256 entries.
  std::string f = path("pal.tga");
  ASSERT_TRUE(imagetest::run(convert + " rose: -type Palette " + f));
  std::vector<std::string> errors;
  Image image;
  // load() copies the bytes to t.tga first, so the message names file() and not pal.tga.
  EXPECT_FALSE(load(imagetest::readBytes(f), &image, &errors));
  EXPECT_EQ(errors, std::vector<std::string>({"Unrecognized TGA format -> " + file()}));
}

TEST_F(TgaTest, UncompressedKeepsTheFilesBytesAndRowOrder) {
  // Two rows of two pixels; the top-left origin bit changes nothing.
  Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int descriptor : {0x00, 0x20}) {
    SCOPED_TRACE(descriptor);
    Image image;
    ASSERT_TRUE(load(cat(header(0, 2, 2, 2, 24, descriptor), pixels), &image));
    EXPECT_EQ(image.getComponents(), 3);
    EXPECT_EQ(image.getFormat(), glenum::BGR);
    EXPECT_EQ(image.getInternalFormat(), glenum::RGB8);
    EXPECT_EQ(imagetest::bytesOf(image.getData(), image.getDataSize()), pixels);
  }
}

// In 0x83 the high bit marks a run and the low seven bits give 3 + 1 = 4 copies of one pixel. In
// 0x01 the bit is clear, so 1 + 1 = 2 pixels follow literally. Pixel 10, 20, 30, 40 comes out as
// 30, 20, 10, 40: the outer colours swap, alpha stays.
TEST_F(TgaTest, RunLengthPacketsCrossRowsAndSwapToRgb) {
  // 3 x 2 at 32 bits: a run of 4 (spanning both rows), then 2 literals.
  Bytes data = {0x83, 10, 20, 30, 40, 0x01, 1, 2, 3, 4, 5, 6, 7, 8};
  Image image;
  ASSERT_TRUE(load(cat(header(0, 10, 3, 2, 32), data), &image));
  EXPECT_EQ(image.getFormat(), glenum::RGBA);
  EXPECT_EQ(imagetest::bytesOf(image.getData(), image.getDataSize()),
            Bytes({30, 20, 10, 40, 30, 20, 10, 40, 30, 20, 10, 40, 30, 20, 10, 40, 3, 2, 1, 4,
                   7, 6, 5, 8}));
}

TEST_F(TgaTest, ColourMappedIndicesBecomeRgb) {
  Bytes palette(256 * 3, 0);
  palette[15] = 10;  // entry 5: blue 10, green 20, red 30
  palette[16] = 20;
  palette[17] = 30;
  // The last entry starts at byte 765 and has only blue set, so index 255 must give 0, 0, 7.
  palette[3 * 255] = 7;
  Image image;
  ASSERT_TRUE(load(cat(cat(header(1, 1, 3, 1, 8), palette), {5, 0, 255}), &image));
  EXPECT_EQ(image.getComponents(), 3);
  EXPECT_EQ(image.getFormat(), glenum::RGB);
  EXPECT_EQ(image.getInternalFormat(), glenum::RGB8);
  EXPECT_EQ(imagetest::bytesOf(image.getData(), image.getDataSize()),
            Bytes({30, 20, 10, 0, 0, 0, 0, 0, 7}));
}

TEST_F(TgaTest, FailuresLogTheirMessageAndLeaveNoPixels) {
  const std::string p = path("t.tga");
  Bytes idField = header(0, 2, 1, 1, 24);
  // Byte 0 is the length of the identification field. The case supplies those four bytes and a
  // whole pixel, so the non-zero length alone causes the refusal.
  idField[0] = 4;
  Bytes palette(256 * 3, 0);
  // Cut to 15 bytes, this header still shows its type but ends before the high byte of the height.
  const Bytes kTrueColor1x1 = header(0, 2, 1, 1, 24);
  const struct {
    const char* name;
    Bytes bytes;
    // Expected lines in logging order. In the run-length cases the picture has 2 pixels: 0x80
    // delivers one and leaves the next packet header missing, 0x81 lacks the third byte of its
    // pixel, and 0x82 asks for 3 pixels. The oversized files carry no pixel data, yet expect the
    // allocation message, so the size must be refused before pixels are read.
    std::vector<std::string> errors;
  } cases[] = {
      {"identification field", cat(idField, {0, 0, 0, 0, 1, 2, 3}),
       {"Unrecognized TGA format -> " + p}},
      {"greyscale type 3", cat(header(0, 3, 1, 1, 8), {9}), {"Unrecognized TGA format -> " + p}},
      {"short header", {0, 0, 2, 0},
       {"Error reading header for file -> " + p, "Could not process file at -> " + p}},
      {"no size fields", Bytes(kTrueColor1x1.begin(), kTrueColor1x1.begin() + 15),
       {"Could not process file at -> " + p}},
      {"16 bits", cat(header(0, 2, 1, 1, 16), {1, 2}),
       {"The height or width is less than zero, or the TGA is not 24 bpp -> " + p}},
      {"width 0", header(0, 2, 0, 1, 24),
       {"The height or width is less than zero, or the TGA is not 24 bpp -> " + p}},
      {"RLE height 0", header(0, 10, 1, 0, 32),
       {"The height or width is less than zero, or the TGA is not 24 bpp -> " + p}},
      {"palette at 16 bits", cat(header(1, 1, 1, 1, 16), palette),
       {"The height or width is less than zero, or the TGA is not 8 bpp -> " + p}},
      {"short pixel data", cat(header(0, 2, 2, 1, 24), {1, 2, 3, 4, 5}),
       {"Error reading data for image ->" + p}},
      {"oversized", header(0, 2, 65535, 65535, 32), {"Unable to allocate memory for image ->" + p}},
      {"oversized RLE", header(0, 10, 65535, 65535, 32),
       {"Unable to allocate memory for image -> " + p}},
      {"oversized palette", cat(header(1, 1, 65535, 65535, 8), palette),
       {"Unable to allocate memory for indices"}},
      {"RLE header missing", cat(header(0, 10, 2, 1, 24), {0x80, 1, 2, 3}),
       {"Could not read RLE chunk header"}},
      {"RLE repeated pixel missing", cat(header(0, 10, 2, 1, 24), {0x81, 1, 2}),
       {"Unable to read image data -> " + p}},
      {"RLE literal pixel missing", cat(header(0, 10, 2, 1, 24), {0x01, 1, 2, 3, 4}),
       {"Could not read image data -> " + p}},
      {"RLE run too long", cat(header(0, 10, 2, 1, 24), {0x82, 1, 2, 3}),
       {"Too many pixels read"}},
      {"RLE literals too many", cat(header(0, 10, 2, 1, 24), {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       {"Too many pixels read"}},
      {"short palette", cat(header(1, 1, 1, 1, 8), Bytes(100, 0)),
       {"Error reading data for palette"}},
      {"short indices", cat(cat(header(1, 1, 2, 2, 8), palette), {1, 2, 3}),
       {"Error reading data for indices"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    std::vector<std::string> errors;
    EXPECT_FALSE(load(c.bytes, &image, &errors));
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(image.getData(), nullptr);
  }
}

TEST_F(TgaTest, MissingFileIsReported) {
  Image image;
  // Calls loadTGA directly, since the fixture's load() would first create the file.
  EXPECT_FALSE(image.loadTGA(path("absent.tga").c_str()));
  EXPECT_EQ(errorLines(), std::vector<std::string>({"Could not find file -> " + path("absent.tga")}));
}

TEST_F(TgaTest, FileGoneBeforeItsReaderOpensItIsReported) {
  // The header matches on the first opening; the second, the reader's, fails.
  Bytes palette(256 * 3, 0);
  const struct {
    Bytes bytes;
    // The palette reader says "find" where the other two say "load".
    std::string message;
  } cases[] = {
      {cat(header(0, 2, 1, 1, 24), {1, 2, 3}), "Could not load file at -> " + file()},
      {cat(header(0, 10, 1, 1, 24), {0x80, 1, 2, 3}), "Could not load file at -> " + file()},
      {cat(cat(header(1, 1, 1, 1, 8), palette), {0}), "Could not find file at -> " + file()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(imagetest::writeBytes(file(), c.bytes));
    Logger::pendingLines.clear();
    int openings = 0;
    Image image;
    const std::string f = file();
    // The opener counts its calls and hands out a real file only for the first one.
    EXPECT_FALSE(loadTgaFrom(&image, [&]() { return ++openings == 1 ? fopen(f.c_str(), "rb") : nullptr; }, f));
    // Exactly two: one opening to match the header, one by the reader chosen from it.
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(errorLines(), std::vector<std::string>{c.message});
    // The same Image is used again below, so a failed load must leave it fit for another.
    EXPECT_EQ(image.getData(), nullptr);
    // Opened twice for real, the same file loads.
    EXPECT_TRUE(loadTgaFrom(&image, [&]() { return fopen(f.c_str(), "rb"); }, f));
  }
}

TEST_F(TgaTest, EveryTruncationFailsAndOnlyTheWholeFileLoads) {
  Bytes palette(256 * 3, 0);
  const Bytes files[] = {
      cat(header(0, 2, 2, 2, 24), Bytes(12, 7)),
      cat(header(0, 10, 3, 2, 32), {0x83, 10, 20, 30, 40, 0x01, 1, 2, 3, 4, 5, 6, 7, 8}),
      cat(cat(header(1, 1, 2, 2, 8), palette), {1, 2, 3, 4}),
  };
  for (const Bytes& whole : files) {
    // Includes n == whole.size(), so each file also proves that it loads uncut. The second file,
    // for example, is 18 + 14 = 32 bytes and gets 33 passes.
    for (size_t n = 0; n <= whole.size(); ++n) {
      Image image;
      bool ok = image.loadTGAFromMemory(whole.data(), n);
      EXPECT_EQ(ok, n == whole.size()) << "type " << int(whole[2]) << " cut at " << n;
      // Pixels exist exactly when the load succeeded; a partly filled buffer must not remain.
      EXPECT_EQ(image.getData() != nullptr, ok);
    }
  }
}

}  // namespace
