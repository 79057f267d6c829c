#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/CSimple2DRegion.h"
#include "gui/light/CLightWidgets.h"
#include "tests/lightwidgets/LightFixtures.h"
#include "tests/support/AllocCounter.h"

namespace OrvelTest {
namespace {

// Takes ownership into the parent and answers the widget.
CTestWidget* Add(GUI::ILightWidget* parent, CTestWidget* child) {
  parent->AddChild(child, 1);
  return child;
}

struct InvalidationCase {
  const char* name;
  // 0: none; 1: opaque sibling over all; 2: translucent sibling over all; 3: translucent sibling
  // whose opaque child covers all; 4: the parent is hidden.
  int setup;
  std::vector<C2DRectangle> hostSees;
};

TEST(LightWidgetInvalidation, CutOnTheWayUp) {
  const InvalidationCase cases[] = {
      {"clipped to the parent", 0, {C2DRectangle(40, 40, 20, 20)}},
      {"opaque sibling above", 1, {}},
      {"translucent sibling lets it through", 2, {C2DRectangle(40, 40, 20, 20)}},
      {"translucent sibling's opaque child covers", 3, {}},
      {"hidden parent stops it", 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CHostedTree tree;
    auto* parent = Add(tree.root.get(), new CTestWidget("parent", C2DRectangle(10, 10, 50, 50)));
    auto* child = Add(parent, new CTestWidget("child", C2DRectangle(30, 30, 40, 40)));
    if (c.setup == 1) Add(parent, new CTestWidget("cover", C2DRectangle(20, 20, 40, 40)));
    if (c.setup >= 2 && c.setup <= 3) {
      auto* glass = Add(parent, new CTestWidget("glass", C2DRectangle(20, 20, 40, 40)));
      glass->SetOpacity(0.5f);
      if (c.setup == 3) Add(glass, new CTestWidget("inner", C2DRectangle(0, 0, 40, 40)));
    }
    if (c.setup == 4) parent->Show(false);
    tree.host.invalidated.clear();
    int own = 0;
    struct Counter : Core::TIArgCommand<const C2DRectangle&> {
      int* n;
      explicit Counter(int* n) : n(n) {}
      void Execute(const C2DRectangle&) override { ++*n; }
    } counter(&own);
    child->GetInvalidateEvent()->Subscribe(&counter);
    child->InvalidateRect(C2DRectangle(0, 0, 40, 40));
    EXPECT_EQ(tree.host.invalidated, c.hostSees);
    // The widget's own providers fire even when nothing reaches the host, unless it is not shown.
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(child->IsShown());
    child->GetInvalidateEvent()->Unsubscribe(&counter);
  }
}

// What covers a widget is remembered between invalidations: after each change to the siblings, the next
// invalidation must find exactly what covers it now.
TEST(LightWidgetInvalidation, CoverFollowsChangesBetweenInvalidations) {
  struct Scene {
    CTestWidget* parent;
    CTestWidget* child;
    CTestWidget* cover;
    CTestWidget* under;
  };
  struct Case {
    const char* name;
    // The cover's place in the parent; a translucent cover has an opaque widget of its size inside.
    C2DRectangle cover;
    bool translucent;
    std::vector<C2DRectangle> before;
    std::function<void(Scene&)> change;
    std::vector<C2DRectangle> after;
  };
  const C2DRectangle whole(10, 10, 40, 40);
  const C2DRectangle top(0, 0, 40, 20);
  const C2DRectangle away(40, 0, 40, 40);
  const auto inner = [](Scene& s) {
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget*>> it(s.cover->GetChildren());
    it->First();
    return it->Current();
  };
  const Case cases[] = {
      {"covered, then uncovered by a move",
       C2DRectangle(0, 0, 40, 40),
       false,
       {},
       [](Scene& s) { s.cover->SetPosition(C2DPoint(40, 0)); },
       {whole}},
      {"uncovered, then covered by a move",
       away,
       false,
       {whole},
       [](Scene& s) { s.cover->SetPosition(C2DPoint(0, 0)); },
       {}},
      {"partly covered, then moved down",
       top,
       false,
       {C2DRectangle(10, 30, 40, 20)},
       [](Scene& s) { s.cover->SetPosition(C2DPoint(0, 20)); },
       {C2DRectangle(10, 10, 40, 20)}},
      {"covered, then resized to the top",
       C2DRectangle(0, 0, 40, 40),
       false,
       {},
       [](Scene& s) { s.cover->fill.SetSize(C2DSize(40, 20)); },
       {C2DRectangle(10, 30, 40, 20)}},
      {"covered, then brought below",
       C2DRectangle(0, 0, 40, 40),
       false,
       {},
       [](Scene& s) { s.child->BringToFront(); },
       {whole}},
      {"covered, then removed", C2DRectangle(0, 0, 40, 40), false, {}, [](Scene& s) { delete s.cover; }, {whole}},
      {"covered, then hidden", C2DRectangle(0, 0, 40, 40), false, {}, [](Scene& s) { s.cover->Show(false); }, {whole}},
      {"uncovered, then a cover added above",
       away,
       false,
       {whole},
       [](Scene& s) { Add(s.parent, new CTestWidget("late", C2DRectangle(0, 0, 40, 40))); },
       {}},
      {"uncovered, then the siblings reordered",
       away,
       false,
       {whole},
       [](Scene& s) {
         s.child->BringToFront();
         s.cover->BringToFront();
         Add(s.cover, new CTestWidget("late", C2DRectangle(0, 0, 1, 1)));
       },
       {whole}},
      {"covered, then the widget under it removed",
       C2DRectangle(0, 0, 40, 40),
       false,
       {},
       [](Scene& s) { delete s.under; },
       {}},
      {"covered through glass, then the inner widget moved down",
       C2DRectangle(0, 0, 40, 40),
       true,
       {},
       [inner](Scene& s) { inner(s)->SetPosition(C2DPoint(0, 20)); },
       {C2DRectangle(10, 10, 40, 20)}},
      {"covered through glass, then the inner widget hidden",
       C2DRectangle(0, 0, 40, 40),
       true,
       {},
       [inner](Scene& s) { inner(s)->Show(false); },
       {whole}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CHostedTree tree;
    Scene scene{};
    scene.parent = Add(tree.root.get(), new CTestWidget("parent", C2DRectangle(10, 10, 50, 50)));
    // A widget under the child never covers it.
    scene.under = Add(scene.parent, new CTestWidget("under", C2DRectangle(0, 0, 40, 40)));
    scene.child = Add(scene.parent, new CTestWidget("child", C2DRectangle(0, 0, 40, 40)));
    scene.cover = Add(scene.parent, new CTestWidget("cover", c.cover));
    if (c.translucent) {
      scene.cover->SetOpacity(0.5f);
      Add(scene.cover, new CTestWidget("inner", C2DRectangle(C2DPoint(), c.cover.GetSize())));
    }
    tree.host.invalidated.clear();
    scene.child->Invalidate();
    EXPECT_EQ(tree.host.invalidated, c.before);
    c.change(scene);
    tree.host.invalidated.clear();
    scene.child->Invalidate();
    EXPECT_EQ(tree.host.invalidated, c.after);
  }
}

TEST(LightWidgetInvalidation, RootPassesItsRectangleUnmovedAndEmptyOnesAreDropped) {
  CHostedTree tree;
  tree.root->SetPosition(C2DPoint(5, 5));
  tree.host.invalidated.clear();
  tree.root->InvalidateRect(C2DRectangle(1, 2, 3, 4));
  tree.root->InvalidateRect(C2DRectangle(1, 2, 0, 4));
  EXPECT_EQ(tree.host.invalidated, std::vector<C2DRectangle>{C2DRectangle(1, 2, 3, 4)});
  tree.host.shown = false;
  tree.root->Invalidate();
  EXPECT_EQ(tree.host.invalidated.size(), 1u);
}

TEST(LightWidgetInvalidation, GraphicsChangesAndSizeRepaintOldAndNewArea) {
  CHostedTree tree;
  auto* w = Add(tree.root.get(), new CTestWidget("w", C2DRectangle(10, 10, 20, 20)));
  tree.host.invalidated.clear();
  w->fill.Change(C2DRectangle(1, 1, 2, 2));
  w->fill.SetSize(C2DSize(10, 30));
  const std::vector<C2DRectangle> expected = {C2DRectangle(11, 11, 2, 2), C2DRectangle(10, 10, 20, 20),
                                              C2DRectangle(10, 10, 10, 30)};
  EXPECT_EQ(tree.host.invalidated, expected);
}

TEST(LightWidgetTree, AddRemoveBringToFront) {
  CHostedTree tree;
  auto* a = Add(tree.root.get(), new CTestWidget("a", C2DRectangle(0, 0, 10, 10)));
  CTestWidget b("b", C2DRectangle(20, 0, 10, 10));
  tree.host.invalidated.clear();
  tree.root->AddChild(&b, 0);
  tree.root->AddChild(&b, 0);  // only the flag, no second entry or repaint
  EXPECT_EQ(tree.host.invalidated.size(), 1u);
  std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget*>> it(tree.root->GetChildren());
  int count = 0;
  for (it->First(); !it->IsDone(); it->Next()) ++count;
  EXPECT_EQ(count, 2);
  a->BringToFront();  // a over b now; still owned by the root
  it.reset(tree.root->GetChildren());
  it->Last();
  EXPECT_EQ(it->Current(), a);
  b.BringToFront();
  it->Last();
  EXPECT_EQ(it->Current(), &b);
  EXPECT_EQ(tree.root->RemoveChild(&b), 0);
  EXPECT_EQ(b.GetParent(), nullptr);
  EXPECT_EQ(tree.root->RemoveChild(&b), 0);  // no longer a child
  EXPECT_EQ(tree.root->RemoveChild(a), 1);   // owned: the caller owns it now, alive
  EXPECT_EQ(a->GetParent(), nullptr);
  delete a;
}

TEST(LightWidgetTree, RemoveAllChildrenDeletesOwnedAndReleasesTheOthers) {
  CHostedTree tree;
  CTestWidget kept("kept", C2DRectangle(0, 0, 10, 10));
  Add(tree.root.get(), new CTestWidget("owned", C2DRectangle(20, 0, 10, 10)));
  tree.root->AddChild(&kept, 0);
  tree.host.invalidated.clear();
  tree.root->RemoveAllChildren();
  EXPECT_EQ(tree.host.invalidated.size(), 2u);
  EXPECT_EQ(kept.GetParent(), nullptr);
  EXPECT_EQ(kept.GetHostWidget(), nullptr);
}

TEST(LightWidgetTree, DestroyedChildLeavesItsParent) {
  CHostedTree tree;
  auto* w = new CTestWidget("w", C2DRectangle(0, 0, 10, 10));
  tree.root->AddChild(w, 0);
  w->SetFocus(true);
  delete w;
  std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget*>> it(tree.root->GetChildren());
  it->First();
  EXPECT_TRUE(it->IsDone());
  EXPECT_EQ(tree.manager.GetFocus(), nullptr);
}

TEST(LightWidgetState, Table) {
  struct Case {
    bool enabled, over, focused;
    GUI::EWidgetState state;
  };
  const Case cases[] = {
      {true, false, false, GUI::kStateNormal},   {false, true, true, GUI::kStateDisabled},
      {true, true, true, GUI::kStateMouseOver},  {true, false, true, GUI::kStateFocused},
      {true, true, false, GUI::kStateMouseOver},
  };
  for (const auto& c : cases) {
    CHostedTree tree;
    tree.host.focused = true;
    auto* w = Add(tree.root.get(), new CTestWidget("w", C2DRectangle(0, 0, 10, 10)));
    if (c.focused) w->SetFocus(true);
    if (c.over) w->GetLightMouseTarget()->OnMouseEnter(CFakeMouseEvent(C2DPoint(1, 1)));
    w->Enable(c.enabled);
    EXPECT_EQ(w->GetState().Get(), c.state) << c.enabled << c.over << c.focused;
  }
}

TEST(LightWidgetVisibility, ShowAndOpacityRepaintOnlyOnChange) {
  CHostedTree tree;
  auto* w = Add(tree.root.get(), new CTestWidget("w", C2DRectangle(10, 10, 20, 20)));
  tree.host.invalidated.clear();
  w->Show(true);
  w->SetOpacity(std::nanf(""));
  EXPECT_TRUE(tree.host.invalidated.empty());
  w->SetOpacity(2.0f);
  EXPECT_EQ(w->GetOpacity(), 1.0f);
  w->SetOpacity(-1.0f);
  EXPECT_EQ(w->GetOpacity(), 0.0f);
  w->Show(false);  // repaints the area it still covers
  w->Show(true);
  EXPECT_EQ(tree.host.invalidated.size(), 3u);
  EXPECT_TRUE(w->IsTransparent());
}

// A root of 4 x 4 filled with opaque red drawn onto a cleared 32-bit bitmap at the given opacity.
std::uint8_t DrawAtOpacity(float opacity, bool buffered = false) {
  CHostedTree tree(C2DSize(4, 4));
  tree.root->SetOpacity(opacity);
  tree.root->SetBuffered(buffered);
  Graphics::CDIBBitmap target(C2DSize(4, 4), 32);
  target.Clear();
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  surface.reset();
  const std::uint8_t* px = target.GetBits();  // B, G, R, A premultiplied
  EXPECT_EQ(px[2], px[3]);
  return px[3];
}

TEST(LightWidgetDrawing, OpacityInPixels) {
  struct Case {
    float opacity;
    std::uint8_t alpha;
  };
  for (const Case c : {Case{1.0f, 255}, Case{0.999f, 255}, Case{0.998f, 254}, Case{0.001f, 0}, Case{0.002f, 1}}) {
    EXPECT_EQ(DrawAtOpacity(c.opacity), c.alpha) << c.opacity;
  }
}

TEST(LightWidgetDrawing, DirectOnlyWhenFullyOpaqueAndUnbuffered) {
  for (const auto& [opacity, buffered, direct] :
       {std::tuple{0.999f, false, true}, std::tuple{0.998f, false, false}, std::tuple{1.0f, true, false}}) {
    CHostedTree tree(C2DSize(4, 4));
    tree.root->SetOpacity(opacity);
    tree.root->SetBuffered(buffered);
    Graphics::CDIBBitmap target(C2DSize(4, 4), 32);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
    tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
    EXPECT_EQ(tree.root->fill.lastSurface == surface.get(), direct) << opacity << buffered;
    EXPECT_TRUE(tree.root->IsTransparent() || opacity == 1.0f);
  }
}

TEST(LightWidgetDrawing, BufferedSubtreeIsRenderedAgainOnlyAfterAChangeInside) {
  CHostedTree tree(C2DSize(20, 20));
  auto* panel = Add(tree.root.get(), new CTestWidget("panel", C2DRectangle(2, 2, 10, 10)));
  auto* knob = Add(panel, new CTestWidget("knob", C2DRectangle(1, 1, 4, 4), nullptr, {0, 0, 255}));
  panel->SetBuffered(true);
  Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  auto* graphics = tree.root->GetRecursiveGraphics();
  graphics->Draw(*surface, nullptr);
  graphics->Draw(*surface, nullptr);
  EXPECT_EQ(knob->fill.draws, 1);
  knob->fill.Change(C2DRectangle(0, 0, 1, 1));
  graphics->Draw(*surface, nullptr);
  EXPECT_EQ(knob->fill.draws, 2);
  // The knob's pixels came through the panel's bitmap: blue at (3, 3), the panel's red at (2, 2).
  const std::uint8_t* px = target.GetBits();
  const int stride = 20 * 4;
  EXPECT_EQ(px[3 * stride + 3 * 4 + 0], 255);
  EXPECT_EQ(px[2 * stride + 2 * 4 + 2], 255);
}

// A transparent drawer that paints one spot of its area blue.
class CSpot : public Graphics::C2DGraphicsBase {
 public:
  explicit CSpot(C2DSize size) { SetSize(size); }
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override {
    surface.SetFillColor({0, 0, 255});
    surface.FillRectangle(spot);
  }
  bool HitTest(const C2DPoint&) override { return false; }
  bool IsTransparent() const override { return true; }
  C2DRectangle spot{1, 1, 3, 3};
};

// A translucent widget redrawn over a part of the target after its spot moved shows there what a whole paint of
// the moved spot shows: nothing of the old spot is left in its bitmap where that is laid over the target.
TEST(LightWidgetDrawing, TranslucentPartRedrawShowsNoStalePixels) {
  const C2DRectangle before(1, 1, 3, 3);  // (5, 5) in the target
  const C2DRectangle after(8, 8, 3, 3);
  // Paints the spot at each place in turn, the last one over area only (null: all).
  auto paint = [](const std::vector<C2DRectangle>& places, const C2DRectangle* area) {
    auto target = std::make_unique<Graphics::CDIBBitmap>(C2DSize(20, 20), 32);
    target->Clear();
    CHostedTree tree(C2DSize(20, 20));
    CSpot spot(C2DSize(12, 12));
    auto* glass = new GUI::LightWidgets::CGraphicsLightWidget(&spot, 0);
    tree.root->AddChild(glass, 1);
    glass->SetPosition(C2DPoint(4, 4));
    glass->SetOpacity(0.5f);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target->CreateSurface());
    for (std::size_t i = 0; i < places.size(); ++i) {
      spot.spot = places[i];
      const Graphics::CSimple2DRegion region(area != nullptr ? *area : C2DRectangle());
      tree.root->GetRecursiveGraphics()->Draw(*surface, i + 1 == places.size() && area != nullptr ? &region : nullptr);
    }
    tree.root->RemoveAllChildren();
    return target;
  };
  const auto reference = paint({after}, nullptr);
  for (const C2DRectangle part : {C2DRectangle(5, 5, 3, 3), C2DRectangle(3, 3, 6, 7), C2DRectangle(0, 0, 20, 20)}) {
    const auto redrawn = paint({before, after}, &part);
    int differing = 0;
    for (int y = part.y; y < part.y + part.height; ++y)
      for (int x = part.x; x < part.x + part.width; ++x)
        if (std::memcmp(redrawn->GetBits() + (y * 20 + x) * 4, reference->GetBits() + (y * 20 + x) * 4, 4) != 0)
          ++differing;
    EXPECT_EQ(differing, 0) << part.x << "," << part.y << " " << part.width << "x" << part.height;
  }
}

// Translucent widgets of one size draw by turns through the same few bitmaps: each shows what it shows alone,
// whatever another left behind (drawn where the one-pass blend is refused) or nests inside it.
TEST(LightWidgetDrawing, TranslucentWidgetsOfOneSizeShowOnlyTheirOwnPixels) {
  struct Case {
    const char* what;
    // Another widget of the size, with its own spot, drawn first onto a target the one-pass blend refuses.
    bool leftovers;
    // The widget inside another translucent one of its size, against the outer one buffered.
    bool nested;
  };
  const Case cases[] = {
      {"after another's leftovers", true, false},
      {"inside another", false, true},
      {"inside another, after leftovers", true, true},
  };
  const C2DRectangle shown(8, 8, 3, 3);
  // The widget's spot painted over the target; outerBuffered buffers the outer widget of a nested case.
  auto paint = [&](const Case& c, bool outerBuffered, bool first) {
    auto target = std::make_unique<Graphics::CDIBBitmap>(C2DSize(20, 20), 32);
    target->Clear();
    CHostedTree tree(C2DSize(20, 20));
    CSpot spot(C2DSize(12, 12));
    CSpot other(C2DSize(12, 12));
    CSpot frame(C2DSize(12, 12));
    other.spot = C2DRectangle(0, 0, 12, 12);
    frame.spot = C2DRectangle(0, 0, 1, 1);
    auto* rival = new GUI::LightWidgets::CGraphicsLightWidget(&other, 0);
    tree.root->AddChild(rival, 1);
    rival->SetOpacity(0.5f);
    GUI::ILightWidget* parent = tree.root.get();
    if (c.nested) {
      auto* outer = new GUI::LightWidgets::CGraphicsLightWidget(&frame, 0);
      tree.root->AddChild(outer, 1);
      outer->SetPosition(C2DPoint(4, 4));
      outer->SetOpacity(0.5f);
      outer->SetBuffered(outerBuffered);
      parent = outer;
    }
    auto* glass = new GUI::LightWidgets::CGraphicsLightWidget(&spot, 0);
    parent->AddChild(glass, 1);
    glass->SetPosition(c.nested ? C2DPoint() : C2DPoint(4, 4));
    glass->SetOpacity(0.5f);
    if (c.leftovers && first) {
      Graphics::CDIBBitmap grey(C2DSize(20, 20), 8);
      std::unique_ptr<Graphics::IAdaptedDrawSurface> refused(grey.CreateSurface());
      tree.root->GetRecursiveGraphics()->Draw(*refused, nullptr);
    }
    rival->Show(false);
    spot.spot = shown;
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target->CreateSurface());
    tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
    tree.root->RemoveAllChildren();
    return target;
  };
  for (const Case& c : cases) {
    const auto reference = paint(c, c.nested, false);
    const auto drawn = paint(c, false, true);
    EXPECT_EQ(std::memcmp(drawn->GetBits(), reference->GetBits(), 20 * 20 * 4), 0) << c.what;
    // The spot shows, blended.
    EXPECT_NE(drawn->GetBits()[(12 * 20 + 12) * 4], 0) << c.what;
  }
}

// A draw of a part reaches the children it touches wherever they went since the last draw: moved into it, out of
// it, added, removed, grown into it or shrunk out of it.
TEST(LightWidgetDrawing, APartReachesTheChildrenItTouchesAfterTheyChange) {
  CHostedTree tree(C2DSize(20, 20));
  auto* a = Add(tree.root.get(), new CTestWidget("a", C2DRectangle(1, 1, 4, 4)));
  auto* b = Add(tree.root.get(), new CTestWidget("b", C2DRectangle(12, 12, 4, 4)));
  Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  const Graphics::CSimple2DRegion part(C2DRectangle(0, 0, 6, 6));
  auto draw = [&] { tree.root->GetRecursiveGraphics()->Draw(*surface, &part); };
  draw();
  EXPECT_EQ(a->fill.draws, 1);
  EXPECT_EQ(b->fill.draws, 0);
  b->SetPosition(C2DPoint(3, 3));
  a->SetPosition(C2DPoint(7, 0));
  draw();
  EXPECT_EQ(a->fill.draws, 1);
  EXPECT_EQ(b->fill.draws, 1);
  auto* c = Add(tree.root.get(), new CTestWidget("c", C2DRectangle(0, 2, 2, 2)));
  std::unique_ptr<GUI::ILightWidget> removed(b);
  tree.root->RemoveChild(b);
  draw();
  EXPECT_EQ(b->fill.draws, 1);
  EXPECT_EQ(c->fill.draws, 1);
  auto* d = Add(tree.root.get(), new CTestWidget("d", C2DRectangle(-4, 0, 2, 2)));
  draw();
  EXPECT_EQ(d->fill.draws, 0);
  d->fill.SetSize(C2DSize(6, 2));
  draw();
  EXPECT_EQ(d->fill.draws, 1);
  EXPECT_EQ(d->fill.lastArea, C2DRectangle(4, 0, 2, 2));
  d->fill.SetSize(C2DSize(3, 2));
  draw();
  EXPECT_EQ(d->fill.draws, 1);
}

// A size set again while the widget handles its last size change (a redraw listener resizing it: the nested event
// skips the handler that runs) is the size the draw and the cover test go by, grown or shrunk.
TEST(LightWidgetDrawing, ASizeSetWhileTheLastOneIsHandledIsTheOneDrawnAndCovering) {
  struct ResizeOnce : Core::ICommand {
    CTestWidget* widget = nullptr;
    C2DSize size;
    void Execute() override {
      if (widget == nullptr) return;
      CTestWidget* w = widget;
      widget = nullptr;
      w->fill.SetSize(size);
    }
  };
  CHostedTree tree(C2DSize(20, 20));
  auto* below = Add(tree.root.get(), new CTestWidget("below", C2DRectangle(0, 0, 8, 8)));
  auto* a = Add(tree.root.get(), new CTestWidget("a", C2DRectangle(0, 0, 4, 4)));
  Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  ResizeOnce resize;
  a->GetRedrawEvent()->AddListener(&resize);
  resize.widget = a;
  resize.size = C2DSize(8, 8);
  a->fill.SetSize(C2DSize(6, 6));
  ASSERT_EQ(a->GetSize(), C2DSize(8, 8));
  tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  EXPECT_EQ(a->fill.lastArea, C2DRectangle(0, 0, 8, 8));
  resize.widget = a;
  resize.size = C2DSize(3, 3);
  a->fill.SetSize(C2DSize(10, 10));
  ASSERT_EQ(a->GetSize(), C2DSize(3, 3));
  tree.host.invalidated.clear();
  below->Invalidate();
  // a hides only its 3 x 3 of the widget below it now.
  EXPECT_FALSE(tree.host.invalidated.empty());
  a->GetRedrawEvent()->RemoveAllListener(&resize);
}

// A damaged part, one rectangle or several, reaches each child it touches in the child's coordinates and cut to it,
// nested children too; a part of one rectangle is handed down without a copy of it on the heap.
TEST(LightWidgetDrawing, APartReachesEachChildCutToItInItsCoordinates) {
  struct Case {
    const char* what;
    std::vector<C2DRectangle> part;
    // The areas drawn by a, b and a's knob; empty: not drawn.
    C2DRectangle a, b, knob;
  };
  const Case cases[] = {
      {"one rectangle over all three", {{5, 5, 20, 3}}, {3, 3, 7, 3}, {0, 3, 5, 3}, {0, 0, 4, 2}},
      {"one rectangle inside the knob", {{7, 7, 2, 2}}, {5, 5, 2, 2}, {}, {1, 1, 2, 2}},
      {"two apart, missing the knob", {{0, 0, 4, 4}, {24, 10, 2, 2}}, {0, 0, 2, 2}, {4, 8, 2, 2}, {}},
      {"two apart, one in the knob", {{7, 7, 1, 1}, {29, 2, 5, 5}}, {5, 5, 1, 1}, {9, 0, 1, 5}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHostedTree tree(C2DSize(40, 20));
    auto* a = Add(tree.root.get(), new CTestWidget("a", C2DRectangle(2, 2, 10, 10)));
    auto* b = Add(tree.root.get(), new CTestWidget("b", C2DRectangle(20, 2, 10, 10)));
    auto* knob = Add(a, new CTestWidget("knob", C2DRectangle(4, 4, 4, 4)));
    Graphics::CDIBBitmap target(C2DSize(40, 20), 32);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
    Graphics::CSimple2DRegion part(c.part.front());
    for (const C2DRectangle& r : c.part) part.UnionWithRect(r);
    tree.root->GetRecursiveGraphics()->Draw(*surface, &part);
    std::size_t allocations = 0;
    {
      AllocScope scope;
      tree.root->GetRecursiveGraphics()->Draw(*surface, &part);
      allocations = scope.Allocations();
    }
    if (c.part.size() == 1) {
      EXPECT_EQ(allocations, 0u);
    }
    const struct {
      const char* name;
      CTestWidget* widget;
      C2DRectangle area;
    } expected[] = {{"a", a, c.a}, {"b", b, c.b}, {"knob", knob, c.knob}};
    for (const auto& [name, widget, area] : expected) {
      SCOPED_TRACE(name);
      EXPECT_EQ(widget->fill.draws, area.IsEmpty() ? 0 : 2);
      if (!area.IsEmpty()) {
        EXPECT_EQ(widget->fill.lastArea, area);
      }
    }
  }
}

TEST(LightWidgetDrawing, HiddenParentHidesItsSubtree) {
  CHostedTree tree(C2DSize(20, 20));
  auto* panel = Add(tree.root.get(), new CTestWidget("panel", C2DRectangle(2, 2, 10, 10)));
  auto* knob = Add(panel, new CTestWidget("knob", C2DRectangle(1, 1, 4, 4)));
  panel->Show(false);
  Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
  tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
  EXPECT_EQ(knob->fill.draws, 0);
  EXPECT_EQ(tree.root->fill.draws, 1);
}

TEST(LightWidgets, GraphicsWidgetFollowsItsGraphicsUntilDestroyed) {
  CHostedTree tree;
  CFill fill(C2DSize(5, 5));
  auto* w = new GUI::LightWidgets::CGraphicsLightWidget(&fill, 0);
  tree.root->AddChild(w, 1);
  tree.host.invalidated.clear();
  fill.Change(C2DRectangle(0, 0, 1, 1));
  EXPECT_EQ(tree.host.invalidated.size(), 1u);
  tree.root->RemoveAllChildren();  // deletes the widget, not the graphics
  tree.host.invalidated.clear();
  fill.Change(C2DRectangle(0, 0, 1, 1));
  EXPECT_TRUE(tree.host.invalidated.empty());
  EXPECT_EQ(fill.GetAreaChangedEvent().GetListenerCount(), 0);

  GUI::LightWidgets::CBitmapLightWidget image;
  EXPECT_EQ(image.GetSize(), C2DSize());
}

}  // namespace
}  // namespace OrvelTest

namespace OrvelTest {
namespace {

TEST(LightWidgetDrawing, SizesNoBitmapCanHoldDrawNothingThroughTheCache) {
  for (const C2DSize size : {C2DSize(0, 0), C2DSize(40000, 10), C2DSize(10, 40000)}) {
    CHostedTree tree(C2DSize(20, 20));
    auto* w = new CTestWidget("w", C2DRectangle(C2DPoint(2, 2), size), nullptr, {0, 255, 0});
    tree.root->AddChild(w, 1);
    w->SetOpacity(0.5f);
    w->SetBuffered(true);
    Graphics::CDIBBitmap target(C2DSize(20, 20), 32);
    target.Clear();
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(target.CreateSurface());
    tree.root->GetRecursiveGraphics()->Draw(*surface, nullptr);
    Graphics::CSimple2DRegion region(C2DRectangle(0, 0, 20, 20));
    tree.root->GetRecursiveGraphics()->Draw(*surface, &region);
    surface.reset();
    // The root's opaque red everywhere: the green child left no trace.
    const std::uint8_t* px = target.GetBits();  // B, G, R, A
    int others = 0;
    for (int i = 0; i < 20 * 20; ++i)
      if (px[4 * i] != 0 || px[4 * i + 1] != 0 || px[4 * i + 2] != 255 || px[4 * i + 3] != 255) ++others;
    EXPECT_EQ(others, 0) << size.width << "x" << size.height;
  }
}

}  // namespace
}  // namespace OrvelTest
