// The panels' layout against the plain form of its rules, on random trees:
// ReferencePanel lays its children out in full at every step (children
// first, then itself, then its children again whenever it was moved back
// inside its parent), which costs time doubling with the depth of moved
// panels. GUIPanel must give the same rectangles, flags and depths after
// every burst of passes, with far fewer layouts: a chain of d moved panels
// takes d (d + 1) / 2 per pass instead of 2^d - 1.
#include <random>
#include <string>
#include <vector>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_frame.h"
#include "gui/gui_label.h"
#include "gui/gui_panel.h"
#include "gui/tests/widget_test_support.h"

namespace {

int referenceLayouts = 0;
int panelLayouts = 0;
// Whether a reference layout left a rectangle reaching left of or above the
// GUI area (see RandomTreesGiveTheRectanglesOfTheFullRules).
bool referenceWentNegative = false;

bool negative(const IntRect& r) { return r.x1 < 0 || r.y1 < 0 || r.x2 < 0 || r.y2 < 0; }

// The layout rules in their plain form, each child laid out in full at
// every step.
class ReferencePanel : public GUIPanel {
 public:
  explicit ReferencePanel(const std::string& name) : GUIPanel(name) {}

  void doLayout() override {
    if (!update) return;
    ++referenceLayouts;
    const bool placesFreely = layout != YAXIS && layout != CEN_YAXIS && layout != XAXIS;
    if (!(placesFreely && parent != nullptr && !children.empty()))
      for (const std::unique_ptr<GUIRectangle>& c : children) c->markForUpdate(update);
    if (children.empty()) {
      keepInside();
      return;
    }
    if (layout == YAXIS || layout == CEN_YAXIS)
      vertically();
    else if (layout == XAXIS)
      horizontally();
    else
      freely();
    for (const std::unique_ptr<GUIRectangle>& c : children) c->markForUpdate(update);
    referenceWentNegative = referenceWentNegative || negative(windowBounds);
    for (const std::unique_ptr<GUIRectangle>& c : children) referenceWentNegative = referenceWentNegative || negative(c->getBounds());
  }

 private:
  void vertically() {
    computeBounds();
    int maxWidth = getWidth(), sumHeight = 0;
    std::vector<Int2> sizes(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      const IntRect& r = children[i]->getBounds();
      sizes[i].set(r.x2 - r.x1, (r.y2 - r.y1) + interval.y);
      sumHeight += sizes[i].y;
      maxWidth = std::max(maxWidth, sizes[i].x);
    }
    setPixelDimensions(static_cast<float>(maxWidth), static_cast<float>(sumHeight));
    computeBounds();
    windowBounds.x2 += 2 * interval.x;
    windowBounds.y2 += interval.y;
    update = false;
    keepInside();
    computeClippedBounds(windowBounds);
    int y = interval.y;
    for (size_t i = 0; i < children.size(); ++i) {
      const int offset = layout == CEN_YAXIS ? (maxWidth - sizes[i].x) / 2 : 0;
      children[i]->setAnchorPoint(CORNERLU);
      children[i]->setPixelPosition(static_cast<float>(interval.x + offset), static_cast<float>(y));
      children[i]->computeBounds();
      y += sizes[i].y;
    }
  }

  void horizontally() {
    computeBounds();
    int maxHeight = getHeight(), sumWidth = 0;
    std::vector<Int2> sizes(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      const IntRect& r = children[i]->getBounds();
      sizes[i].set((r.x2 - r.x1) + interval.x, r.y2 - r.y1);
      sumWidth += sizes[i].x;
      maxHeight = std::max(maxHeight, sizes[i].y);
    }
    setPixelDimensions(static_cast<float>(sumWidth), static_cast<float>(maxHeight));
    computeBounds();
    windowBounds.x2 += interval.x;
    windowBounds.y2 += 2 * interval.y;
    update = false;
    keepInside();
    computeClippedBounds(windowBounds);
    int x = interval.x;
    for (size_t i = 0; i < children.size(); ++i) {
      float y = (maxHeight - sizes[i].y) / 2.0f + interval.y;
      y = y < 0 ? 0 : y > 1000 ? 1000 : y;
      children[i]->setAnchorPoint(CORNERLU);
      children[i]->setPixelPosition(static_cast<float>(x), y);
      children[i]->computeBounds();
      x += sizes[i].x;
    }
  }

  void freely() {
    if (!update || parent == nullptr) return;
    IntRect box = getBounds();
    const int c = clipSize;
    for (const std::unique_ptr<GUIRectangle>& child : children) {
      child->markForUpdate(true);
      const IntRect& r = child->getBounds();
      box.x1 = std::min(box.x1, r.x1 - c);
      box.y1 = std::min(box.y1, r.y1 - c);
      box.x2 = std::max(box.x2, r.x2 + c);
      box.y2 = std::max(box.y2, r.y2 + c);
    }
    windowBounds = box;
    update = false;
    keepInside();
    computeClippedBounds(windowBounds);
    for (const std::unique_ptr<GUIRectangle>& child : children) child->computeBounds();
  }

