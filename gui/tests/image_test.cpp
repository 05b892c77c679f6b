/*
 * Checks the image container apart from PNG decoding: its empty state, how it sizes and copies
 * pixels, row flipping, the choice of a decoder and the lookup of file names. Pixels are accepted
 * only once width, height and components give a size, so tests set those first. Loading finds the
 * file, directly or through the registered media folders, and picks a reader from its name, not
 * its content.
 */
#include "gui/image.h"

#include <string>

#include "gtest/gtest.h"
#include "gui/gl_enums.h"
#include "gui/media_paths.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"

namespace {

using imagetest::Bytes;

class ImageTest : public guitest::ToolkitTest {};

// A 1 x 1 uncompressed 24-bit TGA holding blue 1, green 2, red 3.
const Bytes kTinyTga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};

TEST_F(ImageTest, StartsEmpty) {
  Image image;
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(image.getWidth(), 0);
  EXPECT_EQ(image.getHeight(), 0);
  EXPECT_EQ(image.getDepth(), 0);
  EXPECT_EQ(image.getComponents(), 0);
  EXPECT_EQ(image.getFormat(), 0);
  EXPECT_EQ(image.getInternalFormat(), 0);
  EXPECT_EQ(image.getPath(), "");
}

TEST_F(ImageTest, SetComponentsClampsToOneToFour) {
  Image image;
  const int cases[][2] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}};
  for (const auto& c : cases) {
    image.setComponents(c[0]);
    EXPECT_EQ(image.getComponents(), c[1]) << c[0];
  }
}

TEST_F(ImageTest, SetDataKeepsACopyOfTheImagesSize) {
  Image image;
  unsigned char pixels[6] = {1, 2, 3, 4, 5, 6};
  // Width, height and components are still 0, so there is no byte count to copy. With 3 x 1 x 2 it
  // becomes 6.
  EXPECT_FALSE(image.setData(pixels));  // no size yet
  image.setWidth(3);
  image.setHeight(1);
  image.setComponents(2);
  ASSERT_TRUE(image.setData(pixels));
  // Changing the caller's buffer afterwards shows that the image holds its own copy.
  pixels[0] = 99;
  EXPECT_EQ(imagetest::bytesOf(image.getData(), image.getDataSize()), Bytes({1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(image.setData(nullptr));  // NULL keeps the pixels
  EXPECT_EQ(image.getDataSize(), 6u);
  ASSERT_TRUE(image.setData(image.getData()));  // copying its own pixels is safe
  EXPECT_EQ(image.getData()[5], 6);
}

TEST_F(ImageTest, FlipVerticallyReversesRowsForAnyComponentCount) {
  for (int components = 1; components <= 4; ++components) {
    SCOPED_TRACE(components);
    Image image;
    image.setWidth(2);
    // With an odd number of rows the middle one has to stay in place while the outer two trade.
    image.setHeight(3);
    image.setComponents(components);
    Bytes rows(size_t(2) * 3 * components);
    // Every byte is different, so a row moved wrongly or split at the wrong width shows up.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i);
    ASSERT_TRUE(image.setData(rows.data()));
    image.flipVertically();
    EXPECT_EQ(imagetest::bytesOf(image.getData(), image.getDataSize()),
              imagetest::reverseRows(rows, size_t(2) * components));
  }
}

TEST_F(ImageTest, DecoderIsChosenByTheNameAsGiven) {
  // The same TGA bytes under several names: only the name decides the reader.
  const struct {
    const char* name;
    bool loads;
  } cases[] = {
      {"plain.tga", true},      {"plain.TGA", true},     {"plain.targa", true},
      {"plain.TARGA", true},    {"shot.PNG.tga", false},  // "PNG" is tested first
      {"pngs_dir_x.tga", false}, {"picture.bmp", false},   {"photo.jpg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(imagetest::writeBytes(path(c.name), kTinyTga));
    Image image;
    EXPECT_EQ(image.load(path(c.name).c_str()), c.loads);
    if (c.loads) {
      // The samples stay in the file's blue, green, red order, and the format says so.
      EXPECT_EQ(image.getFormat(), glenum::BGR);
    }
  }
  // The PNG reader finds no PNG signature and fails without a message, as
  // do the names that pick no reader.
  EXPECT_TRUE(Logger::pendingLines.empty());
}

TEST_F(ImageTest, NameIsResolvedThroughTheMediaPaths) {
  ASSERT_TRUE(imagetest::writeBytes(path("tiny.tga"), kTinyTga));
  Image image;
  EXPECT_FALSE(image.load("tiny.tga"));  // not found, nothing logged
  EXPECT_TRUE(Logger::pendingLines.empty());
  EXPECT_EQ(image.getPath(), "");
  // `dir` ends in a slash, and the resolved path is simply folder plus name.
  MediaPathManager::registerDataPath(dir);
  Image found("tiny.tga");
  EXPECT_EQ(found.getPath(), dir + "tiny.tga");
  EXPECT_EQ(found.getWidth(), 1);
  EXPECT_EQ(imagetest::bytesOf(found.getData(), found.getDataSize()), Bytes({1, 2, 3}));
}

}  // namespace
