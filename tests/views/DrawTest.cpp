// Drawing a tree of widgets into a 32-bit buffer: back to front, clipped, top-left origin, opacity,
// and buffer mode 2 with its bitmap's life and with transparent widgets that must not pile up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/COffscreenBudget.h"
#include "gui/native/CNativeHost.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "tests/views/ViewsSupport.h"

namespace {

using namespace Orvel::GUI;
using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Graphics::CDIBBitmap;
using Orvel::Graphics::CRGBColor;
using OrvelTest::CTestWidget;

// Red, green, blue of a pixel of the 32-bit premultiplied layout (B, G, R, A bytes).
CRGBColor PixelAt(const CDIBBitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.GetBits() + y * bitmap.GetSize().width * 4 + x * 4;
  return CRGBColor{p[2], p[1], p[0]};
}

class Drawing : public ::testing::Test {
 protected:
  Drawing() : root(C2DRectangle(0, 0, 100, 60)), target(C2DSize(100, 60), 32) {}
  void Add(CTestWidget& widget, const C2DRectangle& rect) {
    widget.SetPosition(rect.GetOrigin());
    widget.SetSize(rect.GetSize());
    ASSERT_TRUE(widget.Create(&root));
  }
  void Paint(const C2DRectangle& area = C2DRectangle(0, 0, 100, 60)) { PaintViewTree(&root, target, area); }
  CViewNode root;
  CDIBBitmap target;
};

const CRGBColor kRed{255, 0, 0};
const CRGBColor kBlue{0, 0, 255};
const CRGBColor kBlack{0, 0, 0};

TEST_F(Drawing, BackToFrontClippedWithTheOriginAtTheTopLeft) {
  CTestWidget back(kRed);
  CTestWidget front(kBlue);
  Add(back, C2DRectangle(0, 0, 40, 30));
  Add(front, C2DRectangle(20, 10, 40, 30));
  Paint();
  EXPECT_EQ(PixelAt(target, 0, 0), kRed) << "framework (0, 0) is the top-left pixel";
  EXPECT_EQ(PixelAt(target, 25, 15), kBlue) << "the front widget covers the back one";
  EXPECT_EQ(PixelAt(target, 59, 39), kBlue);
  EXPECT_EQ(PixelAt(target, 60, 40), kBlack) << "nothing outside the frames";
  back.graphics.draws = 0;
  Paint(C2DRectangle(50, 5, 5, 5));
  EXPECT_EQ(back.graphics.draws, 0) << "widgets outside the damage are not drawn";
}

TEST_F(Drawing, ChildrenAreClippedToTheirParent) {
  CTestWidget parent(kRed);
  Add(parent, C2DRectangle(10, 10, 20, 20));
  CTestWidget child(kBlue);
  child.SetPosition(C2DPoint(15, 15));
  child.SetSize(C2DSize(20, 20));
  ASSERT_TRUE(child.Create(parent));
  Paint();
  EXPECT_EQ(PixelAt(target, 26, 26), kBlue);
  EXPECT_EQ(PixelAt(target, 31, 31), kBlack) << "the child's part outside its parent is not drawn";
}

TEST_F(Drawing, OpacityBlendsOverWhatLiesBeneath) {
  CTestWidget back(kRed);
  CTestWidget front(kBlue);
  Add(back, C2DRectangle(0, 0, 40, 30));
  Add(front, C2DRectangle(0, 0, 40, 30));
  front.SetOpacity(0.5f);
  Paint();
  const CRGBColor mixed = PixelAt(target, 5, 5);
  EXPECT_NEAR(mixed.red, 128, 2);
  EXPECT_NEAR(mixed.blue, 128, 2);
}

// The background is cleared only where no opaque view paints the whole damage. A widget that claims opacity but
// paints only a square shows whether the clear happened: outside its square the pixels stay as they were.
TEST_F(Drawing, TheBackgroundIsClearedOnlyWhereNoOpaqueViewCoversTheDamage) {
  const CRGBColor kSentinel{10, 200, 30};
  struct Case {
    const char* name;
    C2DRectangle frame;
    bool transparent;
    float opacity;
    bool hidden;
    bool cleared;
  };
  const Case cases[] = {
      {"opaque, covering", C2DRectangle(0, 0, 100, 60), false, 1.0f, false, false},
      {"opaque, covering the damage only", C2DRectangle(5, 5, 40, 40), false, 1.0f, false, false},
      {"opaque, partly outside the damage", C2DRectangle(20, 20, 80, 40), false, 1.0f, false, true},
      {"transparent", C2DRectangle(0, 0, 100, 60), true, 1.0f, false, true},
      {"half opaque", C2DRectangle(0, 0, 100, 60), false, 0.5f, false, true},
      {"hidden", C2DRectangle(0, 0, 100, 60), false, 1.0f, true, true},
  };
  const C2DRectangle damage(10, 10, 30, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewNode tree(C2DRectangle(0, 0, 100, 60));
    CTestWidget liar(kBlue);
    liar.graphics.inner = C2DRectangle(100, 100, 1, 1);  // paints nothing inside the damage
    liar.graphics.transparent = c.transparent;
    liar.SetPosition(c.frame.GetOrigin());
    liar.SetSize(c.frame.GetSize());
    ASSERT_TRUE(liar.Create(&tree));
    liar.SetOpacity(c.opacity);
    liar.Show(!c.hidden);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) {
        std::uint8_t* p = target.GetBits() + (y * 100 + x) * 4;
        p[0] = kSentinel.blue;
        p[1] = kSentinel.green;
        p[2] = kSentinel.red;
        p[3] = 255;
      }
    PaintViewTree(&tree, target, damage);
    EXPECT_EQ(PixelAt(target, 20, 20), c.cleared ? kBlack : kSentinel);
    EXPECT_EQ(PixelAt(target, 5, 5), kSentinel) << "outside the damage";
  }
}

