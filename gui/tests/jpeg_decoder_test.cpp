/*
 * Makes small JPEG files with cjpeg and ImageMagick, decodes them in memory through Image, and
 * compares the samples with what djpeg gives for the same bytes. The fixture supplies the steps:
 * source writes a picture, encode turns it into JPEG bytes, decode runs the decoder under test,
 * and check sets its result against the reference. Both sides become a Picture with the top row
 * first, so they compare byte by byte. Other tests cut the file into segments and then patch,
 * remove or insert bytes, to pin down which layouts are accepted and which are refused. Without
 * the command line tools the tests are skipped.
 */
#include "gui/jpeg_decoder.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/media_paths.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"

namespace {

using imagetest::Bytes;

// A picture as width x height x components bytes, top row first, RGB order.
struct Picture {
  int width = 0, height = 0, components = 0;
  Bytes bytes;
};

// maxDiff is an absolute difference, while meanDiff keeps its sign, so it shows a bias that errors
// in both directions would cancel out.
struct Stats {
  int maxDiff = 0;
  double meanDiff = 0;     // mean of ours - reference
  double withinTwo = 0;    // share of samples within 2
};

// Walks the reference's length, so ours must be at least as long and ref must not be empty, or the
// divisions give no number; check() makes sure of both. A pair 126 and 129 gives d = -3: maxDiff
// becomes 3, the sum drops by 3, and the sample does not count as within two.
Stats compare(const Picture& ours, const Picture& ref) {
  Stats s;
  long within = 0;
  double sum = 0;
  for (size_t i = 0; i < ref.bytes.size(); ++i) {
    int d = int(ours.bytes[i]) - int(ref.bytes[i]);
    s.maxDiff = abs(d) > s.maxDiff ? abs(d) : s.maxDiff;
    sum += d;
    within += abs(d) <= 2;
  }
  s.meanDiff = sum / double(ref.bytes.size());
  s.withinTwo = double(within) / double(ref.bytes.size());
  return s;
}

// The decoder's output turned top row first and red-green-blue.
Picture fromImage(const Image& image) {
  Picture p;
  p.width = image.getWidth();
  p.height = image.getHeight();
  p.components = image.getComponents();
  Bytes data = imagetest::bytesOf(image.getData(), image.getDataSize());
  // The row length carries no padding, so the image data has to be tightly packed for the rows to
  // be cut at the right places.
  p.bytes = imagetest::reverseRows(data, size_t(p.width) * p.components);
  if (p.components == 3) p.bytes = imagetest::swapRedBlue(p.bytes, 3);
  return p;
}

// Reads a binary PPM (P6) or PGM (P5) file.
Picture readPnm(const Bytes& file) {
  Picture p;
  // Only the first 64 bytes become a string, enough for the text header, so the pixel data is not
  // copied just to be scanned.
  std::string head(file.begin(), file.begin() + (file.size() < 64 ? file.size() : 64));
  int maxValue = 0, used = 0;
  char magic[3] = {0};
  // %n stores how many characters were consumed but is not counted in the result, so 4 means the
  // magic and all three numbers were read.
  if (sscanf(head.c_str(), "%2s %d %d %d%n", magic, &p.width, &p.height, &maxValue, &used) != 4)
    return Picture();
  p.components = magic[1] == '6' ? 3 : 1;
  // Exactly one whitespace byte separates the header from the samples. For "P6\n16 16\n255\n" used
  // is 12, so the samples start at 13 and 16 * 16 * 3 = 768 bytes must follow; a shorter file
  // yields an empty Picture.
  size_t start = size_t(used) + 1, n = size_t(p.width) * p.height * p.components;
  if (file.size() < start + n) return Picture();
  p.bytes.assign(file.begin() + start, file.begin() + start + n);
  return p;
}

// One marker segment of a JPEG file: offset of its 0xFF, marker, length field.
struct Segment {
  // The length counts its own two bytes but not the two marker bytes, so a segment takes up 2 +
  // length bytes in the file.
  size_t at;
  int marker;
  size_t length;
};

// The segments from the start of the file up to and including the first scan header.
std::vector<Segment> segments(const Bytes& jpeg) {
  std::vector<Segment> out;
  // Skips the two-byte start-of-image marker, which has no length field.
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
    Segment s = {pos, jpeg[pos + 1], size_t(jpeg[pos + 2] << 8 | jpeg[pos + 3])};
    out.push_back(s);
    // Entropy-coded data follows the scan header without any length, so the walk cannot step
    // further from here.
    if (s.marker == 0xDA) break;
    // A segment at 2 with length 16 ends at 20, where the next marker is expected.
    pos += 2 + s.length;
  }
  return out;
}

