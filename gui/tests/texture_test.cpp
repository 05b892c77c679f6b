/*
 * Tests Texture against FakeGpuTextures, which records uploads, parameters and activations in
 * memory. A load finds the file, reads it into an Image, uploads it and registers a MediaInfo
 * record in TexturesManager; a later load of the same path adopts the existing GL name and adds a
 * user, and the last release deletes the name. Failures are checked through the messages queued in
 * Logger. The registry and the installed GPU are shared by the process, so each test has to leave
 * them as it found them.
 */
#include "gui/texture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "gui/gl_enums.h"
#include "gui/image.h"
#include "gui/media_paths.h"
#include "gui/tests/fake_gpu_textures.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/image_tools.h"
#include "gui/textures_manager.h"
#include "tinyxml.h"

namespace {

using imagetest::Bytes;

// `first` is the value of the first pixel byte, which lets a test tell from an upload which file
// it came from.
Bytes tga(int w, int h, int first = 0) { return imagetest::uncompressedTga(w, h, first); }

class TextureTest : public guitest::ToolkitTest {
 protected:
  // The registry outlives a test, so it is emptied here, while the gpu member still exists, and
  // before the base class tears down its own state.
  void TearDown() override {
    TexturesManager::flushAllTextures();
    guitest::ToolkitTest::TearDown();
  }
  // Writes a w x h TGA into the test folder and returns its path.
  std::string image(const std::string& name, int w = 4, int h = 2, int first = 0) {
    // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(imagetest::writeBytes(path(name), tga(w, h, first)));
    return path(name);
  }
  // Loads a Texture element given as XML text.
  bool loadXml(Texture* texture, const std::string& xml) {
    // The document dies when this helper returns, so the texture must be fully loaded from the
    // element by then.
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    return texture->loadFromElement(doc.FirstChildElement());
  }
  // Returns the queued information lines without their "<+>" prefix and final newline: "<+>abc\n"
  // has 7 characters, and substr(3, 3) leaves "abc". Lines already flushed to a file are not seen.
  std::vector<std::string> infoLines() const {
    std::vector<std::string> out;
    for (const std::string& l : Logger::pendingLines)
      if (l.compare(0, 3, "<+>") == 0) out.push_back(l.substr(3, l.size() - 4));
    return out;
  }
  int count(const std::string& info) const {
    int n = 0;
    for (const std::string& l : infoLines()) n += l == info;
    return n;
  }