TEST_F(Drawing, BufferedBitmapTable) {
  struct Step {
    const char* name;
    C2DSize size;
    int mode;
    bool expectBitmap;
    C2DSize expectSize;
  };
  const Step steps[] = {
      {"made at the first draw", C2DSize(100, 50), 2, true, C2DSize(100, 50)},
      {"remade on resize", C2DSize(120, 50), 2, true, C2DSize(120, 50)},
      {"none at width 0", C2DSize(0, 50), 2, false, C2DSize()},
      {"made again", C2DSize(30, 20), 2, true, C2DSize(30, 20)},
      {"dropped when the mode leaves 2", C2DSize(30, 20), 1, false, C2DSize()},
  };
  CViewNode wide(C2DRectangle(0, 0, 200, 100));
  CDIBBitmap canvas(C2DSize(200, 100), 32);
  CTestWidget widget(kRed);
  widget.SetSize(C2DSize(100, 50));
  ASSERT_TRUE(widget.Create(&wide));
  for (const Step& step : steps) {
    widget.SetBufferMode(step.mode);
    widget.SetSize(step.size);
    if (step.mode == 2) PaintViewTree(&wide, canvas, C2DRectangle(0, 0, 200, 100));
    const auto* bitmap = widget.PeekOffscreenBitmap();
    ASSERT_EQ(bitmap != nullptr, step.expectBitmap) << step.name;
    if (bitmap) {
      EXPECT_EQ(bitmap->GetSize(), step.expectSize) << step.name;
    }
  }
}

TEST_F(Drawing, BufferedDrawReusesTheBitmapAndShowsTheWidget) {
  CTestWidget widget(kBlue);
  widget.SetBufferMode(2);
  Add(widget, C2DRectangle(10, 10, 30, 20));
  Paint();
  const auto* first = widget.PeekOffscreenBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PixelAt(target, 10, 10), kBlue);
  Paint(C2DRectangle(12, 12, 4, 4));
  EXPECT_EQ(widget.PeekOffscreenBitmap(), first) << "kept between draws";
}

// A transparent buffered widget that paints a half-transparent square: drawn twice, the square must
// look the same, since its dirty part starts from what lies beneath and not from its last picture.
class CHalfGraphics : public OrvelTest::CFillGraphics {
 public:
  CHalfGraphics() : CFillGraphics(CRGBColor{}) { transparent = true; }
  void Draw(Orvel::Graphics::IDrawSurface& surface, const Orvel::Graphics::ISimple2DRegion& clip) override {
    ++draws;
    // Half of the blue: drawn as a bitmap with alpha over what is there.
    CDIBBitmap half(C2DSize(10, 10), 32);
    std::uint8_t* p = half.GetBits();
    for (int i = 0; i < 100; ++i) {
      p[i * 4 + 0] = 128;  // premultiplied blue at alpha 128
      p[i * 4 + 3] = 128;
    }
    surface.DrawBitmap(half, C2DPoint(), C2DPoint(), C2DSize(10, 10));
  }
};

