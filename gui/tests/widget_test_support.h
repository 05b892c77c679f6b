// Helpers for the widget tests: a fixture with the fake GPU and the
// recording drawing backend installed and the font list emptied, a test font
// sheet with known glyph widths, XML parsing and a listener that records.
#ifndef KAVRA_GUI_TESTS_WIDGET_TEST_SUPPORT_H_
#define KAVRA_GUI_TESTS_WIDGET_TEST_SUPPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "gui/draw.h"
#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/gui_rectangle.h"
#include "gui/gui_tex_coord_descriptor.h"
#include "gui/recording_draw_backend.h"
#include "gui/tests/fake_gpu_textures.h"
#include "gui/tests/gui_test_support.h"
#include "gui/tests/test_pictures.h"
#include "gui/textures_manager.h"
#include "tinyxml.h"

namespace guitest {

inline std::unique_ptr<TiXmlDocument> parseXml(const std::string& xml) {
  std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument());
  doc->Parse(xml.c_str());
  EXPECT_FALSE(doc->Error()) << xml;
  return doc;
}

// Keeps the callback string and the source's flags of every report.
struct Report {
  std::string cbs;
  GUIRectangle* source;
  bool clicked, pressed, released;
};
class RecordingListener : public GUIEventListener {
 public:
  void handleGUIEvent(GUIEvent& e) override {
    GUIRectangle* s = e.getEventSource();
    reports.push_back({e.getCallbackString(), s, s->isClicked(), s->isPressed(), s->isReleased()});
  }
  int count(const std::string& cbs) const {
    int n = 0;
    for (const Report& r : reports) n += r.cbs == cbs;
    return n;
  }
  std::vector<Report> reports;
};

class WidgetTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    setDrawBackend(&draw);
    FontsManager::clearFonts();
    GUITexCoordDescriptor::setTextureWidth(256);
    GUITexCoordDescriptor::setTextureHeight(256);
  }
  void TearDown() override {
    FontsManager::clearFonts();
    TexturesManager::flushAllTextures();
    setDrawBackend(nullptr);
    ToolkitTest::TearDown();
  }
  // Loads the test sheet as a font and makes it the default; its index.
  int addTestFont(const std::string& name = "font.png", int cell = 16, int rows = 16) {
    EXPECT_TRUE(writeFontSheet(path(name), cell, rows));
    std::unique_ptr<TiXmlDocument> doc = parseXml("<Font path='" + path(name) + "'/>");
    int index = FontsManager::addFont(doc->FirstChildElement());
    if (index >= 0) FontsManager::setDefaultFont(index);
    return index;
  }

  FakeGpuTextures gpu;
  RecordingDrawBackend draw;
};

// A WidgetTest with the test font loaded and a 600 x 400 root frame whose
// listener records every report.
class FramedWidgetTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_EQ(addTestFont(), 0);
    frame.setDimensions(600, 400);
    frame.setListener(&listener);
  }

  GUIFrame frame;
  RecordingListener listener;
};

}  // namespace guitest

#endif  // KAVRA_GUI_TESTS_WIDGET_TEST_SUPPORT_H_