// nth counts matches only, because the decrement is reached only when the marker is equal. The
// result points into the vector passed in, so that vector has to outlive it; nullptr means there
// are too few matches.
const Segment* find(const std::vector<Segment>& all, int marker, int nth = 0) {
  for (const Segment& s : all)
    if (s.marker == marker && nth-- == 0) return &s;
  return nullptr;
}

// Drops every segment with this marker up to the first scan header. Whatever follows that header,
// the coded data and the end marker, is copied unchanged, so the file differs only by the missing
// segments.
Bytes without(const Bytes& jpeg, int marker) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  std::vector<Segment> all = segments(jpeg);
  size_t end = 2;
  for (const Segment& s : all) {
    if (s.marker != marker) out.insert(out.end(), jpeg.begin() + s.at, jpeg.begin() + s.at + 2 + s.length);
    end = s.at + 2 + s.length;
  }
  out.insert(out.end(), jpeg.begin() + end, jpeg.end());
  return out;
}

class JpegTest : public guitest::ToolkitTest {
 protected:
  void SetUp() override {
    guitest::ToolkitTest::SetUp();
    // An empty string stands for a tool that was not found; haveTools() relies on this.
    convert = imagetest::findTool("convert");
    cjpeg = imagetest::findTool("cjpeg");
    djpeg = imagetest::findTool("djpeg");
  }
  bool haveTools() const { return !convert.empty() && !cjpeg.empty() && !djpeg.empty(); }

  // A source picture of ImageMagick's rose at w x h: "level" keeps its
  // samples within 20%..80% (no saturation after decoding), "full" is the
  // full range; grey pictures are PGM files.
  std::string source(int w, int h, const std::string& kind, bool grey = false) {
    std::string name = path("src_" + std::to_string(w) + "x" + std::to_string(h) + kind +
                            (grey ? ".pgm" : ".ppm"));
    // The "!" forces the exact size; otherwise convert would keep the rose's proportions and the
    // picture could be smaller than asked for.
    std::string cmd = convert + " rose: -resize " + std::to_string(w) + "x" + std::to_string(h) +
                      "! " + (kind == "level" ? "+level 20%,80% " : "") +
                      (grey ? "-colorspace Gray " : "") + name;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(imagetest::run(cmd)) << cmd;
    return name;
  }
  Bytes encode(const std::string& src, const std::string& options) {
    // Each call overwrites the same file, which works because the bytes are read back before
    // returning.
    std::string out = path("enc.jpg");
    std::string cmd = cjpeg + " " + options + " -outfile " + out + " " + src;
    EXPECT_TRUE(imagetest::run(cmd)) << cmd;
    return imagetest::readBytes(out);
  }
  Picture reference(const Bytes& jpeg) {
    std::string in = path("ref.jpg");
    imagetest::writeBytes(in, jpeg);
    Bytes pnm;
    // -nosmooth makes djpeg repeat chroma samples instead of interpolating them, so that is the
    // upsampling the decoder is measured against. -pnm gives PGM for grey and PPM for colour,
    // which readPnm tells apart by the magic.
    EXPECT_TRUE(imagetest::run(djpeg + " -nosmooth -pnm " + in, &pnm));
    return readPnm(pnm);
  }
  // Leaves *out untouched on failure. A refused file must also leave the image without data, so
  // every test that expects a failure checks for leftover pixels too.
  bool decode(const Bytes& jpeg, Picture* out = nullptr) {
    Image image;
    bool ok = image.loadJPEGFromMemory(jpeg.data(), jpeg.size());
    if (ok && out) *out = fromImage(image);
    if (!ok) {
      EXPECT_EQ(image.getData(), nullptr);
    }
    return ok;
  }
  // Decodes and compares with djpeg; the sizes and component counts must agree.
  Stats check(const Bytes& jpeg) {
    Picture ours, ref = reference(jpeg);
    EXPECT_TRUE(decode(jpeg, &ours));
    EXPECT_EQ(ours.width, ref.width);
    EXPECT_EQ(ours.height, ref.height);
    EXPECT_EQ(ours.components, ref.components);
    // compare() would read past the end of a shorter picture or divide by zero on an empty one.
    if (ours.bytes.size() != ref.bytes.size() || ref.bytes.empty()) {
      ADD_FAILURE() << "no comparable picture";
      // The worst values rather than zeros, so the caller's limits fail as well.
      return Stats{255, 255, 0};
    }
    return compare(ours, ref);
  }

