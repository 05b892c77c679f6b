// The panels' layout against the plain form of its rules, on random trees:
// ReferencePanel lays its children out in full at every step (children
// first, then itself, then its children again whenever it was moved back
// inside its parent), which costs time doubling with the depth of moved
// panels. GUIPanel must give the same rectangles, flags and depths after
// every burst of passes, with work linear in the widgets: a few panel
// layouts per panel and a few rectangle computations per widget in each
// pass, however deep the panels nest and however many of them are moved.
#include <math.h>

#include <random>
#include <string>
#include <vector>

#include "gui/gui_button.h"
#include "gui/gui_check_box.h"
#include "gui/gui_combo_box.h"
#include "gui/gui_frame.h"
#include "gui/gui_label.h"
#include "gui/gui_panel.h"
#include "gui/gui_tabbed_panel.h"
#include "gui/tests/widget_test_support.h"

namespace {

int referenceLayouts = 0;
int panelLayouts = 0;   // of the panels under test
int rectangles = 0;     // rectangle computations of the widgets under test
// Whether a reference layout left a rectangle reaching left of or above the
// GUI area.
bool referenceWentNegative = false;

// Whether a widget's rectangle, as last computed, reaches left of or above
// the GUI area (read without computing it again).
bool negative(const GUIRectangle* w) {
  std::vector<int32_t> state;
  w->GUIRectangle::appendLayoutState(state);
  return state[0] < 0 || state[1] < 0 || state[2] < 0 || state[3] < 0;
}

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
    referenceWentNegative = referenceWentNegative || negative(this);
    for (const std::unique_ptr<GUIRectangle>& c : children) referenceWentNegative = referenceWentNegative || negative(c.get());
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

// The panel under test, counting its layouts and rectangle computations.
class CountedPanel : public GUIPanel {
 public:
  explicit CountedPanel(const std::string& name) : GUIPanel(name) {}
  void doLayout() override {
    if (update) ++panelLayouts;
    GUIPanel::doLayout();
  }
  void computeBounds() override {
    if (parent != nullptr && update) ++rectangles;
    GUIPanel::computeBounds();
  }
};

// Any other widget under test, counting its rectangle computations.
template <class Widget>
class Counted : public Widget {
 public:
  using Widget::Widget;
  void computeBounds() override {
    if (this->parent != nullptr && this->update) ++rectangles;
    Widget::computeBounds();
  }
};

// What a tree holds besides panels and their usual children.
struct Extras {
  // Where a panel places freely (in a stack, which sizes itself from its
  // children, either would change the rules' results at every layout):
  bool finePositions = false;  // children a few 2^-45 pixels off the grid
  bool fractionSizes = false;  // child panels sized as fractions of it
  bool composites = false;     // combo boxes and tabbed panels
};

// Builds the same random tree twice, once of each panel kind, from one seed.
class TreeBuilder {
 public:
  TreeBuilder(unsigned seed, bool reference, Extras extras = Extras())
      : rng_(seed), reference_(reference), extras_(extras) {}

  // A panel with up to `depth` levels below it; each of its children is a
  // panel with probability panelShare / 6 (none at depth 0).
  GUIPanel* panel(int depth, int panelShare = 3, bool inFreePanel = false) {
    GUIPanel* p = newPanel();
    const int layouts[] = {GUIPanel::FREE, GUIPanel::FREE, GUIPanel::GRID, GUIPanel::YAXIS, GUIPanel::CEN_YAXIS,
                           GUIPanel::XAXIS};
    p->setLayout(layouts[pick(6)]);
    place(p, inFreePanel);
    const bool free = placesFreely(p);
    const float sides[] = {5, 30, 80, 200};
    p->setDimensions(sides[pick(4)], sides[pick(4)]);
    p->setInterval(pick(7), pick(7));
    p->setClipSize(pick(9));
    const int n = pick(4) + (depth > 0 ? 1 : 0);
    for (int i = 0; i < n; ++i) {
      GUIRectangle* child = nullptr;
      const int kind = pick(6);
      if (depth > 0 && kind < panelShare) {
        child = panel(depth - 1, panelShare, free);
        const float fractions[] = {0.25f, 0.5f, 1, 0.75f};
        if (extras_.fractionSizes && free && pick(2)) child->setDimensions(fractions[pick(4)], fractions[pick(4)]);
      } else if (extras_.composites && pick(4) == 0) {
        child = composite(depth);
      } else {
        switch (kind % 3) {
          case 0: child = leaf<GUILabel>("Label " + std::to_string(next_), name()); break;
          case 1: child = leaf<GUIButton>(name()); break;
          default: child = leaf<GUICheckBox>(name()); break;
        }
        if (child->getWidgetType() == BUTTON || child->getWidgetType() == CHECK_BOX)
          static_cast<GUIAlphaElement*>(child)->setLabelString(pick(2) ? "Go" : "A longer caption");
      }
      if (child->getWidgetType() != PANEL) place(child, free);
      p->addChild(child);
    }
    return p;
  }