class CHalfWidget : public CTestWidget {
 public:
  Orvel::GUI::IWidgetGraphics* GetGraphics() override { return &half; }
  CHalfGraphics half;
};

TEST_F(Drawing, TransparentBufferedRedrawsNeverPileUp) {
  CTestWidget back(kRed);
  Add(back, C2DRectangle(0, 0, 100, 60));
  CHalfWidget widget;
  widget.SetBufferMode(2);
  Add(widget, C2DRectangle(10, 10, 10, 10));
  Paint();
  const CRGBColor once = PixelAt(target, 12, 12);
  for (int i = 0; i < 5; ++i) Paint(C2DRectangle(10, 10, 10, 10));
  EXPECT_EQ(PixelAt(target, 12, 12), once);
  EXPECT_NEAR(once.red, 127, 2);
  EXPECT_NEAR(once.blue, 128, 2);
}

// Into a window's back buffer an opaque buffered widget draws straight, with no bitmap of its own; a transparent
// one still goes through its bitmap. Both look as they do through the bitmap.
TEST_F(Drawing, IntoABackBufferOnlyTransparentBufferedWidgetsUseTheirBitmap) {
  CTestWidget back(kRed);
  Add(back, C2DRectangle(0, 0, 100, 60));
  back.SetBufferMode(2);
  CHalfWidget half;
  half.SetBufferMode(2);
  Add(half, C2DRectangle(10, 10, 10, 10));
  PaintViewTree(&root, target, C2DRectangle(0, 0, 100, 60), true);
  EXPECT_EQ(back.PeekOffscreenBitmap(), nullptr);
  EXPECT_NE(half.PeekOffscreenBitmap(), nullptr);
  EXPECT_EQ(back.graphics.draws, 1);
  EXPECT_EQ(PixelAt(target, 50, 50), kRed);
  const CRGBColor mixed = PixelAt(target, 12, 12);
  CDIBBitmap through(C2DSize(100, 60), 32);
  PaintViewTree(&root, through, C2DRectangle(0, 0, 100, 60));
  EXPECT_NE(back.PeekOffscreenBitmap(), nullptr);
  EXPECT_EQ(PixelAt(through, 12, 12), mixed);
  EXPECT_EQ(PixelAt(through, 50, 50), kRed);
}

}  // namespace

namespace {

// Hundreds of big buffered widgets: their bitmaps together stay within the library's offscreen budget, and the
// widgets past it draw unbuffered, as correctly as the others.
TEST_F(Drawing, BufferedWidgetsPastTheOffscreenBudgetDrawUnbuffered) {
  Orvel::Graphics::COffscreenBudget& budget = Orvel::Graphics::COffscreenBudget::Get();
  const std::size_t before = budget.GetUsed();
  constexpr int kCount = 300;
  constexpr std::size_t kBytes = std::size_t{1000} * 1000 * 4;
  std::vector<std::unique_ptr<CTestWidget>> widgets;
  for (int i = 0; i < kCount; ++i) {
    widgets.push_back(std::make_unique<CTestWidget>(
        CRGBColor{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i % 256), 7}));
    widgets.back()->SetBufferMode(2);
    Add(*widgets.back(), C2DRectangle(0, 0, 1000, 1000));
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Paint();
    int buffered = 0;
    for (const auto& widget : widgets) {
      EXPECT_EQ(widget->graphics.draws, round + 1);
      if (widget->PeekOffscreenBitmap()) ++buffered;
    }
    EXPECT_LE(budget.GetUsed(), budget.GetLimit());
    EXPECT_EQ(static_cast<std::size_t>(buffered), (budget.GetLimit() - before) / kBytes);
    EXPECT_EQ(PixelAt(target, 50, 30), (CRGBColor{static_cast<std::uint8_t>(kCount - 1), 212, 7}))
        << "the top widget, past the budget, drawn straight";
  }
  // The widget under the top one lets it show when the top one goes.
  widgets.pop_back();
  Paint();
  EXPECT_EQ(PixelAt(target, 50, 30), (CRGBColor{static_cast<std::uint8_t>(kCount - 2), 213, 7}));
  widgets.clear();
  EXPECT_EQ(budget.GetUsed(), before) << "every reservation given back";
}

}  // namespace