  std::string convert, cjpeg, djpeg;
};

// GTEST_SKIP returns from the function it stands in, so this must be used in the test body itself;
// in a helper the test would carry on.
#define REQUIRE_TOOLS()                                                                 \
  if (!haveTools())                                                                     \
  GTEST_SKIP() << "cjpeg, djpeg (libjpeg-turbo-progs) or ImageMagick's convert is not " \
                  "installed: no JPEG files to make or check"

// 8 x 8 is one block and 16 x 16 one unit of 2x2 sampling, while 17 x 9 goes one sample past a
// block edge in both directions. 70 x 46 and 160 x 120 also leave partly used units with 2x2, as
// 46 and 120 are not multiples of 16.
const int kSizes[][2] = {{1, 1}, {7, 5}, {8, 8}, {16, 16}, {17, 9}, {70, 46}, {160, 120}};

TEST_F(JpegTest, ColourSamplingsAndSizesMatchDjpegWithinTwo) {
  REQUIRE_TOOLS();
  for (const auto& size : kSizes) {
    std::string src = source(size[0], size[1], "level");
    for (const char* sampling : {"1x1", "2x1", "1x2", "2x2"}) {
      SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " + sampling);
      Stats s = check(encode(src, std::string("-quality 75 -sample ") + sampling));
      EXPECT_LE(s.maxDiff, 2);
      EXPECT_GT(s.meanDiff, -1.0);  // truncation toward zero: slightly below djpeg's rounding
      EXPECT_LE(s.meanDiff, 0.25);
    }
  }
}

TEST_F(JpegTest, GreyMatchesDjpegWithinOne) {
  REQUIRE_TOOLS();
  for (const auto& size : kSizes) {
    std::string src = source(size[0], size[1], "level", true);
    // A grey component with factors 2 x 2 is still coded block by block.
    for (const char* options : {"-grayscale", "-grayscale -sample 2x2"}) {
      SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " " + options);
      Bytes jpeg = encode(src, options);
      Stats s = check(jpeg);
      EXPECT_LE(s.maxDiff, 1);
      // Decodes again because Picture does not carry the GL formats.
      Image image;
      ASSERT_TRUE(image.loadJPEGFromMemory(jpeg.data(), jpeg.size()));
      EXPECT_EQ(image.getComponents(), 1);
      EXPECT_EQ(image.getFormat(), glenum::LUMINANCE);
      EXPECT_EQ(image.getInternalFormat(), glenum::LUMINANCE8);
    }
  }
}

TEST_F(JpegTest, QualitiesOptimisedTablesAndImageMagickFiles) {
  REQUIRE_TOOLS();
  std::string src = source(70, 46, "level");
  std::vector<std::string> options;
  for (const char* q : {"50", "75", "95", "100"})
    for (const char* sampling : {"1x1", "2x2"})
      options.push_back(std::string("-quality ") + q + " -sample " + sampling);
  // -optimize writes Huffman tables fitted to the picture, so the decoder has to build its codes
  // from the file and cannot count on the usual tables.
  options.push_back("-optimize");
  options.push_back("-optimize -sample 2x1 -quality 90");
  for (const std::string& o : options) {
    SCOPED_TRACE(o);
    EXPECT_LE(check(encode(src, o)).maxDiff, 2);
  }
  // A second encoder checks that the decoder does not depend on cjpeg's own choices.
  for (const char* im : {"-quality 90", "-quality 75 -sampling-factor 2x2", "-quality 60 -interlace none"}) {
    SCOPED_TRACE(im);
    std::string file = path("im.jpg");
    ASSERT_TRUE(imagetest::run(convert + " " + src + " " + im + " " + file));
    EXPECT_LE(check(imagetest::readBytes(file)).maxDiff, 2);
  }
}