  // A random panel holding a random panel `depth` - 1 levels deep, and so
  // on, each level also holding random widgets and small random panels.
  GUIPanel* spine(int depth) {
    GUIPanel* p = panel(1, 1);
    if (depth > 1) p->addChild(spine(depth - 1));
    if (pick(2)) p->addChild(leaf<GUILabel>("Label " + std::to_string(next_), name()));
    return p;
  }

  // A panel of `depth` levels placed well inside a large GUI area.
  GUIPanel* top(int depth, int panelShare = 3) {
    GUIPanel* p = panel(depth, panelShare);
    p->setAnchorPoint(CORNERLU);
    p->setPosition(static_cast<float>(800 + pick(200)), static_cast<float>(800 + pick(200)));
    return p;
  }

  // A chain of `depth` free panels each holding a label that sticks out to
  // its left, so that every level is moved back inside its parent (and
  // grows three pixels up, past its clip margin); the first at (x, y).
  GUIPanel* movedChain(int depth, float x = 8, float y = 8) {
    GUIPanel* top = nullptr;
    GUIPanel* outer = nullptr;
    for (int d = 0; d < depth; ++d) {
      GUIPanel* p = newPanel();
      p->setAnchorPoint(CORNERLU);
      p->setPosition(d == 0 ? x : 8, d == 0 ? y : 8);
      p->setDimensions(20, 20);
      p->addChild(leaf<GUILabel>("Level " + std::to_string(d), name()));
      if (outer != nullptr) outer->addChild(p);
      outer = p;
      if (top == nullptr) top = p;
    }
    return top;
  }

