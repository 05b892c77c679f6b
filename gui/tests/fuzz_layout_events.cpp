// Loads arbitrary bytes as a layout into a root frame (over the in-memory GPU
// fake; drawing goes nowhere), settles it, then feeds it mouse and key events
// made from the bytes after the first NUL, drawing between them. A scratch
// folder registered as a media path holds a small font sheet, a skin and a
// description file, so that the layout's paths can resolve.
//
// Checked after every input: every widget's depth is its parent's + 1 once
// laid out, every slider's value lies in 0..1, every combo box's selection is
// one of its items (or none), a text box's caption gains only printable
// characters, the frame's rectangle is the size it was given, and once the
// frame is gone no texture record and no GL name is left.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "gui/gui_combo_box.h"
#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/gui_slider.h"
#include "gui/gui_tabbed_panel.h"
#include "gui/gui_text_box.h"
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

// Every widget of the tree, composite widgets' inner panels included.
void collect(GUIRectangle* w, std::vector<GUIRectangle*>* out) {
  out->push_back(w);
  std::vector<GUIPanel*> inner;
  if (w->getWidgetType() == PANEL) inner.push_back(static_cast<GUIPanel*>(w));
  if (w->getWidgetType() == COMBO_BOX) {
    inner.push_back(static_cast<GUIComboBox*>(w)->getUpperPanel());
    inner.push_back(static_cast<GUIComboBox*>(w)->getLowerPanel());
  }
  if (w->getWidgetType() == TABBED_PANEL) {
    inner.push_back(static_cast<GUITabbedPanel*>(w)->getTabButtonsPanel());
    inner.push_back(static_cast<GUITabbedPanel*>(w)->getPagesPanel());
  }
  for (GUIPanel* p : inner) {
    if (p != w) out->push_back(p);
    for (const std::unique_ptr<GUIRectangle>& c : p->getChildren()) collect(c.get(), out);
  }
}

bool printable(char c) { return c >= 32 && c <= 126; }

void checkTree(GUIFrame* frame, const std::vector<std::string>& captions) {
  std::vector<GUIRectangle*> all;
  collect(frame, &all);
  size_t box = 0;
  for (GUIRectangle* w : all) {
    GUIRectangle* parent = w->getParent();
    if (parent != nullptr && parent->getWidgetType() == PANEL && parent->getParent() != nullptr &&
        w->getWidgetType() != SEPARATOR && !w->getUpdate() && !parent->getUpdate() &&
        w->getZ() != parent->getZ() + 1 && w->getZ() != 1)
      abort();
    if (w->getWidgetType() == SLIDER) {
      const float p = static_cast<GUISlider*>(w)->getProgress();
      if (!(p >= 0 && p <= 1)) abort();
    } else if (w->getWidgetType() == COMBO_BOX) {
      const GUIComboBox* c = static_cast<GUIComboBox*>(w);
      if (c->getSelectedIndex() < -1 || c->getSelectedIndex() >= c->getItemCount()) abort();
    } else if (w->getWidgetType() == TEXT_BOX && box < captions.size()) {
      const std::string& original = captions[box++];
      for (char ch : static_cast<GUITextBox*>(w)->getLabelString())
        if (!printable(ch) && original.find(ch) == std::string::npos) abort();
    }
  }
}

std::vector<std::string> textBoxCaptions(GUIFrame* frame) {
  std::vector<GUIRectangle*> all;
  collect(frame, &all);
  std::vector<std::string> out;
  for (GUIRectangle* w : all)
    if (w->getWidgetType() == TEXT_BOX) out.push_back(static_cast<GUITextBox*>(w)->getLabelString());
  return out;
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
    const std::vector<std::string> captions = textBoxCaptions(&frame);
    checkTree(&frame, captions);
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
    checkTree(&frame, captions);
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
