// Loads arbitrary bytes as XML and hands the first element to
// Texture::loadFromElement, over the in-memory GPU fake. Small picture and
// description files are laid out in a scratch folder registered as a media
// path, so that paths, cube faces and descriptions in the input can resolve.
// After every input, once its textures are gone, the registry must be empty
// and no GL name may be left alive: users are counted right.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/tests/fake_gpu_textures.h"
#include "gui/tests/image_tools.h"
#include "gui/texture.h"
#include "gui/textures_manager.h"
#include "gui/xml_object.h"
#include "tinyxml.h"

namespace {

FakeGpuTextures* gpu = nullptr;

void writeText(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/kavra_fuzz_texture_XXXXXX";
  if (!mkdtemp(tmpl)) abort();
  std::string dir = std::string(tmpl) + "/";
  imagetest::writeBytes(dir + "a.tga", imagetest::uncompressedTga(4, 2));
  imagetest::writeBytes(dir + "b.tga", imagetest::uncompressedTga(3, 3, 9));
  for (const char* face : {"PX", "NX", "PY", "NY", "PZ", "NZ"})
    imagetest::writeBytes(dir + "sky" + face + ".tga", imagetest::uncompressedTga(2, 2));
  imagetest::writeBytes(dir + "boxPX.tga", imagetest::uncompressedTga(2, 2));
  writeText(dir + "d.xml", "<Texture path='a.tga'><Wrap s='REPEAT'/></Texture>");
  writeText(dir + "self.xml", "<Texture description='self.xml'/>");
  MediaPathManager::registerDataPath(dir);
  Logger::logPath = "/dev/null";
  gpu = new FakeGpuTextures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Through the toolkit's own parse, which refuses nesting deep enough to
  // exhaust the stack of TinyXML's recursive parser, as every file load does.
  TiXmlDocument doc;
  if (!parseXmlDocument(&doc, reinterpret_cast<const char*>(data), size)) return 0;
  {
    Texture first;
    first.loadFromElement(doc.FirstChildElement());
    Texture second(first);
    second.loadFromElement(doc.FirstChildElement());
    Texture third;
    third = second;
    for (int i = 0; i < TexturesManager::getTextureCount(); ++i)
      if (TexturesManager::getTextureAt(i)->getUserCount() < 1) abort();
  }
  TexturesManager::flushUnusedTextures();
  if (TexturesManager::getTextureCount() != 0 || !gpu->live.empty()) abort();
  Logger::pendingLines.clear();
  return 0;
}