  // The moved chain with a random extra widget on every level.
  GUIPanel* movedChainWithExtras(int depth, float x = 8) {
    GUIPanel* top = movedChain(depth, x);
    for (GUIPanel* p = top; p != nullptr;) {
      const bool stacks = extras_.composites && pick(2);  // a composite's inner panels do
      GUIRectangle* extra = stacks ? composite(0) : leaf<GUIButton>(name());
      place(extra, !stacks);
      p->addChild(extra);
      GUIPanel* next = nullptr;
      for (const std::unique_ptr<GUIRectangle>& c : p->getChildren())
        if (c->getWidgetType() == PANEL) next = static_cast<GUIPanel*>(c.get());
      if (extras_.fractionSizes && next != nullptr) next->setDimensions(0.5f, 0.75f);
      p = next;
    }
    return top;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string name() { return "w" + std::to_string(next_++); }

  GUIPanel* newPanel() {
    return reference_ ? static_cast<GUIPanel*>(new ReferencePanel(name())) : new CountedPanel(name());
  }
  template <class Widget, class... Args>
  GUIRectangle* leaf(Args... args) {
    return reference_ ? static_cast<GUIRectangle*>(new Widget(args...)) : new Counted<Widget>(args...);
  }
  // A combo box or a tabbed panel, whose inner panels are plain panels in
  // both trees.
  GUIRectangle* composite(int depth) {
    if (pick(2)) {
      GUIComboBox* c = new GUIComboBox(name());
      c->addItem("one");
      c->addItem("a longer item");
      return c;
    }
    GUITabbedPanel* t = new GUITabbedPanel(name());
    for (int i = 0; i < 2; ++i) {
      GUIPanel* page = new GUIPanel(name());
      page->setLayout(GUIPanel::YAXIS);
      page->addChild(new GUILabel("Page " + std::to_string(i), name()));
      if (depth > 0) page->addChild(new GUIButton(name()));
      t->addTab(page);
    }
    return t;
  }
  static bool placesFreely(GUIPanel* p) {
    return p->getLayout() != GUIPanel::YAXIS && p->getLayout() != GUIPanel::CEN_YAXIS &&
           p->getLayout() != GUIPanel::XAXIS;
  }
  // `inFreePanel`: whether w is a panel placed freely or a simple widget
  // there, that is, whether fine positions can be given to it.
  void place(GUIRectangle* w, bool inFreePanel) {
    const float values[] = {0, 0.5f, 1, 3, 17, 40.5f, -4, -30, -0.5f, 0.25f};
    const float fine[] = {-1e-13f, -3e-14f, 1e-13f, 2.9e-14f};
    w->setAnchorPoint(pick(5));
    float x = values[pick(10)], y = values[pick(10)];
    if (extras_.finePositions && inFreePanel && pick(2) == 0) x = fine[pick(4)];
    if (extras_.finePositions && inFreePanel && pick(2) == 0) y = fine[pick(4)];
    w->setPosition(x, y);
  }

  std::mt19937 rng_;
  bool reference_;
  Extras extras_;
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
  a->appendLayoutState(sa);
  b->appendLayoutState(sb);
  if (sa == sb) return "";
  sa.clear();
  sb.clear();
  a->GUIRectangle::appendLayoutState(sa);
  b->GUIRectangle::appendLayoutState(sb);
  if (sa != sb) {
    std::string d = a->getCallbackString() + ":";
    for (size_t k = 0; k < sa.size(); ++k) d += " " + std::to_string(sa[k]) + "/" + std::to_string(sb[k]);
    return d;
  }
  GUIPanel* pa = dynamic_cast<GUIPanel*>(a);
  GUIPanel* pb = dynamic_cast<GUIPanel*>(b);
  if (pa == nullptr || pb == nullptr) return a->getCallbackString() + ": inner widgets";
  for (size_t i = 0; i < pa->getChildren().size(); ++i) {
    std::string d = firstDifference(pa->getChildren()[i].get(), pb->getChildren()[i].get());
    if (!d.empty()) return d;
  }
  return "";
}

// Widgets and panels of a tree, the panel (at `depth`) included, and the
// sum of the panels' depths.
void countWidgets(GUIPanel* p, int depth, int* widgets, int* panels, int* levels) {
  ++*widgets;
  ++*panels;
  *levels += depth;
  for (const std::unique_ptr<GUIRectangle>& c : p->getChildren()) {
    if (c->getWidgetType() == PANEL)
      countWidgets(static_cast<GUIPanel*>(c.get()), depth + 1, widgets, panels, levels);
    else
      ++*widgets;
  }
}

// The most work a pass may take: panel layouts per panel and rectangle
// computations per widget.
const int kLayoutsPerPanel = 3;
const int kRectanglesPerWidget = 8;

class PanelLayoutTest : public guitest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ASSERT_EQ(addTestFont(), 0);
  }
  void clear() {
    reference.clearChildren();
    tested.clearChildren();
    referenceWentNegative = false;
  }
  // Runs one burst on both frames and checks that they agree and that the
  // tested one kept to the linear bounds (or, where measurements cannot be
  // moved, laid each panel out at most once per level above it, plus two).
  void settleBoth(const Float2& size, const std::string& what, bool linear = true) {
    for (GUIFrame* f : {&reference, &tested}) {
      f->setDimensions(size);
      f->markForUpdate(true);
    }
    referenceLayouts = panelLayouts = rectangles = 0;
    reference.settle();
    tested.settle();
    std::vector<int32_t> a, b;
    reference.appendLayoutState(a);
    tested.appendLayoutState(b);
    if (a != b)
      ADD_FAILURE() << what << " at " << size.x << " x " << size.y << ": " << firstDifference(&reference, &tested)
                    << "\n" << describe(&reference, 0);
    if (linear)
      checkBounds(what);
    else
      checkFallbackBounds(what);
  }
  void checkBounds(const std::string& what) {
    int widgets = 0, panels = 0, levels = 0;
    for (const std::unique_ptr<GUIRectangle>& c : tested.getChildren())
      countWidgets(static_cast<GUIPanel*>(c.get()), 1, &widgets, &panels, &levels);
    const int passes = tested.getPassesRun();
    EXPECT_LE(panelLayouts, kLayoutsPerPanel * panels * passes) << what << ", " << panels << " panels";
    EXPECT_LE(rectangles, kRectanglesPerWidget * widgets * passes) << what << ", " << widgets << " widgets";
  }
  void checkFallbackBounds(const std::string& what) {
    int widgets = 0, panels = 0, levels = 0;
    for (const std::unique_ptr<GUIRectangle>& c : tested.getChildren())
      countWidgets(static_cast<GUIPanel*>(c.get()), 1, &widgets, &panels, &levels);
    EXPECT_LE(panelLayouts, (levels + 2 * panels) * tested.getPassesRun()) << what;
  }