TEST_F(JpegTest, FullRangePicturesAgreeOnNinetyNinePercentOfSamples) {
  REQUIRE_TOOLS();
  // Without +level, ringing saturates: this decoder clamps only after the
  // colour conversion, djpeg already after the inverse DCT.
  std::string src = source(160, 120, "full");
  for (const char* o : {"-quality 75", "-quality 95 -sample 1x1", "-quality 50 -sample 2x1"}) {
    SCOPED_TRACE(o);
    // 160 x 120 x 3 is 57600 samples, so up to 576 of them may differ by more than 2.
    EXPECT_GE(check(encode(src, o)).withinTwo, 0.99);
  }
}

// Restart markers split the coded data and reset the DC prediction but leave the coefficients
// alone, so the pixels must equal those of the file without them. "1B" and "2B" count coded units,
// a plain "1" counts rows of units.
TEST_F(JpegTest, RestartMarkersDecodeByteIdentically) {
  REQUIRE_TOOLS();
  std::string colour = source(70, 46, "full"), grey = source(70, 46, "full", true);
  for (const char* base : {"-quality 80", "-quality 80 -sample 1x1", "-grayscale -quality 80"}) {
    bool isGrey = strstr(base, "grayscale") != nullptr;
    Picture plain;
    ASSERT_TRUE(decode(encode(isGrey ? grey : colour, base), &plain));
    for (const char* restart : {"-restart 1B", "-restart 2B", "-restart 1"}) {
      SCOPED_TRACE(std::string(base) + " " + restart);
      Bytes jpeg = encode(isGrey ? grey : colour, std::string(base) + " " + restart);
      // Makes sure the file really defines a restart interval; otherwise the comparison would
      // prove nothing.
      ASSERT_NE(find(segments(jpeg), 0xDD), nullptr);
      Picture withRestarts;
      ASSERT_TRUE(decode(jpeg, &withRestarts));
      EXPECT_TRUE(withRestarts.bytes == plain.bytes);
    }
  }
}

TEST_F(JpegTest, AMissingRestartMarkerFails) {
  REQUIRE_TOOLS();
  Bytes jpeg = encode(source(70, 46, "full"), "-restart 2B");
  // The vector is a temporary that lives to the end of this statement, so the offset is copied out
  // here and the pointer is not kept.
  size_t scan = find(segments(jpeg), 0xDA)->at;
  size_t rst = 0;
  // In coded data a 0xFF that is a plain value is followed by a zero byte, so 0xFF with 0xD0 to
  // 0xD7 can only be a restart marker. Offset 0 holds the start-of-image marker and can therefore
  // mean "none found".
  for (size_t i = scan; i + 1 < jpeg.size() && !rst; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) rst = i;
  ASSERT_NE(rst, 0u);
  Bytes cut = jpeg;
  // Takes out the two marker bytes only. The 70 x 46 picture has 5 x 3 = 15 units at cjpeg's
  // default 2x2 sampling, so the first marker is due after unit 2 and more data follows it.
  cut.erase(cut.begin() + rst, cut.begin() + rst + 2);
  EXPECT_TRUE(decode(jpeg));
  EXPECT_FALSE(decode(cut));
}

TEST_F(JpegTest, RowsAreStoredBottomUpAsBlueGreenRed) {
  REQUIRE_TOOLS();
  // Red over blue, 16 x 16: the first data row is the picture's bottom (blue).
  std::string src = path("rb.ppm");
  ASSERT_TRUE(imagetest::run(convert + " -size 16x8 xc:red -size 16x8 xc:blue -append " + src));
  // With 1x1 sampling the colour edge at row 8 falls on a block border, so each block holds one
  // colour and neither bleeds into the other.
  Bytes jpeg = encode(src, "-quality 95 -sample 1x1");
  Image image;
  ASSERT_TRUE(image.loadJPEGFromMemory(jpeg.data(), jpeg.size()));
  EXPECT_EQ(image.getFormat(), glenum::BGR);
  EXPECT_EQ(image.getInternalFormat(), glenum::RGB8);
  const unsigned char* first = image.getData();
  const unsigned char* last = image.getData() + 15 * 16 * 3;
  EXPECT_GT(first[0], 200);  // blue
  EXPECT_LT(first[2], 50);
  EXPECT_LT(last[0], 50);  // red
  EXPECT_GT(last[2], 200);
}