  void keepInside() {
    if (parent == nullptr) return;
    const IntRect pb = parent->getBounds();
    IntRect& b = windowBounds;
    const int w = b.x2 - b.x1, h = b.y2 - b.y1;
    const float px = position.x, py = position.y;
    bool moved = false;
    if (px < 0 && -px > pb.x2 - b.x2) {
      b.x2 = truncPixel(px) + pb.x2;
      b.x1 = b.x2 - w;
      moved = true;
    }
    if (px > 1 && pb.x1 + px > b.x1) {
      b.x1 = truncPixel(px) + pb.x1;
      b.x2 = b.x1 + w;
      moved = true;
    }
    if (py < 0 && -py > pb.y2 - b.y2) {
      b.y2 = truncPixel(py) + pb.y2;
      b.y1 = b.y2 - h;
      moved = true;
    }
    if (moved)
      for (const std::unique_ptr<GUIRectangle>& child : children) {
        child->markForUpdate(true);
        child->computeBounds();
      }
  }
};

// The panel under test, counting its layouts.
class CountedPanel : public GUIPanel {
 public:
  explicit CountedPanel(const std::string& name) : GUIPanel(name) {}
  void doLayout() override {
    if (update) ++panelLayouts;
    GUIPanel::doLayout();
  }
};

// Builds the same random tree twice, once of each panel kind, from one seed.
class TreeBuilder {
 public:
  TreeBuilder(unsigned seed, bool reference) : rng_(seed), reference_(reference) {}

  GUIPanel* panel(int depth) {
    GUIPanel* p = reference_ ? static_cast<GUIPanel*>(new ReferencePanel(name()))
                             : static_cast<GUIPanel*>(new CountedPanel(name()));
    const int layouts[] = {GUIPanel::FREE, GUIPanel::FREE, GUIPanel::GRID, GUIPanel::YAXIS, GUIPanel::CEN_YAXIS,
                           GUIPanel::XAXIS};
    p->setLayout(layouts[pick(6)]);
    place(p);
    const float sides[] = {5, 30, 80, 200};
    p->setDimensions(sides[pick(4)], sides[pick(4)]);
    p->setInterval(pick(7), pick(7));
    p->setClipSize(pick(9));
    const int n = pick(4) + (depth > 0 ? 1 : 0);
    for (int i = 0; i < n; ++i) {
      GUIRectangle* child = nullptr;
      switch (depth > 0 ? pick(6) : pick(3)) {
        case 0: child = new GUILabel("Label " + std::to_string(next_), name()); break;
        case 1: child = new GUIButton(name()); break;
        case 2: child = new GUICheckBox(name()); break;
        default: child = panel(depth - 1); break;
      }
      if (child->getWidgetType() == BUTTON || child->getWidgetType() == CHECK_BOX)
        static_cast<GUIAlphaElement*>(child)->setLabelString(pick(2) ? "Go" : "A longer caption");
      if (child->getWidgetType() != PANEL) place(child);
      p->addChild(child);
    }
    return p;
  }

  // A panel of `depth` levels placed well inside a large GUI area.
  GUIPanel* top(int depth) {
    GUIPanel* p = panel(depth);
    p->setAnchorPoint(CORNERLU);
    p->setPosition(static_cast<float>(800 + pick(200)), static_cast<float>(800 + pick(200)));
    return p;
  }