  GUIFrame reference, tested;
};

const Float2 kSizes[] = {Float2(2048, 2048), Float2(1900, 1700), Float2(1700, 1900), Float2(2048, 2048)};

// Trees that reach left of or above the GUI area are compared too: there
// the edges are rounded down like everywhere else, so no rectangle depends
// on how often its panel happened to be laid out.
TEST_F(PanelLayoutTest, RandomTreesGiveTheRectanglesOfTheFullRules) {
  int wentNegative = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    clear();
    TreeBuilder a(seed, true), b(seed, false);
    for (int i = 0; i < 2; ++i) {
      reference.addChild(a.top(4));
      tested.addChild(b.top(4));
    }
    for (Float2 size : kSizes) {
      settleBoth(size, "seed " + std::to_string(seed));
      if (HasFailure()) return;
    }
    wentNegative += referenceWentNegative;
  }
  EXPECT_GE(wentNegative, 20);
}

TEST_F(PanelLayoutTest, DeepAndWideRandomTreesGiveTheSameRectanglesInLinearWork) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    clear();
    const bool deep = seed % 2 == 0;
    TreeBuilder a(seed, true), b(seed, false);
    for (int i = 0; i < (deep ? 1 : 3); ++i) {
      reference.addChild(deep ? a.spine(14) : a.top(5, 4));
      tested.addChild(deep ? b.spine(14) : b.top(5, 4));
    }
    for (Float2 size : kSizes) {
      settleBoth(size, std::string(deep ? "deep" : "wide") + " seed " + std::to_string(seed));
      if (HasFailure()) return;
    }
  }
}

// The rules lay level d of such a chain out 2^d times in a pass.
TEST_F(PanelLayoutTest, AChainOfMovedPanelsIsLaidOutInTimeLinearInItsDepth) {
  for (int depth : {4, 10, 20}) {
    clear();
    TreeBuilder a(1, true), b(1, false);
    reference.addChild(a.movedChain(depth));
    tested.addChild(b.movedChain(depth));
    settleBoth(Float2(1024, 1024), "chain of " + std::to_string(depth));
    EXPECT_EQ(referenceLayouts, reference.getPassesRun() * ((1 << depth) - 1)) << depth;
    EXPECT_LE(panelLayouts, tested.getPassesRun() * 3 * depth) << depth;
  }
  // Too deep for the plain rules: the work only.
  for (int depth : {50, 100, 400}) {
    tested.clearChildren();
    TreeBuilder b(1, false);
    tested.addChild(b.movedChain(depth));
    for (int round = 0; round < 2; ++round) {
      tested.setDimensions(1024, 1024 - round);
      tested.markForUpdate(true);
      panelLayouts = rectangles = 0;
      tested.settle();
      checkBounds("chain of " + std::to_string(depth));
      EXPECT_LE(panelLayouts, tested.getPassesRun() * 3 * depth) << depth;
    }
  }
}

// Where a measurement cannot be moved exactly (positions a few 2^-20 pixels
// off the pixel grid, parents sized as fractions, which change size as they
// move) or may not be (combo boxes and tabbed panels, which re-parent and
// resize inner panels of their own), the child is laid out again: the
// results stay those of the rules.
TEST_F(PanelLayoutTest, WhereAMeasurementCannotBeMovedTheChildIsLaidOutAgain) {
  const Extras kinds[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const Extras& extras : kinds) {
    const std::string what = std::string(extras.finePositions ? "fine " : "") + (extras.fractionSizes ? "fractions " : "") +
                             (extras.composites ? "composites " : "");
    for (unsigned seed = 1; seed <= 40; ++seed) {
      clear();
      TreeBuilder a(seed, true, extras), b(seed, false, extras);
      if (!extras.finePositions) {  // their stacks would size themselves from such positions
        reference.addChild(a.top(4));
        tested.addChild(b.top(4));
      }
      // Across x = 1024, where the spacing of doubles doubles.
      const float x = seed % 2 ? 8 : 1000;
      reference.addChild(a.movedChainWithExtras(8, x));
      tested.addChild(b.movedChainWithExtras(8, x));
      for (Float2 size : kSizes) {
        settleBoth(size, what + "seed " + std::to_string(seed), false);
        if (HasFailure()) return;
      }
    }
  }
}

