// Textures through real OpenGL (Mesa's software renderer under Xvfb).
#include <GL/glew.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/gl/tests/gl_test_support.h"
#include "gui/image.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"
#include "gui/texture.h"
#include "gui/textures_manager.h"

namespace {

using imagetest::Bytes;

// Gives each test a fresh scratch folder for picture files. The tests load textures through
// Texture and compare them with what GL reports, reads back or draws.
class GlTextureTest : public gltest::GlTest {
 protected:
  void SetUp() override {
    gltest::GlTest::SetUp();
    // A skip in the base SetUp returns only from that call, so it is checked again here; dir then
    // stays empty.
    if (IsSkipped()) return;
    char tmpl[] = "/tmp/kavra_gl_XXXXXX";
    // mkdtemp replaces the X's in place, so the template has to be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    TexturesManager::flushAllTextures();
    gltest::GlTest::TearDown();
    // TearDown also runs after a skipped SetUp, when no folder was made.
    if (!dir.empty()) {
      EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
  }
  // Level-0 size of the texture as GL reports it.
  static void glSize(const Texture& t, GLenum level, int* w, int* h) {
    glBindTexture(GLenum(t.getTarget()), t.getID());
    // `level` goes in as GL's target argument (GL_TEXTURE_2D or one cube face), and the 0 after it
    // is the mipmap level. The bind above uses the texture's own target because a cube map is
    // bound as a whole but queried face by face.
    glGetTexLevelParameteriv(level, 0, GL_TEXTURE_WIDTH, w);
    glGetTexLevelParameteriv(level, 0, GL_TEXTURE_HEIGHT, h);
  }
  // A w x h RGB picture whose bytes depend on their position.
  static Bytes pattern(int w, int h) {
    Bytes b(size_t(w) * h * 3);
    // The i / 90 term keeps the bytes from simply repeating every 256. In a 30-pixel-wide picture
    // it grows by one per row: byte 90, the first of row 1, is 630 + 1 = 631, stored as 119.
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + i / 90);
    return b;
  }
  // Fills `image` with w x h RGB pixels.
  static void makeRgb(Image& image, int w, int h, const unsigned char* pixels) {
    // setData receives only a pointer, so the size and component count are set before it. A failed
    // ASSERT leaves just this helper, not the calling test.
    image.setWidth(uint16_t(w));
    image.setHeight(uint16_t(h));
    image.setComponents(3);
    image.setFormat(glenum::RGB);
    image.setInternalFormat(glenum::RGB8);
    ASSERT_TRUE(image.setData(pixels));
  }
  std::string dir;
};

TEST_F(GlTextureTest, PngAndTgaTexturesHaveTheSizesGlReports) {
  // Without mipmaps level 0 is the image itself. The GLU mipmap builder
  // scales other sizes to powers of two, so the mipmapped files have them.
  const struct {
    const char* name;
    int w, h;
    bool mipmap;
  } cases[] = {{"a.png", 37, 21, false}, {"b.tga", 19, 45, false},
               {"c.png", 32, 16, true},  {"d.tga", 16, 64, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = dir + c.name;
    // The last letter picks the writer: 'g' ends .png, 'a' ends .tga.
    if (file.back() == 'g') {
      Bytes rgb = pattern(c.w, c.h);
      ASSERT_TRUE(gltest::writePng(file, c.w, c.h, 3, rgb.data()));
    } else {
      ASSERT_TRUE(imagetest::writeBytes(file, imagetest::uncompressedTga(c.w, c.h)));
    }
    Texture t;
    ASSERT_TRUE(t.load2D(file.c_str(), glenum::CLAMP, glenum::CLAMP, glenum::LINEAR,
                         glenum::LINEAR, c.mipmap));
    int w = 0, h = 0;
    glSize(t, GL_TEXTURE_2D, &w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(t.getWidth(), w);
    EXPECT_EQ(t.getHeight(), h);
    Texture shared(t);  // an adopted texture reads its size from GL
    EXPECT_EQ(shared.getWidth(), c.w);
    EXPECT_EQ(shared.getHeight(), c.h);
  }
  // GL keeps an error flag until it is read, so one check covers all four cases.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlTextureTest, ThirtyByThirtyRgbReadsBackAsTheImage) {
  // Rows of 90 bytes: a GL default unpack alignment of 4 would skew them.
  Bytes rgb = pattern(30, 30);
  Image image;
  makeRgb(image, 30, 30, rgb.data());
  Texture t;
  ASSERT_TRUE(t.load2D(image, glenum::CLAMP, glenum::CLAMP, glenum::NEAREST, glenum::NEAREST, false));
  Bytes back(rgb.size(), 0);
  glBindTexture(GL_TEXTURE_2D, t.getID());
  // With the default pack alignment of 4 GL would write rows 92 bytes apart, ending at 29 * 92 +
  // 90 = 2758 bytes, past the 2700 that `back` holds.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
  EXPECT_EQ(imagetest::firstDifference(back, rgb), -1);
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 4);  // restored after the upload
}

TEST_F(GlTextureTest, SharedTextureIsDeletedWithItsLastUser) {
  ASSERT_TRUE(imagetest::writeBytes(dir + "s.tga", imagetest::uncompressedTga(8, 8)));
  Texture a, b;
  ASSERT_TRUE(a.load2D((dir + "s.tga").c_str()));
  ASSERT_TRUE(b.load2D((dir + "s.tga").c_str()));
  // Saved before the releases, so the name can still be queried when neither texture holds it.
  GLuint id = a.getID();
  EXPECT_EQ(b.getID(), id);
  a.release();
  EXPECT_TRUE(glIsTexture(id));
  b.release();
  EXPECT_FALSE(glIsTexture(id));
}

TEST_F(GlTextureTest, CompressedUploadHasTheBlockSize) {
  if (!glext::hasTextureCompression() || !glext::hasS3TC())
    GTEST_SKIP() << "this GL has no S3TC texture compression";
  Image dxt1;
  dxt1.setWidth(64);
  dxt1.setHeight(64);
  dxt1.setComponents(1);
  dxt1.setInternalFormat(glenum::COMPRESSED_RGBA_S3TC_DXT1);
  // One byte per pixel at one component, 4096 in all, which is more than the 2048 bytes of DXT1
  // blocks the picture needs.
  Bytes blocks(64 * 64, 0);
  ASSERT_TRUE(dxt1.setData(blocks.data()));
  Texture t;
  ASSERT_TRUE(t.load2D(dxt1, glenum::CLAMP, glenum::CLAMP, glenum::LINEAR, glenum::LINEAR, false));
  glBindTexture(GL_TEXTURE_2D, t.getID());
  GLint size = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
  // DXT1 stores each 4 x 4 block in 8 bytes: 16 * 16 blocks * 8 = 2048.
  EXPECT_EQ(size, 2048);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlTextureTest, CubeMapFacesAreUploaded) {
  const char* suffixes[] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
  for (int k = 0; k < 6; ++k)
    ASSERT_TRUE(imagetest::writeBytes(dir + "cube" + suffixes[k] + ".tga",
                                      imagetest::uncompressedTga(16, 16, 40 * k)));
  // Only the PX file is named; the other five faces must be found from its name.
  Texture cube;
  ASSERT_TRUE(cube.loadCubeMap((dir + "cubePX.tga").c_str()));
  for (int k = 0; k < 6; ++k) {
    int w = 0, h = 0;
    // The face enumerants are consecutive in the order of `suffixes`, so k = 3 is negative y,
    // loaded from cubeNY.tga.
    glSize(cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X + k, &w, &h);
    EXPECT_EQ(w, 16) << k;
    EXPECT_EQ(h, 16) << k;
    Bytes texel(16 * 16 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + k, 0, GL_BGR, GL_UNSIGNED_BYTE, texel.data());
    // The files differ by their fill value, 0 to 200 in steps of 40, so swapped or repeated faces
    // would show up here.
    EXPECT_EQ(texel[0], 40 * k);  // each face holds its own file
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlTextureTest, TexturedQuadShowsTheTexels) {
  // A 2 x 2 RGB texture drawn over 100 x 100 pixels with nearest filtering:
  // each texel covers one 50 x 50 square. Image row 0 is texture row t = 0.
  const unsigned char texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  Image image;
  makeRgb(image, 2, 2, texels);
  Texture t;
  ASSERT_TRUE(t.load2D(image, glenum::CLAMP, glenum::CLAMP, glenum::NEAREST, glenum::NEAREST, false));
  ASSERT_TRUE(t.activate(0));
  // GL_REPLACE takes the texel colour as it is; the default mode would multiply it by the current
  // colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
  // t grows with y, and y runs down the window, so image row 0 (red, green) lands at the top and
  // row 1 (blue, yellow) below it.
  glTexCoord2f(0, 0); glVertex2i(10, 20);
  glTexCoord2f(1, 0); glVertex2i(110, 20);
  glTexCoord2f(1, 1); glVertex2i(110, 120);
  glTexCoord2f(0, 1); glVertex2i(10, 120);
  glEnd();
  ASSERT_TRUE(t.deactivate());
  // The first four probes are the centres of the 50 x 50 squares. The rest pin the edges: the quad
  // covers x 10 to 109 and y 20 to 119, so x = 9 and x = 110 keep the black clear colour.
  const struct {
    int x, y;
    unsigned char r, g, b;
  } probes[] = {{35, 45, 255, 0, 0},  {85, 45, 0, 255, 0},  {35, 95, 0, 0, 255},
                {85, 95, 255, 255, 0}, {10, 20, 255, 0, 0}, {109, 119, 255, 255, 0},
                {9, 20, 0, 0, 0},      {110, 119, 0, 0, 0}};
  for (const auto& p : probes) {
    std::vector<unsigned char> c = pixel(p.x, p.y);
    EXPECT_EQ(c, std::vector<unsigned char>({p.r, p.g, p.b})) << p.x << "," << p.y;
  }
}

}  // namespace
