/*
 * Checks a BMP reader by handing it files built in memory and comparing the return value, the size
 * and the decoded red, green, blue bytes. A test fills in the fields of a BmpFile, bytes() turns
 * them into a file image, and read() passes that to the reader, which answers 1 or 0. BmpFile
 * computes only the file size and the pixel offset and validates nothing, so a test can describe a
 * header that contradicts its pixel data. Images from successful reads are given back with
 * freeBmp; refused ones are not.
 */
#include "world/images/bmp_image.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

void put16(Bytes& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
// Low byte first, as BMP stores its integers: 78 becomes 4E 00 00 00.
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((v >> (8 * i)) & 0xFF);
}

// A BMP file laid out field by field: header, a 40-byte info header (or
// `infoSize` bytes), the palette (blue, green, red, 0 entries), the rows.
struct BmpFile {
  int32_t width = 1;
  // Negative for a file whose top row comes first.
  int32_t height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  Bytes palette;
  // Copied as they stand: a test supplies the padding to a multiple of 4 bytes itself, in file
  // order.
  Bytes rows;
  const char* magic = "BM";

  Bytes bytes() const {
    Bytes b;
    b.push_back(magic[0]);
    b.push_back(magic[1]);
    // The 14-byte file header, the info header and the palette precede the pixels. For threeByTwo
    // that is 14 + 40 + 0 = 54, and the file size 54 + 24 = 78.
    const uint32_t offset = 14 + infoSize + static_cast<uint32_t>(palette.size());
    put32(b, offset + static_cast<uint32_t>(rows.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, infoSize);
    put32(b, static_cast<uint32_t>(width));
    // The cast keeps the two's complement bits, so a height of -2 is written as FE FF FF FF.
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, bits);
    // Only the first 20 bytes of the info header are set. The rest stays zero, including the count
    // of colours used, where zero means the full palette for the bit depth.
    put32(b, compression);
    while (b.size() < 14 + infoSize) b.push_back(0);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
  }
};

int read(const Bytes& b, int flags, BmpImage* out) {
  return readBmpMemory(b.data(), b.size(), flags, out);
}

// 3 x 2 pixels, 24 bits: file rows of 9 pixel bytes and 3 of padding,
// bottom row first. Pixel (x, y) from the top has blue 10x + y, green
// 100 + 10x + y, red 200 + 10x + y.
BmpFile threeByTwo() {
  BmpFile f;
  f.width = 3;
  f.height = 2;
  for (int y = 1; y >= 0; y--) {
    for (int x = 0; x < 3; x++) {
      f.rows.push_back(10 * x + y);
      f.rows.push_back(100 + 10 * x + y);
      f.rows.push_back(200 + 10 * x + y);
    }
    // Nonzero padding, so that a reader taking it for pixels gives wrong colours rather than
    // black.
    f.rows.insert(f.rows.end(), {0xEE, 0xEE, 0xEE});
  }
  return f;
}

TEST(ReadBmp, TwentyFourBitsPaddedAndUnpadded) {
  const Bytes file = threeByTwo().bytes();
  BmpImage img;
  ASSERT_EQ(1, read(file, BMP_ANY_SIZE, &img));
  EXPECT_EQ(3, img.width);
  EXPECT_EQ(2, img.height);
  // Bottom row first, rows of 12 bytes, red, green, blue.
  const uint8_t bottom[] = {201, 101, 1, 211, 111, 11, 221, 121, 21};
  const uint8_t top[] = {200, 100, 0, 210, 110, 10, 220, 120, 20};
  EXPECT_EQ(0, memcmp(bottom, img.rgbData, 9));
  EXPECT_EQ(0, memcmp(top, img.rgbData + 12, 9));
  freeBmp(&img);
  EXPECT_EQ(NULL, img.rgbData);

  // Without padding the second row starts at byte 9 instead of 12, and the top-down flag swaps the
  // two rows.
  ASSERT_EQ(1, read(file, BMP_ANY_SIZE | BMP_NO_PADDING | BMP_TOP_DOWN, &img));
  EXPECT_EQ(0, memcmp(top, img.rgbData, 9));
  EXPECT_EQ(0, memcmp(bottom, img.rgbData + 9, 9));
  freeBmp(&img);
  EXPECT_EQ(12u, bmpOutputRowSize(3, 0));
  EXPECT_EQ(9u, bmpOutputRowSize(3, BMP_NO_PADDING));
}