// A bottom edge a hair (10^-13 pixels) above its parent's lands in the
// pixel above below y = 1024 and on the edge above it, where doubles are
// spaced twice as widely: a measurement made on one side of that line
// cannot be moved to the other.
TEST_F(PanelLayoutTest, MeasurementsAreNotMovedWhereRoundingDiffers) {
  for (int y = 960; y <= 1010; ++y) {
    clear();
    TreeBuilder a(3, true), b(3, false);
    GUIPanel* r = a.movedChain(4, 8, static_cast<float>(y));
    GUIPanel* t = b.movedChain(4, 8, static_cast<float>(y));
    for (GUIPanel* p : {r, t}) {
      GUIPanel* last = p;
      while (last->getChildren().size() > 1) last = static_cast<GUIPanel*>(last->getChildren()[1].get());
      GUIButton* hair = new GUIButton("hair");
      hair->setAnchorPoint(CORNERLD);
      hair->setPosition(2, -1e-13f);
      last->addChild(hair);
    }
    reference.addChild(r);
    tested.addChild(t);
    settleBoth(Float2(1024, 2048), "chain at " + std::to_string(y), false);
    if (HasFailure()) return;
  }
}

// A chain whose far end lies beyond where pixels saturate: moving its
// measurements would carry them past the limit.
TEST_F(PanelLayoutTest, MeasurementsAreNotMovedFarOut) {
  for (float x : {8.0f, 8000.0f, 268435392.0f}) {
    clear();
    TreeBuilder a(3, true), b(3, false);
    reference.addChild(a.movedChain(12, x, x));
    tested.addChild(b.movedChain(12, x, x));
    settleBoth(Float2(1024, 1024), "chain at " + std::to_string(x), x < 1000);
  }
}

// A panel without a parent places nothing freely and keeps its update flag
// raised, so that its last round lays the children it measured out again.
TEST_F(PanelLayoutTest, APanelWithoutParentGivesTheRectanglesOfTheFullRules) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TreeBuilder a(seed, true), b(seed, false);
    std::unique_ptr<GUIPanel> r(a.panel(4)), t(b.panel(4));
    r->setLayout(GUIPanel::FREE);
    t->setLayout(GUIPanel::FREE);
    r->markForUpdate(true);
    t->markForUpdate(true);
    EXPECT_EQ(firstDifference(r.get(), t.get()), "") << seed;
  }
}

// Truncated toward zero, the edges of a panel that straddles the GUI
// area's left edge at a half pixel would make it a pixel narrower each time
// it is laid out, its own width being the minimum of the next layout.
TEST_F(PanelLayoutTest, APanelAcrossTheLeftEdgeKeepsItsSize) {
  GUIFrame frame;
  frame.setDimensions(400, 300);
  GUIPanel* outer = new GUIPanel("outer");  // from x = -50 to 50
  outer->setPosition(0, 0.5f);
  outer->setDimensions(100, 100);
  GUIPanel* column = new GUIPanel("column");
  column->setLayout(GUIPanel::YAXIS);
  column->setAnchorPoint(CORNERLU);
  column->setPosition(49.5f, 10);  // x = -0.5
  column->setDimensions(60, 5);
  GUILabel* label = new GUILabel("Hi", "label");
  column->addChild(label);
  outer->addChild(column);
  frame.addChild(outer);
  for (int burst = 0; burst < 4; ++burst) {
    frame.markForUpdate(true);
    frame.settle();
    EXPECT_EQ(column->getDimensions().x, 60) << burst;
    const IntRect& b = column->getBounds();
    EXPECT_EQ(b.x1, -1) << burst;  // from x = -0.5, rounded down
    EXPECT_EQ(b.x2 - b.x1, 60 + 2 * 4) << burst;
    EXPECT_EQ(label->getBounds().x1, 3) << burst;  // the interval in from there
  }
}

}  // namespace