// 128 is the level shift, so the coefficients are all zero and any offset or rounding error in the
// inverse DCT or the final clamp shows up directly.
TEST_F(JpegTest, UniformMidGreyDecodesToExactly128) {
  REQUIRE_TOOLS();
  std::string src = path("mid.pgm");
  ASSERT_TRUE(imagetest::run(convert + " -size 17x9 'xc:gray(128)' " + src));
  Picture p;
  ASSERT_TRUE(decode(encode(src, "-grayscale"), &p));
  ASSERT_EQ(p.bytes.size(), 17u * 9);
  EXPECT_EQ(p.bytes, Bytes(17 * 9, 128));
}

TEST_F(JpegTest, UnsupportedFormsFailCleanly) {
  REQUIRE_TOOLS();
  std::string src = source(70, 46, "level");
  Bytes good = encode(src, "-quality 75");
  // The pointers below point into seg and their offsets apply to good, so neither may change while
  // they are in use.
  std::vector<Segment> seg = segments(good);
  const Segment* sof = find(seg, 0xC0);
  const Segment* dht = find(seg, 0xC4);
  const Segment* dqt = find(seg, 0xDB);
  const Segment* sos = find(seg, 0xDA);
  const Segment* app0 = find(seg, 0xE0);
  ASSERT_TRUE(sof && dht && dqt && sos && app0);
  // Overwrites bytes in a fresh copy without changing its size, so the offsets taken from good
  // stay valid.
  auto patched = [&](size_t at, std::initializer_list<unsigned char> bytes) {
    Bytes b = good;
    for (unsigned char v : bytes) b[at++] = v;
    return b;
  };
  std::string cmyk = path("cmyk.jpg");
  ASSERT_TRUE(imagetest::run(convert + " " + src + " -colorspace CMYK " + cmyk));

  // A DHT segment of 257 symbols, put before the file's own tables.
  Bytes big = {0xFF, 0xC4, 0x01, 0x14, 0x00};
  // 255 codes of 8 bits and 2 of 9 bits fill the code space exactly, so the symbol count is what
  // must be refused. The length 0x0114 = 276 agrees with it: 2 + 1 + 16 + 257.
  for (int i = 0; i < 16; ++i) big.push_back(i == 7 ? 255 : i == 8 ? 2 : 0);
  big.insert(big.end(), 257, 1);
  Bytes tooMany = good;
  tooMany.insert(tooMany.begin() + dht->at, big.begin(), big.end());
  // Three codes of length 1 (one fewer of length 2 and 3 each): over-subscribed.
  Bytes oversubscribed = good;
  oversubscribed[dht->at + 5] = uint8_t(good[dht->at + 5] + 3);
  // Takes the three added codes off the longer lengths, so the total still matches the symbols in
  // the segment. Counts of 0, 1, 5 for lengths 1 to 3 become 3, 0, 3, though only two codes of one
  // bit can exist.
  for (int i = 1, left = 3; i < 16 && left; ++i) {
    int take = oversubscribed[dht->at + 5 + i] < left ? oversubscribed[dht->at + 5 + i] : left;
    oversubscribed[dht->at + 5 + i] = uint8_t(oversubscribed[dht->at + 5 + i] - take);
    left -= take;
  }
  // Every symbol of the first DC table becomes category 12 (the first a
  // baseline file cannot hold) or 17 (more bits than a code window holds).
  int dcSymbols = 0;
  for (int i = 0; i < 16; ++i) dcSymbols += good[dht->at + 5 + i];
  ASSERT_EQ(good[dht->at + 4], 0x00);  // cjpeg writes the luminance DC table first
  Bytes dc12 = good, dc17 = good;
  for (int i = 0; i < dcSymbols; ++i) {
    // The symbols start at 21: marker 2, length 2, table selector 1 and 16 counts.
    dc12[dht->at + 21 + i] = 12;
    dc17[dht->at + 21 + i] = 17;
  }
  // One more 16-bit code than the segment holds symbols for: its symbol
  // would be read from the next segment.
  ASSERT_EQ(good[dht->at + 20], 0);
  Bytes countsPastSegment = patched(dht->at + 20, {1});

  // Offsets count from the marker's 0xFF, so at + 4 is the first byte after the length field.
  // Two-byte values are stored high byte first, as in the width one above MAX_SIDE.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"progressive", encode(src, "-progressive")},
      {"arithmetic", encode(src, "-arithmetic")},
      {"extended (quality 5 without -baseline)", encode(src, "-quality 5")},
      {"sampling 4x1", encode(src, "-sample 4x1")},
      {"CMYK", imagetest::readBytes(cmyk)},
      {"precision 12", patched(sof->at + 4, {12})},
      {"component id 0", patched(sof->at + 9, {0})},
      {"component id 4", patched(sof->at + 9, {4})},
      {"chroma sampled finer than luma", patched(sof->at + 10, {0x11})},
      {"sampling factor 3", patched(sof->at + 10, {0x32})},
      {"quantisation table 4 in the frame", patched(sof->at + 11, {4})},
      {"width 0", patched(sof->at + 7, {0, 0})},
      {"height 0", patched(sof->at + 5, {0, 0})},
      {"width above the side limit",
       patched(sof->at + 7, {(Image::MAX_SIDE + 1) >> 8, (Image::MAX_SIDE + 1) & 0xFF})},
      {"first APP0 not JFIF", patched(app0->at + 4, {'X'})},
      {"Huffman table selector 2", patched(dht->at + 4, {0x02})},
      {"Huffman table selector 0x20", patched(dht->at + 4, {0x20})},
      {"quantisation table number 5", patched(dqt->at + 4, {0x05})},
      {"scan table selector 2", patched(sos->at + 6, {0x22})},
      {"scan component id not the frame's", patched(sos->at + 5, {3})},
      {"scan of two components", patched(sos->at + 4, {2})},
      {"segment length 1", patched(dqt->at + 2, {0, 1})},
      {"257 Huffman symbols", tooMany},
      {"over-subscribed Huffman table", oversubscribed},
      {"DC category 12", dc12},
      {"DC category 17", dc17},
      {"Huffman counts past the segment's end", countsPastSegment},
      {"no Huffman tables", without(good, 0xC4)},
      {"no quantisation tables", without(good, 0xDB)},
      {"no frame", without(good, 0xC0)},
      {"start and end of image only", Bytes({0xFF, 0xD8, 0xFF, 0xD9})},
      {"not a JPEG", Bytes({0x89, 'P', 'N', 'G'})},
      {"empty", Bytes()},
  };
  // The unpatched file must decode, or the refusals below could have some other cause.
  EXPECT_TRUE(decode(good));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A tool that produced no file would give empty bytes, which are refused for the wrong reason;
    // only the case meant to be empty may be.
    ASSERT_FALSE(c.bytes.empty() && strcmp(c.name, "empty") != 0);
    EXPECT_FALSE(decode(c.bytes));
  }
  EXPECT_TRUE(Logger::pendingLines.empty());  // the decoder logs nothing
}