TEST(ReadBmp, NegativeHeightIsStoredTopRowFirst) {
  BmpFile up = threeByTwo();
  BmpFile down = up;
  down.height = -2;
  // The same picture with its two 12-byte rows exchanged, so both files must decode alike
  // whichever output order is asked for.
  down.rows.assign(up.rows.begin() + 12, up.rows.end());
  down.rows.insert(down.rows.end(), up.rows.begin(), up.rows.begin() + 12);
  for (int flags : {static_cast<int>(BMP_ANY_SIZE), BMP_ANY_SIZE | BMP_TOP_DOWN}) {
    BmpImage a, b;
    ASSERT_EQ(1, read(up.bytes(), flags, &a));
    ASSERT_EQ(1, read(down.bytes(), flags, &b));
    EXPECT_EQ(2, b.height);
    EXPECT_EQ(0, memcmp(a.rgbData, b.rgbData, 24)) << flags;
    freeBmp(&a);
    freeBmp(&b);
  }
}

TEST(ReadBmp, PaletteDepths) {
  // Palette entry i: blue i, green 2i, red 3i (i < 16); the rest 0xFF.
  auto palette = [](int entries) {
    Bytes p;
    for (int i = 0; i < entries; i++) {
      uint8_t v = i < 16 ? static_cast<uint8_t>(i) : 0xFF;
      // The products wrap to a byte: for v = 0xFF the entry is blue 255, green 254, red 253. The
      // expectations below mask with 0xFF to match.
      p.insert(p.end(), {v, static_cast<uint8_t>(2 * v), static_cast<uint8_t>(3 * v), 0});
    }
    return p;
  };
  // `row` is one whole file row, padding included, and `indexes` the palette entries it must
  // yield. At 4 bits the high half comes first: 0x3C gives 3, then 12.
  struct Case {
    uint16_t bits;
    int width;
    Bytes row;
    std::vector<int> indexes;
  } cases[] = {
      // Width 10 at 1 bit: the first byte's eight bits, the second byte's top two.
      {1, 10, {0xA5, 0x80, 0x12, 0x34}, {1, 0, 1, 0, 0, 1, 0, 1, 1, 0}},
      {4, 3, {0x3C, 0xF0, 0xAA, 0xAA}, {3, 12, 15}},
      {8, 2, {7, 200, 0x55, 0x55}, {7, 200}},
  };
  for (const Case& c : cases) {
    BmpFile f;
    f.bits = c.bits;
    f.width = c.width;
    f.palette = palette(1 << c.bits);
    f.rows = c.row;
    BmpImage img;
    ASSERT_EQ(1, read(f.bytes(), BMP_ANY_SIZE | BMP_NO_PADDING, &img)) << c.bits;
    for (int x = 0; x < c.width; x++) {
      const int i = c.indexes[x];
      const int v = i < 16 ? i : 0xFF;
      EXPECT_EQ((3 * v) & 0xFF, img.rgbData[3 * x]) << c.bits << " x " << x;
      EXPECT_EQ((2 * v) & 0xFF, img.rgbData[3 * x + 1]) << c.bits << " x " << x;
      EXPECT_EQ(v, img.rgbData[3 * x + 2]) << c.bits << " x " << x;
    }
    freeBmp(&img);
  }
}

TEST(ReadBmp, LongerInfoHeaderMovesThePalette) {
  BmpFile f;
  f.bits = 8;
  // The palette now starts at 14 + 124 = 138. A reader assuming a 40-byte header would look for
  // entry 42 at 54 + 168 = 222, which is entry 21, and return red 21 instead of 42.
  f.infoSize = 124;
  for (int i = 0; i < 256; i++)
    f.palette.insert(f.palette.end(), {1, 2, static_cast<uint8_t>(i), 0});
  f.rows = {42, 0, 0, 0};
  BmpImage img;
  ASSERT_EQ(1, read(f.bytes(), 0, &img));
  EXPECT_EQ(42, img.rgbData[0]);
  EXPECT_EQ(2, img.rgbData[1]);
  EXPECT_EQ(1, img.rgbData[2]);
  freeBmp(&img);
}

TEST(ReadBmp, PowersOfTwoUnlessAnySize) {
  BmpFile f;
  f.width = 100;
  f.height = 100;
  f.rows.assign(300 * 100, 7);
  BmpImage img;
  EXPECT_EQ(0, read(f.bytes(), 0, &img));
  ASSERT_EQ(1, read(f.bytes(), BMP_ANY_SIZE, &img));
  EXPECT_EQ(100, img.width);
  freeBmp(&img);
  f.width = 64;
  // The sign must not count against the power-of-two rule: the height here is 2, stored top row
  // first.
  f.height = -2;
  f.rows.assign(192 * 2, 7);
  EXPECT_EQ(1, read(f.bytes(), 0, &img));
  freeBmp(&img);
}