  // A chain of `depth` free panels each holding a label that sticks out to
  // its left, so that every level is moved back inside its parent.
  GUIPanel* movedChain(int depth) {
    GUIPanel* top = nullptr;
    GUIPanel* outer = nullptr;
    for (int d = 0; d < depth; ++d) {
      GUIPanel* p = reference_ ? static_cast<GUIPanel*>(new ReferencePanel(name()))
                               : static_cast<GUIPanel*>(new CountedPanel(name()));
      p->setAnchorPoint(CORNERLU);
      p->setPosition(8, 8);
      p->setDimensions(20, 20);
      p->addChild(new GUILabel("Level " + std::to_string(d), name()));
      if (outer != nullptr) outer->addChild(p);
      outer = p;
      if (top == nullptr) top = p;
    }
    return top;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string name() { return "w" + std::to_string(next_++); }
  void place(GUIRectangle* w) {
    const float values[] = {0, 0.5f, 1, 3, 17, 40.5f, -4, -30, -0.5f, 0.25f};
    w->setAnchorPoint(pick(5));
    w->setPosition(values[pick(10)], values[pick(10)]);
  }

  std::mt19937 rng_;
  bool reference_;
  int next_ = 0;
};

std::string describe(GUIRectangle* w, int indent) {
  std::string out(indent, ' ');
  out += w->getCallbackString() + " type " + std::to_string(w->getWidgetType());
  GUIPanel* p = dynamic_cast<GUIPanel*>(w);
  if (p != nullptr) out += " layout " + std::to_string(p->getLayout());
  const Float2 pos = w->getPosition(), dim = w->getDimensions();
  out += " anchor " + std::to_string(w->getAnchorPoint()) + " pos " + std::to_string(pos.x) + "," + std::to_string(pos.y) +
         " dim " + std::to_string(dim.x) + "," + std::to_string(dim.y) + "\n";
  if (p != nullptr)
    for (const std::unique_ptr<GUIRectangle>& c : p->getChildren()) out += describe(c.get(), indent + 2);
  return out;
}

std::string firstDifference(GUIRectangle* a, GUIRectangle* b) {
  std::vector<int32_t> sa, sb;
  a->GUIRectangle::appendLayoutState(sa);
  b->GUIRectangle::appendLayoutState(sb);
  if (sa != sb) {
    std::string d = a->getCallbackString() + ":";
    for (size_t k = 0; k < sa.size(); ++k) d += " " + std::to_string(sa[k]) + "/" + std::to_string(sb[k]);
    return d;
  }
  GUIPanel* pa = dynamic_cast<GUIPanel*>(a);
  GUIPanel* pb = dynamic_cast<GUIPanel*>(b);
  if (pa == nullptr || pb == nullptr) return "";
  for (size_t i = 0; i < pa->getChildren().size(); ++i) {
    std::string d = firstDifference(pa->getChildren()[i].get(), pb->getChildren()[i].get());
    if (!d.empty()) return d;
  }
  return "";
}

class PanelLayoutTest : public guitest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_EQ(addTestFont(), 0);
  }
  // Runs one burst on both frames and checks that they agree, unless
  // `setAside` is raised after it.
  void settleBoth(const Float2& size, const std::string& what, const bool* setAside = nullptr) {
    for (GUIFrame* f : {&reference, &tested}) {
      f->setDimensions(size);
      f->markForUpdate(true);
    }
    referenceLayouts = panelLayouts = 0;
    reference.settle();
    tested.settle();
    std::vector<int32_t> a, b;
    reference.appendLayoutState(a);
    tested.appendLayoutState(b);
    if (setAside != nullptr && *setAside) return;
    if (a != b) {
      ADD_FAILURE() << what << " at " << size.x << " x " << size.y << ": " << firstDifference(&reference, &tested)
                    << "\n" << describe(&reference, 0);
      return;
    }

  }

  GUIFrame reference, tested;
};

// Where a layout reaches left of or above the GUI area, the rules' truncation
// toward zero makes a panel placed at a negative half pixel a pixel shorter
// each time it is laid out there, so the plain form's rectangles count how
// often it laid such parts out; those trees are set aside, and most are
// compared.
TEST_F(PanelLayoutTest, RandomTreesGiveTheRectanglesOfTheFullRules) {
  int compared = 0;
  const int seeds = 200;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    reference.clearChildren();
    tested.clearChildren();
    TreeBuilder a(seed, true), b(seed, false);
    for (int i = 0; i < 2; ++i) {
      reference.addChild(a.top(4));
      tested.addChild(b.top(4));
    }
    referenceWentNegative = false;
    const std::string what = "seed " + std::to_string(seed);
    for (Float2 size : {Float2(2048, 2048), Float2(1900, 1700), Float2(1700, 1900), Float2(2048, 2048)}) {
      settleBoth(size, what, &referenceWentNegative);
      if (HasFatalFailure()) return;
    }
    compared += !referenceWentNegative;
  }
  EXPECT_GE(compared, seeds * 3 / 4);
}

TEST_F(PanelLayoutTest, AChainOfMovedPanelsIsLaidOutInTimeQuadraticInItsDepth) {
  for (int depth : {4, 10, 20}) {
    reference.clearChildren();
    tested.clearChildren();
    TreeBuilder a(1, true), b(1, false);
    reference.addChild(a.movedChain(depth));
    tested.addChild(b.movedChain(depth));
    settleBoth(Float2(1024, 1024), "chain of " + std::to_string(depth));
    // The reference lays level d out 2^d times per pass; each level here is
    // laid out once for itself and once for every level above it.
    const int passes = tested.getPassesRun();
    EXPECT_EQ(panelLayouts, passes * depth * (depth + 1) / 2) << depth;
    EXPECT_EQ(referenceLayouts, passes * ((1 << depth) - 1)) << depth;
  }
}

}  // namespace