// A file that lost its final end-of-image marker, or only the marker's
// second byte, decodes to the complete file's pixels; every cut before the
// end of the scan's data fails.
TEST_F(JpegTest, OnlyTheEndOfImageMarkerMayBeCutOff) {
  REQUIRE_TOOLS();
  for (const char* options : {"-quality 75", "-grayscale", "-restart 1B -sample 1x1", "-quality 95 -sample 2x2"}) {
    SCOPED_TRACE(options);
    // The picture is small because every prefix of the file is decoded in turn.
    Bytes jpeg = encode(source(17, 9, "full"), options);
    // The size is unsigned, so the subtractions below would wrap around for a shorter file.
    ASSERT_GE(jpeg.size(), 2u);
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    ASSERT_EQ(jpeg[jpeg.size() - 1], 0xD9);
    Picture complete;
    ASSERT_TRUE(decode(jpeg, &complete));
    for (size_t n = 0; n < jpeg.size() - 2; ++n) {
      Bytes cut(jpeg.begin(), jpeg.begin() + n);
      EXPECT_FALSE(decode(cut)) << "cut at " << n << " of " << jpeg.size();
    }
    // Two lengths are left: without the marker, and with its 0xFF only.
    for (size_t n = jpeg.size() - 2; n < jpeg.size(); ++n) {
      Bytes cut(jpeg.begin(), jpeg.begin() + n);
      Picture p;
      EXPECT_TRUE(decode(cut, &p)) << "cut at " << n << " of " << jpeg.size();
      EXPECT_TRUE(p.bytes == complete.bytes) << "cut at " << n;
    }
  }
}