  // As a fixture member it is destroyed after TearDown, so the flush there can still delete names
  // in it.
  FakeGpuTextures gpu;
};

TEST_F(TextureTest, TexturesFromOneFileShareOneGlTexture) {
  std::string file = image("a.tga");
  Texture first, second;
  ASSERT_TRUE(first.load2D(file.c_str()));
  ASSERT_TRUE(second.load2D(file.c_str()));
  EXPECT_NE(first.getID(), 0u);
  EXPECT_EQ(first.getID(), second.getID());
  EXPECT_EQ(gpu.uploads.size(), 1u);  // the file was read and uploaded once
  ASSERT_EQ(TexturesManager::getTextureCount(), 1);
  // This pointer is valid while the record is registered; the test stops using it before
  // second.release() removes the record.
  const MediaInfo* info = TexturesManager::getTextureAt(0);
  EXPECT_EQ(info->getPath(), file);
  EXPECT_EQ(info->getUserCount(), 2);
  EXPECT_EQ(second.getWidth(), 4);  // the adopted size comes from the GPU
  EXPECT_EQ(second.getHeight(), 2);
  EXPECT_EQ(infoLines(), std::vector<std::string>({"Loaded Texture2D file at -> " + file}));

  unsigned id = first.getID();
  first.release();
  EXPECT_EQ(first.getID(), 0u);
  EXPECT_EQ(first.getWidth(), 0);
  // Releasing one of two users clears that Texture's own id and size but leaves the shared GL name
  // alive.
  EXPECT_EQ(gpu.live.count(id), 1u);
  EXPECT_EQ(info->getUserCount(), 1);
  EXPECT_TRUE(second.activate(1));
  EXPECT_EQ(count("Flushed texture."), 0);

  second.release();
  EXPECT_EQ(gpu.live.count(id), 0u);
  EXPECT_EQ(TexturesManager::getTextureCount(), 0);
  EXPECT_EQ(count("Flushed texture."), 1);
}

TEST_F(TextureTest, CopiesAreUsersAndEmptySourcesAreRefused) {
  Texture loaded;
  ASSERT_TRUE(loaded.load2D(image("a.tga").c_str()));
  {
    // A copy and an assignment each add a user, making three; leaving the scope destroys both and
    // brings the count back to one.
    Texture copy(loaded);
    Texture assigned;
    assigned = loaded;
    EXPECT_EQ(copy.getID(), loaded.getID());
    EXPECT_EQ(assigned.getID(), loaded.getID());
    EXPECT_EQ(assigned.getWidth(), 4);
    EXPECT_EQ(TexturesManager::getTextureAt(0)->getUserCount(), 3);
  }
  EXPECT_EQ(TexturesManager::getTextureAt(0)->getUserCount(), 1);

  Texture empty;
  unsigned id = loaded.getID();
  // Assigning an empty texture is refused with an error, and the target keeps the name it already
  // holds instead of being released.
  loaded = empty;
  EXPECT_EQ(loaded.getID(), id);
  EXPECT_EQ(errorLines(), std::vector<std::string>({"invalid texID, Texture::setID(GLuint texID)"}));
}

TEST_F(TextureTest, AdoptedNamesWithoutRecordLiveWhileAnyHolderDoes) {
  // This name is put straight into the fake, as if created outside Texture, so the registry has no
  // record of it.
  unsigned external = 100;
  gpu.live.insert(external);
  gpu.setSize(external, 8, 16);
  Texture a;
  // No image supplies a size here, so setID binds the name once on unit 0, reads 8 x 16 from the
  // GPU and unbinds it again.
  a.setID(external);
  EXPECT_EQ(a.getWidth(), 8);
  EXPECT_EQ(a.getHeight(), 16);
  ASSERT_EQ(gpu.activations.size(), 1u);
  EXPECT_EQ(gpu.activations[0].unit, 0);
  EXPECT_EQ(gpu.activations[0].id, external);
  EXPECT_EQ(gpu.deactivations.size(), 1u);
  EXPECT_EQ(TexturesManager::getTextureCount(), 0);

  // Holders of a name without a record are still counted, so the name is deleted with its last
  // holder and not with the first release.
  Texture b(a);
  a.release();
  EXPECT_EQ(gpu.live.count(external), 1u);  // b still holds it
  b.release();
  EXPECT_EQ(gpu.live.count(external), 0u);
}

TEST_F(TextureTest, SetIdOfZeroChangesNothing) {
  Texture t;
  ASSERT_TRUE(t.load2D(image("a.tga").c_str()));
  unsigned id = t.getID();
  // Zero is refused before anything is released, so the name and size loaded above survive.
  t.setID(0);
  EXPECT_EQ(t.getID(), id);
  EXPECT_EQ(t.getWidth(), 4);
  EXPECT_EQ(errorLines(), std::vector<std::string>({"invalid texID, Texture::setID(GLuint texID)"}));
}

TEST_F(TextureTest, ImagesWithoutPathAreNeverShared) {
  Image a, b;
  // Both images get the same size and pixels but no path; as sharing goes by path, each must
  // receive its own GL name and no registry record.
  for (Image* im : {&a, &b}) {
    im->setWidth(2);
    im->setHeight(1);
    im->setComponents(3);
    im->setFormat(glenum::RGB);
    im->setInternalFormat(glenum::RGB8);
    unsigned char px[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(im->setData(px));
  }
  Texture ta, tb;
  ASSERT_TRUE(ta.load2D(a));
  ASSERT_TRUE(tb.load2D(b));
  EXPECT_NE(ta.getID(), tb.getID());
  EXPECT_EQ(TexturesManager::getTextureCount(), 0);
  unsigned id = ta.getID();
  ta.release();
  EXPECT_EQ(gpu.live.count(id), 0u);
}

TEST_F(TextureTest, UploadParametersAreSanitised) {
  // An unknown wrap mode becomes REPEAT and an unknown filter becomes LINEAR. Mipmap filters are
  // valid for minification only, so the last row replaces NEAREST_MIPMAP_NEAREST as mag but keeps
  // it as min.
  const struct {
    int wrapS, wrapT, mag, min;
    int wantS, wantT, wantMag, wantMin;
  } cases[] = {
      {glenum::CLAMP, glenum::CLAMP, glenum::LINEAR, glenum::LINEAR, glenum::CLAMP, glenum::CLAMP,
       glenum::LINEAR, glenum::LINEAR},
      {glenum::CLAMP_TO_EDGE, glenum::CLAMP_TO_BORDER, glenum::NEAREST,
       glenum::LINEAR_MIPMAP_LINEAR, glenum::CLAMP_TO_EDGE, glenum::CLAMP_TO_BORDER,
       glenum::NEAREST, glenum::LINEAR_MIPMAP_LINEAR},
      {12345, glenum::REPEAT, 777, 999, glenum::REPEAT, glenum::REPEAT, glenum::LINEAR,
       glenum::LINEAR},
      {glenum::LINEAR, glenum::NEAREST, glenum::NEAREST_MIPMAP_NEAREST,
       glenum::NEAREST_MIPMAP_NEAREST, glenum::REPEAT, glenum::REPEAT, glenum::LINEAR,
       glenum::NEAREST_MIPMAP_NEAREST},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    Texture t;
    // Each case uses a file name of its own, p0.tga, p1.tga and so on, so its parameters come from
    // a fresh upload and not from a shared texture.
    ASSERT_TRUE(t.load2D(image("p" + std::to_string(n++) + ".tga").c_str(), c.wrapS, c.wrapT,
                         c.mag, c.min, false));
    // A parameter that was not set reads as 0 through operator[], which matches none of the
    // expected values.
    std::map<int, int>& p = gpu.parameters[t.getID()];
    EXPECT_EQ(p[glenum::TEXTURE_WRAP_S], c.wantS);
    EXPECT_EQ(p[glenum::TEXTURE_WRAP_T], c.wantT);
    EXPECT_EQ(p[glenum::TEXTURE_MAG_FILTER], c.wantMag);
    EXPECT_EQ(p[glenum::TEXTURE_MIN_FILTER], c.wantMin);
  }
}

TEST_F(TextureTest, UploadsCarryTheImagesPixelsAndFormats) {
  Texture plain, mipmapped;
  ASSERT_TRUE(plain.load2D(image("a.tga", 3, 2, 10).c_str(), glenum::CLAMP, glenum::CLAMP,
                           glenum::LINEAR, glenum::LINEAR, false));
  ASSERT_TRUE(mipmapped.load2D(image("b.tga", 3, 2).c_str()));
  ASSERT_EQ(gpu.uploads.size(), 2u);
  const FakeGpuTextures::Upload& u = gpu.uploads[0];
  EXPECT_EQ(u.id, plain.getID());
  EXPECT_EQ(u.faceTarget, glenum::TEXTURE_2D);
  EXPECT_EQ(u.format, glenum::BGR);
  EXPECT_EQ(u.internalFormat, glenum::RGB8);
  EXPECT_EQ(u.width, 3);
  EXPECT_EQ(u.height, 2);
  EXPECT_FALSE(u.mipmaps);
  Bytes file = tga(3, 2, 10);
  // The TGA header takes 18 bytes. What follows must be uploaded unchanged, in BGR order and with
  // 9-byte rows for 3 pixels, without padding.
  EXPECT_EQ(u.bytes, Bytes(file.begin() + 18, file.end()));
  // mipmapped was loaded with the default arguments, which ask for mipmaps.
  EXPECT_TRUE(gpu.uploads[1].mipmaps);
  EXPECT_EQ(plain.getDepth(), 1);
}

TEST_F(TextureTest, GreyWithAlphaIsUploadedAsLuminanceAlpha) {
  std::string convert = imagetest::findTool("convert");
  if (convert.empty()) GTEST_SKIP() << "ImageMagick's convert is not installed (install imagemagick)";
  std::string file = path("ga.png");
  // Colour type 4 forces grey with alpha, so the file is not stored as RGBA and the upload has two
  // bytes per pixel, 5 * 3 * 2 = 30.
  ASSERT_TRUE(imagetest::run(convert + " -size 5x3 gradient: -alpha set -channel A -fx i/w "
                             "+channel -define png:color-type=4 " + file));
  Texture t;
  ASSERT_TRUE(t.load2D(file.c_str()));
  ASSERT_EQ(gpu.uploads.size(), 1u);
  EXPECT_EQ(gpu.uploads[0].format, glenum::LUMINANCE_ALPHA);
  EXPECT_EQ(gpu.uploads[0].internalFormat, glenum::LUMINANCE8_ALPHA8);
  EXPECT_EQ(gpu.uploads[0].bytes.size(), 5u * 3 * 2);
}

TEST_F(TextureTest, LoadFailuresAreReported) {
  Image mismatched;
  // A 2 x 2 image with one component has 4 bytes, while the RGB format would need 12, so the
  // upload has to be refused before the pixels are read.
  mismatched.setWidth(2);
  mismatched.setHeight(2);
  mismatched.setComponents(1);
  mismatched.setFormat(glenum::RGB);  // would read three bytes per pixel
  unsigned char px[4] = {0};
  ASSERT_TRUE(mismatched.setData(px));
  Texture t;
  EXPECT_FALSE(t.load2D(mismatched));
  EXPECT_EQ(t.getID(), 0u);
  // A failed load leaves no GL name behind.
  EXPECT_TRUE(gpu.live.empty());

  EXPECT_FALSE(t.load2D("absent.tga"));
  // 30 bytes are enough for the 18-byte header, so the failure comes from the unknown format and
  // not from a short read.
  imagetest::writeBytes(path("bad.tga"), Bytes(30, 9));
  EXPECT_FALSE(t.load2D(path("bad.tga").c_str()));
  EXPECT_EQ(errorLines(),
            std::vector<std::string>(
                {"Invalid image data, Texture::loadTextureFace", "Could not load Texture2D file.",
                 "Couldn't locate the Texture file at <absent.tga> even with a look up",
                 "Unrecognized TGA format -> " + path("bad.tga"),
                 "Could not load Texture2D file at -> " + path("bad.tga")}));
}

TEST_F(TextureTest, WithoutAGpuNothingLoads) {
  // With no GPU installed no name can be generated, so the load fails on the id even though the
  // file is good.
  setGpuTextures(nullptr);
  Texture t;
  EXPECT_FALSE(t.load2D(image("a.tga").c_str()));
  EXPECT_EQ(t.getID(), 0u);
  EXPECT_EQ(errorLines(), std::vector<std::string>({"Invalid texture id, Texture::loadTextureFace",
                                                    "Could not load Texture2D file."}));
  // The fake goes back in place before TearDown flushes the registry.
  setGpuTextures(&gpu);
}

TEST_F(TextureTest, ActivationNeedsATexture) {
  Texture t;
  EXPECT_FALSE(t.activate(2));
  EXPECT_FALSE(t.deactivate());
  ASSERT_TRUE(t.load2D(image("a.tga").c_str()));
  // Loading may bind the texture itself, so the log is cleared to count just the explicit
  // activation.
  gpu.activations.clear();
  EXPECT_TRUE(t.activate(3));
  EXPECT_TRUE(t.deactivate());
  ASSERT_EQ(gpu.activations.size(), 1u);
  EXPECT_EQ(gpu.activations[0].unit, 3);
  EXPECT_EQ(gpu.activations[0].target, glenum::TEXTURE_2D);
  // deactivate takes no unit; it uses the one from the last activate, here 3.
  EXPECT_EQ(gpu.deactivations.back().unit, 3);
}

// Builds an image whose buffer holds w * h * components bytes, with components set to bytes / (w *
// h) but at least 1. The buffer therefore matches `bytes` when that is a multiple of w * h: 30 x
// 30 with 900 gives one component and 900 bytes. w and h must not be zero.
void makeCompressed(Image& image, int internalFormat, int w, int h, size_t bytes) {
  image.setWidth(uint16_t(w));
  image.setHeight(uint16_t(h));
  image.setComponents(int(bytes / (size_t(w) * h)) ? int(bytes / (size_t(w) * h)) : 1);
  image.setInternalFormat(internalFormat);
  Bytes data(size_t(w) * h * image.getComponents(), 0x5a);
  image.setData(data.data());
}

TEST_F(TextureTest, CompressedSizesAreCheckedAgainstTheBuffer) {
  // S3TC stores 4 x 4 blocks of 8 bytes for DXT1 and 16 for DXT3 and DXT5, with partial blocks
  // rounded up. 30 x 30 takes 8 x 8 blocks, so DXT1 needs 64 * 8 = 512 bytes, and 1 x 1 still
  // needs one block. A format that is not compressed gives 0.
  const struct {
    int format, w, h;
    size_t size;
  } sizes[] = {{glenum::COMPRESSED_RGBA_S3TC_DXT1, 64, 64, 2048},
               {glenum::COMPRESSED_RGBA_S3TC_DXT5, 64, 64, 4096},
               {glenum::COMPRESSED_RGBA_S3TC_DXT3, 64, 64, 4096},
               {glenum::COMPRESSED_RGBA_S3TC_DXT1, 30, 30, 512},
               {glenum::COMPRESSED_RGBA_S3TC_DXT5, 30, 30, 1024},
               {glenum::COMPRESSED_RGBA_S3TC_DXT1, 1, 1, 8},
               {glenum::RGB8, 64, 64, 0}};
  for (const auto& s : sizes)
    EXPECT_EQ(Texture::compressedSize(s.format, s.w, s.h), s.size) << s.format << " " << s.w;

  Image dxt1;
  makeCompressed(dxt1, glenum::COMPRESSED_RGBA_S3TC_DXT1, 64, 64, 64 * 64);
  Texture t;
  ASSERT_TRUE(t.load2D(dxt1));
  ASSERT_EQ(gpu.uploads.size(), 1u);
  EXPECT_TRUE(gpu.uploads[0].compressed);
  // The image buffer holds 4096 bytes, but just the 2048 that DXT1 needs are uploaded.
  EXPECT_EQ(gpu.uploads[0].bytes.size(), 2048u);
  EXPECT_EQ(gpu.parameters[t.getID()][glenum::GENERATE_MIPMAP], 1);
  // Mipmaps of compressed data are requested through the GENERATE_MIPMAP parameter, and the min
  // filter is switched to one that reads them.
  EXPECT_EQ(gpu.parameters[t.getID()][glenum::TEXTURE_MIN_FILTER], glenum::LINEAR_MIPMAP_NEAREST);

  // 30 x 30 DXT5 needs 1024 bytes; an image of one component holds 900.
  Image shortDxt5;
  makeCompressed(shortDxt5, glenum::COMPRESSED_RGBA_S3TC_DXT5, 30, 30, 900);
  Texture s;
  EXPECT_FALSE(s.load2D(shortDxt5));
  EXPECT_EQ(s.getID(), 0u);
  EXPECT_EQ(gpu.uploads.size(), 1u);

  // dxt1 loaded well above, so the missing extension is the sole reason for this refusal.
  gpu.extensions.erase(GpuTextures::S3TC);
  Texture u;
  EXPECT_FALSE(u.load2D(dxt1));
  EXPECT_EQ(errorLines(), std::vector<std::string>(
                              {"Compressed image data too short, Texture::loadTextureFace",
                               "Could not load Texture2D file.",
                               "GL_EXT_texture_compression_s3tc not supported",
                               "Could not load Texture2D file."}));
  EXPECT_TRUE(gpu.live.size() == 1u);  // only t's texture is left
}

TEST_F(TextureTest, CompressedWithoutMipmapGenerationKeepsTheFilter) {
  gpu.extensions.erase(GpuTextures::GENERATE_MIPMAP);
  Image dxt1;
  makeCompressed(dxt1, glenum::COMPRESSED_RGBA_S3TC_DXT1, 8, 8, 64);
  Texture t;
  // Mipmaps are asked for but cannot be generated, so the min filter must stay NEAREST; a mipmap
  // filter would need levels that do not exist.
  ASSERT_TRUE(t.load2D(dxt1, glenum::CLAMP, glenum::CLAMP, glenum::LINEAR, glenum::NEAREST, true));
  // count is used before operator[], which would insert the key it looks for.
  EXPECT_EQ(gpu.parameters[t.getID()].count(glenum::GENERATE_MIPMAP), 0u);
  EXPECT_EQ(gpu.parameters[t.getID()][glenum::TEXTURE_MIN_FILTER], glenum::NEAREST);
}

TEST_F(TextureTest, ElementAttributesSelectTargetWrapAndFilters) {
  std::string file = image("x.tga");
  // '%' stands for the file path. Without a mipmap attribute mipmaps are on, and 'TRUE' in
  // capitals turns them off. s and t take precedence over u and v, and an unknown wrap name leaves
  // CLAMP. Filter names are case-sensitive, so 'nearest' leaves LINEAR.
  const struct {
    const char* xml;
    int wrapS, wrapT, mag, min;
    bool mipmaps;
  } cases[] = {
      {"<Texture path='%'/>", glenum::CLAMP, glenum::CLAMP, glenum::LINEAR, glenum::LINEAR, true},
      {"<Texture path='%' type='TEXTURE_2D' mipmap='false'/>", glenum::CLAMP, glenum::CLAMP,
       glenum::LINEAR, glenum::LINEAR, false},
      {"<Texture path='%' mipmap='TRUE'/>", glenum::CLAMP, glenum::CLAMP, glenum::LINEAR,
       glenum::LINEAR, false},
      {"<Texture path='%'><Wrap s='REPEAT' t='CLAMP_TO_EDGE'/></Texture>", glenum::REPEAT,
       glenum::CLAMP_TO_EDGE, glenum::LINEAR, glenum::LINEAR, true},
      {"<Texture path='%'><Wrap u='CLAMP_TO_BORDER' v='REPEAT'/></Texture>",
       glenum::CLAMP_TO_BORDER, glenum::REPEAT, glenum::LINEAR, glenum::LINEAR, true},
      {"<Texture path='%'><Wrap s='REPEAT' u='CLAMP_TO_EDGE' t='x'/></Texture>", glenum::REPEAT,
       glenum::CLAMP, glenum::LINEAR, glenum::LINEAR, true},
      {"<Texture path='%'><Filter mag='NEAREST' min='NEAREST_MIPMAP_LINEAR'/></Texture>",
       glenum::CLAMP, glenum::CLAMP, glenum::NEAREST, glenum::NEAREST_MIPMAP_LINEAR, true},
      {"<Texture path='%'><Filter mag='nearest' min='LINEAR_MIPMAP_NEAREST' aniso='16'/></Texture>",
       glenum::CLAMP, glenum::CLAMP, glenum::LINEAR, glenum::LINEAR_MIPMAP_NEAREST, true},
      {"<Texture path='%'><Filter min='NEAREST' aniso='abc'/><Filter/></Texture>", glenum::CLAMP,
       glenum::CLAMP, glenum::LINEAR, glenum::LINEAR, true},  // the later Filter resets
      {"<Texture path='%'><Other/><Wrap s='REPEAT'/></Texture>", glenum::REPEAT, glenum::CLAMP,
       glenum::LINEAR, glenum::LINEAR, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    std::string xml = c.xml;
    xml.replace(xml.find('%'), 1, file);
    Texture t;
    ASSERT_TRUE(loadXml(&t, xml));
    EXPECT_EQ(t.getTarget(), glenum::TEXTURE_2D);
    std::map<int, int>& p = gpu.parameters[t.getID()];
    EXPECT_EQ(p[glenum::TEXTURE_WRAP_S], c.wrapS);
    EXPECT_EQ(p[glenum::TEXTURE_WRAP_T], c.wrapT);
    EXPECT_EQ(p[glenum::TEXTURE_MAG_FILTER], c.mag);
    EXPECT_EQ(p[glenum::TEXTURE_MIN_FILTER], c.min);
    ASSERT_FALSE(gpu.uploads.empty());
    EXPECT_EQ(gpu.uploads.back().mipmaps, c.mipmaps);
    t.release();  // the next case uploads afresh
  }
}

TEST_F(TextureTest, OnlyTwoDAndCubeMapTargetsLoad) {
  std::string file = image("x.tga");
  for (const char* type : {"TEXTURE_1D", "TEXTURE_3D"}) {
    Texture t;
    EXPECT_FALSE(loadXml(&t, std::string("<Texture type='") + type + "' path='" + file + "'/>"));
    EXPECT_EQ(t.getID(), 0u);
  }
  Texture other;
  // The tag name must match exactly, so "Textures" is refused before its path is looked at.
  EXPECT_FALSE(loadXml(&other, "<Textures path='x.tga'/>"));
  EXPECT_EQ(errorLines(),
            std::vector<std::string>({"Unsupported texture type", "Unsupported texture type",
                                      "Need a <Texture> tag in the XML Node"}));
  EXPECT_TRUE(gpu.uploads.empty());

  // Uploading into a texture whose target is neither is refused too.
  Texture oneD(glenum::TEXTURE_1D);
  // A non-zero name lets the call get past the id check, so the refusal comes from the target.
  oneD.setID(gpu.generate());
  Image img;
  EXPECT_FALSE(oneD.loadTextureFace(img, glenum::TEXTURE_1D, false));
  EXPECT_EQ(errorLines().back(), "Unrecognized texture target, Texture::loadTextureFace");
}

TEST_F(TextureTest, DescriptionLoadsTheElementOfAnotherFile) {
  std::string file = image("d.tga");
  guitest::writeFile(path("desc.xml"), "<Texture path='" + file +
                                           "' mipmap='false'><Wrap s='REPEAT'/></Texture>");
  Texture t;
  // The element's own attributes are not read when it names a description.
  ASSERT_TRUE(loadXml(&t, "<Texture description='" + path("desc.xml") +
                              "' type='TEXTURE_3D' path='elsewhere.tga'/>"));
  EXPECT_EQ(gpu.parameters[t.getID()][glenum::TEXTURE_WRAP_S], glenum::REPEAT);
  EXPECT_FALSE(gpu.uploads.back().mipmaps);

  // A description naming its own file stops at the nesting limit.
  guitest::writeFile(path("self.xml"), "<Texture description='" + path("self.xml") + "'/>");
  // The last message is what matters: the chain of files has to end with the nesting error instead
  // of recursing without limit.
  Texture self;
  EXPECT_FALSE(loadXml(&self, "<Texture description='" + path("self.xml") + "'/>"));
  EXPECT_EQ(self.getID(), 0u);
  ASSERT_FALSE(errorLines().empty());
  EXPECT_EQ(errorLines().back(), "XML description files nested too deeply -> " + path("self.xml"));
}

TEST_F(TextureTest, CubeFaceNamesReplaceTheTwoLettersBeforeTheExtension) {
  std::string faces[6];
  bool tooShort = false;
  // Any face may be given; the results come out in the fixed order PX, NX, PY, NY, PZ, NZ.
  ASSERT_TRUE(Texture::cubeFaceNames("images/skyPX.png", faces, &tooShort));
  EXPECT_EQ(std::vector<std::string>(faces, faces + 6),
            std::vector<std::string>({"images/skyPX.png", "images/skyNX.png", "images/skyPY.png",
                                      "images/skyNY.png", "images/skyPZ.png",
                                      "images/skyNZ.png"}));
  // A dot counts as the start of an extension only within the last path component and not as its
  // first character, so "my.images/sky" and ".hidden" have none. The two characters before the dot
  // need not name a face, so "ab.c" is accepted, while "A.png" has just one and is too short.
  const struct {
    const char* path;
    bool ok, tooShort;
  } cases[] = {{"skyNZ.tga", true, false}, {"images/sky", false, false},
               {".hidden", false, false},  {"./images/sky", false, false},
               {"my.images/sky", false, false}, {"images/A.png", false, true},
               {"B.png", false, true},     {"ab.c", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Texture::cubeFaceNames(c.path, faces, &tooShort), c.ok);
    // The flag is written on every call: it must be false again for "ab.c" after being true for
    // "B.png".
    EXPECT_EQ(tooShort, c.tooShort);
  }
}

TEST_F(TextureTest, CubeMapsUploadSixFacesAndShare) {
  const char* suffixes[] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
  // Widths run from 2 to 7 and first bytes from 0 to 50, so each upload can be matched to its
  // face.
  for (int k = 0; k < 6; ++k) image(std::string("sky") + suffixes[k] + ".tga", 2 + k, 3, 10 * k);
  MediaPathManager::registerDataPath(dir);
  Texture cube;
  ASSERT_TRUE(loadXml(&cube, "<Texture type='TEXTURE_CUBE_MAP' path='skyNY.tga'/>"));
  EXPECT_EQ(cube.getTarget(), glenum::TEXTURE_CUBE_MAP);
  ASSERT_EQ(gpu.uploads.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(gpu.uploads[k].faceTarget, glenum::TEXTURE_CUBE_MAP_POSITIVE_X + k);
    EXPECT_EQ(gpu.uploads[k].width, 2 + k);
    EXPECT_EQ(gpu.uploads[k].bytes[0], 10 * k);
  }
  EXPECT_EQ(cube.getWidth(), 7);  // the sixth face's size
  EXPECT_EQ(cube.getHeight(), 3);
  EXPECT_EQ(gpu.parameters[cube.getID()][glenum::TEXTURE_WRAP_S], glenum::CLAMP);
  ASSERT_EQ(TexturesManager::getTextureCount(), 1);
  // The record is filed under the PX face whichever face was named, which is how the load through
  // skyPZ.tga below finds the same cube map.
  EXPECT_EQ(TexturesManager::getTextureAt(0)->getPath(), dir + "skyPX.tga");
  EXPECT_EQ(infoLines().back(), "Loaded TextureCubeMap at ->" + dir + "skyNY.tga");

  Texture again;
  ASSERT_TRUE(again.loadCubeMap("skyPZ.tga"));
  EXPECT_EQ(again.getID(), cube.getID());
  EXPECT_EQ(gpu.uploads.size(), 6u);
}

TEST_F(TextureTest, CubeMapFailures) {
  // The sky set stops after NX, so PY is the first face reported missing.
  image("skyPX.tga");
  image("skyNX.tga");
  imagetest::writeBytes(path("boxPX.tga"), tga(2, 2));
  for (const char* s : {"NX", "PY", "NY", "PZ"})
    imagetest::writeBytes(path(std::string("box") + s + ".tga"), tga(2, 2));
  // Five bytes cannot hold a TGA header. NZ is the last face, so this failure comes after the
  // other five were read, and the cube map's name must still be deleted.
  imagetest::writeBytes(path("boxNZ.tga"), Bytes(5, 0));
  imagetest::writeBytes(path("noext"), tga(2, 2));
  imagetest::writeBytes(path("A.tga"), tga(2, 2));

  Texture t;
  EXPECT_FALSE(t.loadCubeMap(path("absentPX.tga").c_str()));
  EXPECT_FALSE(t.loadCubeMap(path("skyPX.tga").c_str()));
  EXPECT_FALSE(t.loadCubeMap(path("noext").c_str()));  // no message
  EXPECT_FALSE(t.loadCubeMap(path("A.tga").c_str()));
  EXPECT_FALSE(t.loadCubeMap(path("boxPX.tga").c_str()));
  EXPECT_EQ(t.getID(), 0u);
  EXPECT_TRUE(gpu.live.empty());
  // The messages follow the order of the calls above; the path without an extension adds none.
  std::vector<std::string> want = {
      "Couldn't locate the texture file at <" + path("absentPX.tga") + "> even with a look up",
      "Failed to locate cubemap texture face " + path("skyPY.tga"),
      "Cube map face name too short -> " + path("A.tga"),
      "Error reading header for file -> " + path("boxNZ.tga"),
      "Unrecognized TGA format -> " + path("boxNZ.tga"),
      "Failed at loading CubeMap face: NZ"};
  EXPECT_EQ(errorLines(), want);
}

TEST_F(TextureTest, ExportWritesTheFixedTextureElement) {
  std::string file = image("e.tga");
  Texture t;
  // The loaded wrap, filter and mipmap settings differ from the text expected below on purpose:
  // the export takes type and path from the texture and writes fixed values for the rest.
  ASSERT_TRUE(loadXml(&t, "<Texture path='" + file +
                              "' mipmap='false'><Wrap s='CLAMP'/><Filter mag='NEAREST'/></Texture>"));
  std::ostringstream out;
  ASSERT_TRUE(t.exportToStream(out));
  EXPECT_EQ(out.str(),
            "  <Texture type   = \"TEXTURE_2D\"\n"
            "           path   = \"" + file + "\"\n"
            "           mipmap = \"true\">\n"
            "    <Wrap s = \"REPEAT\"\n"
            "          t = \"REPEAT\"/>\n"
            "    <Filter mag = \"LINEAR\"\n"
            "            min = \"LINEAR_MIPMAP_LINEAR\"/>\n"
            "  </Texture>\n");

  // The export reads back as the same texture.
  ASSERT_TRUE(t.exportToFile(path("out.xml")));
  Texture back;
  ASSERT_TRUE(back.loadFromFile(path("out.xml")));
  // t is still loaded, so reading the exported path adopts its GL name instead of uploading again.
  EXPECT_EQ(back.getID(), t.getID());

  // Changing the target alone is enough to change the exported type, and a 3-D texture also gets
  // an r wrap between s and t.
  t.setTarget(glenum::TEXTURE_3D);
  std::ostringstream three;
  ASSERT_TRUE(t.exportToStream(three));
  EXPECT_NE(three.str().find("type   = \"TEXTURE_3D\""), std::string::npos);
  EXPECT_NE(three.str().find("    <Wrap s = \"REPEAT\"\n          r = \"REPEAT\"\n          t = "),
            std::string::npos);
}

TEST_F(TextureTest, ExportFailures) {
  Texture empty;
  std::ostringstream out;
  EXPECT_FALSE(empty.exportToStream(out));
  // A stream that was never opened, so the export fails on the stream although the texture is
  // valid.
  std::ofstream closed;
  Texture loaded;
  ASSERT_TRUE(loaded.load2D(image("e.tga").c_str()));
  EXPECT_FALSE(loaded.exportToStream(closed));
  gpu.live.insert(50);
  Texture adopted;
  // An adopted name has no registry record and so no path to write. The refusal comes before any
  // output, which leaves out empty.
  adopted.setID(50);
  EXPECT_FALSE(adopted.exportToStream(out));
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(errorLines(),
            std::vector<std::string>({"Cannot export Texture to XML: invalid texture handle.",
                                      "Cannot export Texture to XML: file not ready.",
                                      "Cannot export Texture to XML: cannot locate a valid MediaInfo."}));
}

TEST_F(TextureTest, RegistryLookups) {
  // Lookups with a null path, an unknown path or id 0 return null instead of failing, and a null
  // record is refused.
  EXPECT_EQ(TexturesManager::findByPath(nullptr), nullptr);
  EXPECT_EQ(TexturesManager::findByPath("x"), nullptr);
  EXPECT_EQ(TexturesManager::findById(0), nullptr);
  EXPECT_FALSE(TexturesManager::addTexture(nullptr));
  Texture a, b;
  ASSERT_TRUE(a.load2D(image("a.tga").c_str()));
  ASSERT_TRUE(b.load2D(image("b.tga").c_str()));
  EXPECT_EQ(TexturesManager::findById(b.getID())->getPath(), path("b.tga"));
  EXPECT_EQ(TexturesManager::findByPath(path("a.tga").c_str())->getID(), a.getID());
  a.release();
  // The flush removed a's record and kept b's in place.
  EXPECT_EQ(TexturesManager::getTextureCount(), 1);
  // With a's record gone, b moves from index 1 to index 0, so an index is not a lasting handle;
  // one past the end gives null.
  EXPECT_EQ(TexturesManager::getTextureAt(0)->getID(), b.getID());
  EXPECT_EQ(TexturesManager::getTextureAt(1), nullptr);
}

}  // namespace