TEST(ReadBmp, RefusedHeaders) {
  struct Case {
    const char* what;
    BmpFile file;
  } cases[6];
  // Every case starts from a file that reads correctly, so its one changed field is what causes
  // the refusal.
  for (Case& c : cases) c.file = threeByTwo();
  cases[0].what = "magic BA";
  cases[0].file.magic = "BA";
  cases[1].what = "compression 1";
  cases[1].file.compression = 1;
  cases[2].what = "16 bits";
  cases[2].file.bits = 16;
  cases[3].what = "width 0";
  cases[3].file.width = 0;
  cases[4].what = "height 0";
  cases[4].file.height = 0;
  cases[5].what = "negative width";
  cases[5].file.width = -3;
  for (const Case& c : cases) {
    BmpImage img;
    // Stale values that a refused read must still reset; otherwise a caller could free a pointer
    // the reader never allocated.
    img.width = 99;
    img.rgbData = reinterpret_cast<unsigned char*>(&img);  // cleared first
    EXPECT_EQ(0, read(c.file.bytes(), BMP_ANY_SIZE, &img)) << c.what;
    EXPECT_EQ(0, img.width) << c.what;
    EXPECT_EQ(NULL, img.rgbData) << c.what;
  }
}

// Sizes whose row arithmetic overflows 32 bits, or that no file holds.
TEST(ReadBmp, RefusesSizesThatOverflowOrExceedTheFile) {
  // For the last case, 0x0AAAAAAB x 24 is 2^32 + 8, which 32 bits reduce to 8 bits a row. Two such
  // rows would fit in the 64 bytes supplied, so only wider arithmetic or a limit on the width
  // refuses it.
  struct Case {
    int32_t width;
    int32_t height;
    uint16_t bits;
  } cases[] = {
      {0x7FFFFFFF, 1, 24}, {0x7FFFFFFF, 1, 1}, {1, INT32_MIN, 24}, {0x40000000, 0x40000000, 8},
      {16385, 1, 24},      {1, -16385, 24},    {16384, 16384, 24},  // allowed dimensions, but the
                                                                    // file holds one row
      {0x0AAAAAAB, 2, 24},  // width x 24 wraps to a small 32-bit row size
  };
  for (const Case& c : cases) {
    BmpFile f;
    f.width = c.width;
    f.height = c.height;
    f.bits = c.bits;
    // All 256 entries of 4 bytes, so that the dimensions and not a short palette are at fault.
    if (c.bits == 8) f.palette.assign(1024, 0);
    f.rows.assign(64, 0);
    BmpImage img;
    EXPECT_EQ(0, read(f.bytes(), BMP_ANY_SIZE, &img)) << c.width << " x " << c.height;
    EXPECT_EQ(NULL, img.rgbData);
  }
}

TEST(ReadBmp, EveryTruncationIsRefused) {
  BmpFile f;
  f.bits = 4;
  f.width = 5;
  f.height = 3;
  f.palette.assign(64, 9);
  // Five 4-bit pixels take 3 bytes, padded to 4, for each of 3 rows.
  f.rows.assign(12, 0x12);
  const Bytes whole = f.bytes();
  BmpImage img;
  ASSERT_EQ(1, read(whole, BMP_ANY_SIZE, &img));
  freeBmp(&img);
  // Runs from the empty file to 129 of the 130 bytes. The last cut loses only a padding byte and
  // must be refused too.
  for (size_t n = 0; n < whole.size(); n++) {
    Bytes cut(whole.begin(), whole.begin() + n);
    EXPECT_EQ(0, read(cut, BMP_ANY_SIZE, &img)) << n;
  }
}

TEST(ReadBmp, FilesAndMissingArguments) {
  const Bytes file = threeByTwo().bytes();
  // A writable array, because mkstemp replaces the X's with the name it picks.
  char path[] = "/tmp/bmp_testXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* fp = fdopen(fd, "wb");
  fwrite(file.data(), 1, file.size(), fp);
  // Closes the descriptor as well, and flushes the bytes that readBmp then reads by name.
  fclose(fp);
  BmpImage img;
  ASSERT_EQ(1, readBmp(path, BMP_ANY_SIZE, &img));
  EXPECT_EQ(3, img.width);
  freeBmp(&img);
  EXPECT_EQ(0, readBmp(path, 0, &img));  // 3 is not a power of two
  EXPECT_EQ(0, readBmp(NULL, BMP_ANY_SIZE, &img));
  EXPECT_EQ(0, readBmp(path, BMP_ANY_SIZE, NULL));
  unlink(path);
  // With the file gone, a name that cannot be opened gives 0 like any other refusal.
  EXPECT_EQ(0, readBmp(path, BMP_ANY_SIZE, &img));
  freeBmp(NULL);
}

}  // namespace