TEST_F(JpegTest, AcceptedVariantsOfTheLayout) {
  REQUIRE_TOOLS();
  std::string src = source(70, 46, "level");
  // quality 5 makes an extended frame with 16-bit quantisation tables; the
  // same file marked baseline decodes.
  Bytes extended = encode(src, "-quality 5");
  std::vector<Segment> extendedSegments = segments(extended);
  const Segment* sof1 = find(extendedSegments, 0xC1);
  ASSERT_NE(sof1, nullptr);
  Bytes baseline16 = extended;
  // Byte 1 of a segment is its marker, so only the frame type changes and the 16-bit tables stay.
  baseline16[sof1->at + 1] = 0xC0;
  EXPECT_LE(check(baseline16).maxDiff, 2);

  // An Exif segment in place of JFIF's.
  Bytes good = encode(src, "-quality 75");
  std::vector<Segment> goodSegments = segments(good);
  const Segment* app0 = find(goodSegments, 0xE0);
  Bytes exif(good.begin(), good.begin() + 2);
  // Length 0x10 = 16 covers its own 2 bytes and 14 of content.
  Bytes app1 = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  exif.insert(exif.end(), app1.begin(), app1.end());
  exif.insert(exif.end(), good.begin() + app0->at + 2 + app0->length, good.end());
  Picture a, b;
  ASSERT_TRUE(decode(good, &a));
  ASSERT_TRUE(decode(exif, &b));
  EXPECT_TRUE(a.bytes == b.bytes);

  // Fill bytes before a marker, and a later APP0 of any content.
  Bytes filled = good;
  const Segment* dqt = find(goodSegments, 0xDB);
  filled.insert(filled.begin() + dqt->at, {0xFF, 0xFF});
  Bytes secondApp0 = good;
  Bytes other = {0xFF, 0xE0, 0x00, 0x06, 'A', 'B', 'C', 'D'};
  secondApp0.insert(secondApp0.begin() + dqt->at, other.begin(), other.end());
  for (const Bytes* variant : {&filled, &secondApp0}) {
    Picture c;
    ASSERT_TRUE(decode(*variant, &c));
    EXPECT_TRUE(c.bytes == a.bytes);
  }
}

TEST_F(JpegTest, NothingIsKeptFromOneDecodeToTheNext) {
  REQUIRE_TOOLS();
  Bytes colour = encode(source(70, 46, "level"), "-quality 75");
  Bytes grey = encode(source(16, 16, "full", true), "-grayscale -restart 1B");
  Picture first, again;
  ASSERT_TRUE(decode(colour, &first));
  // A decoder that kept its tables would accept these two files, since the file they came from has
  // just been decoded.
  EXPECT_FALSE(decode(without(colour, 0xC4)));  // the tables of the last file are gone
  EXPECT_FALSE(decode(without(colour, 0xDB)));
  // A restart interval kept from this file would make the next decode look for a marker after its
  // first unit, where the colour file has none.
  ASSERT_TRUE(decode(grey));  // a restart interval and one component
  ASSERT_TRUE(decode(colour, &again));
  EXPECT_TRUE(first.bytes == again.bytes);
}

TEST_F(JpegTest, LoadedByNameThroughTheMediaPaths) {
  REQUIRE_TOOLS();
  Bytes jpeg = encode(source(17, 9, "level"), "-quality 75");
  // The extension has to be recognised in both spellings and in either case.
  for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.JPEG"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(imagetest::writeBytes(path(name), jpeg));
  }
  MediaPathManager::registerDataPath(dir);
  for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.JPEG"}) {
    Image image(name);
    EXPECT_EQ(image.getPath(), dir + name);
    EXPECT_EQ(image.getWidth(), 17);
    EXPECT_EQ(image.getHeight(), 9);
  }
  // Ends in the middle of a marker, right after the start of the image.
  imagetest::writeBytes(path("bad.jpg"), Bytes({0xFF, 0xD8, 0xFF}));
  Image bad;
  EXPECT_FALSE(bad.load("bad.jpg"));
  EXPECT_FALSE(bad.loadJPEG(path("absent.jpg").c_str()));
  // Neither the damaged nor the absent file may leave an error line.
  EXPECT_TRUE(errorLines().empty());
}

}  // namespace
