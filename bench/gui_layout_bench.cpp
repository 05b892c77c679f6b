// Widget layout and drawing costs, without a GL context (textures over the
// in-memory GPU fake, drawing into a backend that does nothing):
// - settling N labels in one vertical panel, and in N / 10 vertical panels of
//   ten side by side (an update schedules countPanels + 1 passes, but the
//   burst ends at the first pass that changes nothing);
// - nested free panels of depth 10 to 100, with the number of panel layouts
//   per pass: one per level, or two when every level is moved back inside
//   its parent;
// - trees of free panels with 4 panels in each (5 levels, 341 panels), 2 in
//   each (10 levels, 1,023 panels) and 30 in one (2 levels), likewise moved
//   or not;
// - measuring strings; and drawing the settled shipped control panel, which
//   must allocate nothing.
#include <stdlib.h>

#include <new>
#include <string>
#include <vector>

#include "bench/counting_new.h"
#include "benchmark/benchmark.h"
#include "gui/gui_font.h"
#include "gui/gui_frame.h"
#include "gui/gui_label.h"
#include "gui/gui_text.h"
#include "gui/logger.h"
#include "gui/media_paths.h"
#include "gui/tests/fake_gpu_textures.h"
#include "tinyxml.h"

using benchalloc::allocations;

namespace {

const std::string kResources = std::string(KAVRA_SOURCE_DIR) + "/resource/";

// The shipped font as the default font, once.
void loadFont() {
  static FakeGpuTextures gpu;
  if (FontsManager::getFontCount() > 0) return;
  MediaPathManager::registerDataPath(kResources + "GUI/");
  TiXmlDocument doc;
  doc.Parse("<Font path='font16.png'/>");
  FontsManager::setDefaultFont(FontsManager::addFont(doc.FirstChildElement()));
  if (FontsManager::getDefaultFont() == nullptr) abort();
  Logger::pendingLines.clear();
}

GUIPanel* column(const std::string& name, int labels, int first) {
  GUIPanel* p = new GUIPanel(name);
  p->setLayout(GUIPanel::YAXIS);
  p->setAnchorPoint(CORNERLU);
  for (int i = 0; i < labels; ++i) p->addChild(new GUILabel("Label " + std::to_string(first + i), "l" + std::to_string(first + i)));
  return p;
}

void BM_SettleLabelsInOnePanel(benchmark::State& state) {
  loadFont();
  const int n = static_cast<int>(state.range(0));
  GUIFrame frame;
  frame.setDimensions(2048, 2048);
  frame.addChild(column("column", n, 0));
  int i = 0;
  for (auto _ : state) {
    frame.setDimensions(++i % 2 ? 2048 : 2000, 2048);  // a resize moves the panel
    frame.markForUpdate(true);
    frame.settle();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["passes"] = frame.getPassesRun();
}

void BM_SettleLabelsInPanelsOfTen(benchmark::State& state) {
  loadFont();
  const int n = static_cast<int>(state.range(0));
  GUIFrame frame;
  frame.setDimensions(2048, 2048);
  GUIPanel* row = new GUIPanel("row");
  row->setLayout(GUIPanel::XAXIS);
  row->setAnchorPoint(CORNERLU);
  for (int c = 0; c < n / 10; ++c) row->addChild(column("c" + std::to_string(c), 10, c * 10));
  frame.addChild(row);
  int i = 0;
  for (auto _ : state) {
    frame.setDimensions(++i % 2 ? 2048 : 2000, 2048);
    frame.markForUpdate(true);
    frame.settle();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["passes"] = frame.getPassesRun();
}

// A free panel that counts its layouts.
int layouts = 0;
class CountingPanel : public GUIPanel {
 public:
  explicit CountingPanel(const std::string& name) : GUIPanel(name) {}
  void doLayout() override {
    if (update) ++layouts;
    GUIPanel::doLayout();
  }
};

// Free panels nested `depth` deep, each holding the next and a label. With
// `overhang` 0 every label lies inside its panel; with 1 each label sticks out
// to the left, so every panel grows past its own left edge and is moved back
// (its pixel x puts its left edge there), which lays its subtree out again.
void BM_SettleNestedFreePanels(benchmark::State& state) {
  loadFont();
  const int depth = static_cast<int>(state.range(0));
  const bool overhang = state.range(1) != 0;
  GUIFrame frame;
  frame.setDimensions(1024, 1024);
  GUIPanel* outer = &frame;
  GUIPanel* outermost = nullptr;
  for (int d = 0; d < depth; ++d) {
    CountingPanel* p = new CountingPanel("p" + std::to_string(d));
    p->setAnchorPoint(CORNERLU);
    p->setPosition(8, 8);
    p->setDimensions(20, 20);
    GUILabel* label = new GUILabel("Level " + std::to_string(d), "label");
    if (!overhang) {
      label->setAnchorPoint(CORNERLU);
      label->setPosition(6, 6);
    }
    p->addChild(label);
    outer->addChild(p);
    outer = p;
    if (outermost == nullptr) outermost = p;
  }
  layouts = 0;
  int passes = 0, i = 0;
  for (auto _ : state) {
    outermost->setPosition(++i % 2 ? 8 : 9, 8);  // the whole chain moves
    frame.markForUpdate(true);
    frame.settle();
    passes += frame.getPassesRun();
  }
  state.counters["layouts_per_pass"] = passes > 0 ? static_cast<double>(layouts) / passes : 0;
  state.counters["passes"] = frame.getPassesRun();
}

// A tree of free panels `depth` levels deep in which every panel holds a
// label and `fanout` panels side by side; with `overhang` 1 every label
// sticks out to the left of its panel, which is moved back inside its parent.
CountingPanel* freeTree(int fanout, int depth, bool overhang, int* count) {
  CountingPanel* p = new CountingPanel("p" + std::to_string((*count)++));
  p->setAnchorPoint(CORNERLU);
  p->setDimensions(20, 20);
  GUILabel* label = new GUILabel("Level " + std::to_string(depth), "label");
  if (!overhang) {
    label->setAnchorPoint(CORNERLU);
    label->setPosition(6, 6);
  }
  p->addChild(label);
  for (int i = 0; depth > 1 && i < fanout; ++i) {
    CountingPanel* child = freeTree(fanout, depth - 1, overhang, count);
    child->setPosition(static_cast<float>(8 + 40 * i), 8);
    p->addChild(child);
  }
  return p;
}

void BM_SettleWideFreeTree(benchmark::State& state) {
  loadFont();
  const int fanout = static_cast<int>(state.range(0)), depth = static_cast<int>(state.range(1));
  GUIFrame frame;
  frame.setDimensions(2048, 2048);
  int panels = 0;
  CountingPanel* top = freeTree(fanout, depth, state.range(2) != 0, &panels);
  frame.addChild(top);
  layouts = 0;
  int passes = 0, i = 0;
  for (auto _ : state) {
    top->setPosition(++i % 2 ? 8 : 9, 8);
    frame.markForUpdate(true);
    frame.settle();
    passes += frame.getPassesRun();
  }
  state.SetItemsProcessed(state.iterations() * panels * 2);  // widgets
  state.counters["layouts_per_pass"] = passes > 0 ? static_cast<double>(layouts) / passes : 0;
  state.counters["passes"] = frame.getPassesRun();
}

void BM_MeasureString(benchmark::State& state) {
  loadFont();
  GUIFontTexture& font = FontsManager::getDefaultFont()->getFontTexture();
  const std::string text = "Reset the world, then step";
  for (auto _ : state) benchmark::DoNotOptimize(font.getStringDimensions(text));
  state.SetItemsProcessed(state.iterations());
}

void BM_MeasureCaption(benchmark::State& state) {
  loadFont();
  GUIText text("Reset the world, then step");
  for (auto _ : state) {
    text.setUpdate(true);
    text.computeDimensions();
    benchmark::DoNotOptimize(text.getWidth());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DrawSettledControlPanel(benchmark::State& state) {
  loadFont();
  GUIFrame frame;
  if (!frame.loadFromFile((kResources + "GUI/JozzGUILayout.xml").c_str())) abort();
  frame.setDimensions(400, 75);
  frame.markForUpdate(true);
  frame.render(0.016f);
  frame.render(0.016f);
  const long long before = allocations;
  for (auto _ : state) frame.render(0.016f);
  const double perFrame = static_cast<double>(allocations - before) / state.iterations();
  state.counters["allocs_per_frame"] = perFrame;
  if (perFrame != 0) state.SkipWithError("drawing a settled frame allocated");
  Logger::pendingLines.clear();
}

}  // namespace

BENCHMARK(BM_SettleLabelsInOnePanel)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SettleLabelsInPanelsOfTen)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SettleNestedFreePanels)->ArgsProduct({{10, 20, 50, 100}, {0, 1}});
BENCHMARK(BM_SettleWideFreeTree)->ArgsProduct({{4}, {5}, {0, 1}})->Args({2, 10, 1})->Args({30, 2, 1});
BENCHMARK(BM_MeasureString);
BENCHMARK(BM_MeasureCaption);
BENCHMARK(BM_DrawSettledControlPanel);
BENCHMARK_MAIN();
