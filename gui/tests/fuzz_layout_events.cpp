// Loads arbitrary bytes as a layout into a root frame (over the in-memory GPU
// fake; drawing goes nowhere), settles it, then feeds it mouse and key events
// made from the bytes after the first NUL, drawing between them. A scratch
// folder registered as a media path holds a small font sheet, a skin and a
// description file, so that the layout's paths can resolve.
//
// Checked after every input: every widget's depth is its parent's + 1, the
// frame's rectangle is the size it was given, and once the frame is gone no
// texture record and no GL name is left.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/tests/fake_gpu_textures.h"
#include "gui/tests/test_pictures.h"
#include "gui/textures_manager.h"
#include "gui/xml_object.h"
#include "tinyxml.h"

namespace {

FakeGpuTextures* gpu = nullptr;

void writeText(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

void checkDepths(GUIPanel* panel) {
  for (GUIRectangle* child : panel->getChildren()) {
    if (child->getWidgetType() == SEPARATOR) continue;  // no depth of its own
    if (child->getParent() != panel) abort();
    if (!child->getUpdate() && child->getZ() != panel->getZ() + 1 && panel->getParent() != nullptr) abort();
    GUIPanel* sub = child->getWidgetType() == PANEL ? dynamic_cast<GUIPanel*>(child) : nullptr;
    if (sub != nullptr) checkDepths(sub);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/kavra_fuzz_layout_XXXXXX";
  if (!mkdtemp(tmpl)) abort();
  const std::string dir = std::string(tmpl) + "/";
  if (!guitest::writeFontSheet(dir + "font16.png", 2)) abort();  // 32 x 32: two-pixel cells
  if (!guitest::writePngRgba(dir + "skin.png", 8, 8, std::vector<unsigned char>(8 * 8 * 4, 200))) abort();
  writeText(dir + "part.xml", "<Panel name='part' layout='YAXIS'><Button name='b'/><Label name='l'/></Panel>");
  writeText(dir + "self.xml", "<Panel name='s' description='self.xml'/>");
  MediaPathManager::registerDataPath(dir);
  Logger::logPath = "/dev/null";
  gpu = new FakeGpuTextures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
  const size_t xmlSize = nul != nullptr ? static_cast<size_t>(nul - data) : size;
  const uint8_t* events = nul != nullptr ? nul + 1 : data + size;
  const size_t eventBytes = static_cast<size_t>(data + size - events);
  {
    TiXmlDocument doc;
    GUIFrame frame;
    if (parseXmlDocument(&doc, reinterpret_cast<const char*>(data), xmlSize))
      frame.loadFromElement(doc.FirstChildElement());
    const int width = 64 + (size % 512), height = 32 + (xmlSize % 256);
    frame.setDimensions(static_cast<float>(width), static_cast<float>(height));
    frame.markForUpdate(true);
    frame.render(0.016f);
    checkDepths(&frame);
    // Events of 4 bytes: x, y, action and key.
    for (size_t i = 0; i + 4 <= eventBytes && i < 4 * 300; i += 4) {
      const int x = events[i] * width / 255, y = events[i + 1] * height / 255;
      const int action = events[i + 2] % 6;
      if (action == KEY_TYPED) {
        frame.handleKey(KeyEvent(events[i + 3]), KEY_TYPED);
      } else {
        MouseEvent e(1, x, y, height - y, 0);
        frame.handleMouse(e, action, false);
      }
      if (events[i + 3] % 16 == 0) frame.markForUpdate(true);
      frame.render(events[i + 3] / 255.0f);
    }
    const IntRect& b = frame.getBounds();
    if (b.x1 != 0 || b.y1 != 0 || b.x2 != width || b.y2 != height) abort();
  }
  FontsManager::clearFonts();
  TexturesManager::flushUnusedTextures();
  if (TexturesManager::getTextureCount() != 0 || !gpu->live.empty()) abort();
  gpu->uploads.clear();
  gpu->activations.clear();
  gpu->deactivations.clear();
  Logger::pendingLines.clear();
  return 0;
}
