// Drawers on a recording surface: what they paint from their catalogs, and when they notify.
#include <gtest/gtest.h>

#include <cmath>

#include "core/commands/TCommand.h"
#include "graphics/drawers/CMultiBitmapLinearDrawer.h"
#include "graphics/drawers/CPushableImageWidgetGraphics.h"
#include "graphics/drawers/ImageDrawers.h"
#include "graphics/drawers/PushableWidgetStateValue.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "graphics/region/CSimple2DRegion.h"
#include "tests/raster/DrawerNotifications.h"
#include "tests/raster/RecordingSurface.h"

namespace {

using Orvel::Core::C2DPoint;
using Orvel::Core::C2DRectangle;
using Orvel::Core::C2DSize;
using Orvel::Core::C2DVector;
using Orvel::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using Orvel::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using Orvel::Graphics::C2DGraphicsBase;
using Orvel::Graphics::CColorDrawer;
using Orvel::Graphics::CMultiFilmStripDrawer;
using Orvel::Graphics::CMultiImageDrawer;
using Orvel::Graphics::CSimple2DRegion;
using Orvel::Graphics::PlatformImage;
using OrvelTest::DrawCall;
using OrvelTest::MakeImage;
using OrvelTest::Notifications;
using OrvelTest::RecordingSurface;

TEST(Drawer, SetSizeStoresNoNegativeAndFiresOnAChange) {
  CColorDrawer drawer({1, 2, 3}, false);
  drawer.SetSize({0, 10});
  Notifications seen(drawer);
  // The requested -5 differs from the stored 0, so this counts as a change and fires once,
  // although the width ends up as 0 again. Repeating the stored size below stays silent.
  drawer.SetSize({-5, 10});
  EXPECT_EQ(drawer.GetSize(), C2DSize(0, 10));
  EXPECT_EQ(seen.sizes, 1);
  drawer.SetSize({0, 10});
  EXPECT_EQ(seen.sizes, 1);
}

TEST(Drawer, ColorFillsTheAreaOrTheRegionBoundsAndNotifiesOnlyOnChange) {
  CColorDrawer drawer({1, 2, 3}, true);
  drawer.SetSize({20, 10});
  RecordingSurface surface;
  drawer.Draw(surface, nullptr);
  // The region reaches past the 20 by 10 area on purpose: its bounds are filled as they are, not
  // cut to the area.
  const CSimple2DRegion region(C2DRectangle(15, 5, 30, 30));
  drawer.Draw(surface, &region);
  ASSERT_EQ(surface.calls.size(), 2u);
  EXPECT_EQ(surface.calls[0].destination, C2DRectangle(0, 0, 20, 10));
  EXPECT_EQ(surface.calls[1].destination, C2DRectangle(15, 5, 30, 30));
  EXPECT_TRUE(drawer.HitTest({-100, 1000}));
  // Attached only after the size is set and the drawing is done, so the counts start at zero for
  // the colour changes.
  Notifications seen(drawer);
  drawer.SetColor({1, 2, 3});
  EXPECT_EQ(seen.areas, 0);
  drawer.SetColor({1, 2, 4});
  EXPECT_EQ(seen.areas, 1);
  EXPECT_EQ(seen.lastArea, C2DRectangle(0, 0, 20, 10));
}

TEST(Drawer, FilmStripFrameOffsetsAndSize) {
  auto strip = MakeImage(40, 300);
  CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetImagesCount(1);
  drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
  drawer.SetFramesCount(6);
  drawer.SetFrame(2);
  // Six frames in 300 rows are 50 rows each, so frame 2 starts at row 100.
  EXPECT_EQ(drawer.GetFrameOffset(), C2DVector(0, 100));
  drawer.UpdateSize();
  EXPECT_EQ(drawer.GetSize(), C2DSize(40, 50));
  RecordingSurface surface;
  drawer.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].source, C2DRectangle(0, 100, 40, 50));
  EXPECT_EQ(surface.calls[0].destination, C2DRectangle(0, 0, 40, 50));
  EXPECT_TRUE(drawer.HitTest({0, 49}));

  auto wide = MakeImage(250, 30);
  drawer.GetCatalog().SetImage(0, wide.get(), nullptr);
  drawer.SetVertical(false);
  drawer.SetFramesCount(4);
  drawer.SetFrame(3);
  // The product is taken before the division: 3 * 250 / 4 = 187. Multiplying the truncated frame
  // width instead would give 3 * 62 = 186.
  EXPECT_EQ(drawer.GetFrameOffset(), C2DVector(187, 0));
}

// Without a mask a frame is hit over its whole rectangle and nowhere past it, though the strip goes on there.
TEST(Drawer, FilmStripHitsOnlyTheShownFrame) {
  auto tall = MakeImage(40, 300);
  auto wide = MakeImage(250, 30);
  // Points are relative to the drawer, not the strip. A tall frame is 300 / 6 = 50 rows and a wide
  // one 250 / 4 = 62 columns, so {0, 50} on frame 2 misses although the strip has pixels at row
  // 150. Frame 5 is the last one and ends with the strip.
  const struct {
    bool vertical;
    int frame;
    C2DPoint point;
    bool hit;
  } rows[] = {
      {true, 2, {0, 0}, true},    {true, 2, {39, 49}, true},  {true, 2, {0, -1}, false},  {true, 2, {0, 50}, false},
      {true, 2, {40, 0}, false},  {true, 5, {0, 49}, true},   {true, 0, {0, 50}, false},  {false, 1, {61, 29}, true},
      {false, 1, {62, 0}, false}, {false, 1, {-1, 0}, false}, {false, 1, {0, 30}, false},
  };
  for (const auto& row : rows) {
    // A new drawer for each row keeps frame and orientation from leaking between cases. Neither
    // SetSize nor UpdateSize is called, so the expected hits follow from the frame's own
    // rectangle.
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetImagesCount(1);
    drawer.GetCatalog().SetImage(0, (row.vertical ? tall : wide).get(), nullptr);
    drawer.SetVertical(row.vertical);
    drawer.SetFramesCount(row.vertical ? 6 : 4);
    drawer.SetFrame(row.frame);
    EXPECT_EQ(drawer.HitTest(row.point), row.hit) << (row.vertical ? "vertical" : "horizontal") << " frame "
                                                  << row.frame << " at " << row.point.x << "," << row.point.y;
  }
}

TEST(Drawer, FilmStripFramesCountBelowOneActsAsOne) {
  auto strip = MakeImage(40, 300);
  CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetImagesCount(1);
  drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
  for (int count : {0, -3}) {
    drawer.SetFramesCount(count);
    // With the count taken as one, a frame is the whole strip of 300 rows. Frame 1 is already past
    // it, yet the index is not clamped, so its offset is 300.
    drawer.SetFrame(1);
    EXPECT_EQ(drawer.GetFrameOffset(), C2DVector(0, 300)) << count;
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), C2DSize(40, 300)) << count;
  }
  // INT32_MAX * 300 does not fit in 32 bits; the offset is expected to stop at INT32_MAX instead
  // of wrapping round. That lies far below the strip's last row, so drawing paints nothing.
  drawer.SetFrame(INT32_MAX);
  EXPECT_EQ(drawer.GetFrameOffset(), C2DVector(0, INT32_MAX));
  RecordingSurface surface;
  drawer.Draw(surface, nullptr);
  EXPECT_TRUE(surface.calls.empty());
}

TEST(Drawer, IndexChangeToTheSameImageIsSilent) {
  auto image = MakeImage(4, 4);
  auto other = MakeImage(4, 4);
  CMultiFilmStripDrawer drawer;
  drawer.GetCatalog().SetImagesCount(3);
  drawer.GetCatalog().SetImage(0, image.get(), nullptr);
  // Entries 0 and 1 share one image and differ only in the alpha of 128, so moving between them
  // changes the index without an area notification. Entry 2 has the same size but is another
  // image, which does notify.
  drawer.GetCatalog().SetAlphaImage(1, image.get(), nullptr, 128);
  drawer.GetCatalog().SetImage(2, other.get(), nullptr);
  Notifications seen(drawer);
  drawer.SetImageIndex(1);
  EXPECT_EQ(drawer.GetImageIndex(), 1);
  EXPECT_EQ(seen.areas, 0);
  drawer.SetImageIndex(2);
  EXPECT_EQ(seen.areas, 1);
  drawer.SetImageIndex(2);
  drawer.SetFrame(0);
  EXPECT_EQ(seen.areas, 1);
}

// The linear drawer over two looks of its size: red empty, green full.
class LinearDrawer : public ::testing::Test {
 protected:
  void SetUp() override { Use(20, 100); }
  // Gives both catalogs one image of the same size and fits the drawer to it. A test that needs
  // other proportions calls this again before setting margins.
  void Use(int w, int h) {
    empty = MakeImage(w, h, {255, 0, 0});
    full = MakeImage(w, h, {0, 255, 0});
    for (auto* catalog : {&drawer.GetFirstCatalog(), &drawer.GetSecondCatalog()}) catalog->SetImagesCount(1);
    drawer.GetFirstCatalog().SetImage(0, empty.get(), nullptr);
    drawer.GetSecondCatalog().SetImage(0, full.get(), nullptr);
    drawer.UpdateSize();
  }
  struct Segment {
    char look;  // 'E' empty, 'U' full
    C2DRectangle rect;
  };
  // Draws once and turns the recorded calls into segments in drawing order, so the expected lists
  // also fix that order.
  std::vector<Segment> Segments() {
    RecordingSurface surface;
    drawer.Draw(surface, nullptr);
    std::vector<Segment> result;
    for (const DrawCall& call : surface.calls) {
      // Both looks are as large as the drawer, so each piece must be copied from the very place it
      // lands on.
      EXPECT_EQ(call.source, call.destination);
      // The images are told apart by their platform image pointer; whatever is not the empty one
      // counts as full.
      result.push_back({call.image == empty->GetPlatformImage() ? 'E' : 'U', call.destination});
    }
    return result;
  }
  void Expect(const std::vector<Segment>& expected) {
    const auto actual = Segments();
    // A failed assertion leaves only this helper, which keeps the loop from reading past the
    // shorter list; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(actual[i].look, expected[i].look) << i;
      EXPECT_EQ(actual[i].rect, expected[i].rect) << i;
    }
  }

  CMultiBitmapLinearDrawer drawer;
  std::unique_ptr<Orvel::Graphics::ISharedImage> empty;
  std::unique_ptr<Orvel::Graphics::ISharedImage> full;
};

TEST_F(LinearDrawer, VerticalSegments) {
  drawer.SetMarginBefore(10);
  drawer.SetMarginAfter(10);
  // Between the margins lie 100 - 10 - 10 = 80 rows, of which 80 * 0.25 = 20 are full. Vertically
  // they sit at the lower end, rows 70 to 89, and each margin takes the look of the part it
  // touches.
  drawer.SetPosition(0.25f);
  Expect({{'E', {0, 0, 20, 10}}, {'E', {0, 10, 20, 60}}, {'U', {0, 70, 20, 20}}, {'U', {0, 90, 20, 10}}});
  // At either end of the range one part has no length and is left out, so three pieces remain and
  // both margins share one look.
  drawer.SetPosition(1.0f);
  Expect({{'U', {0, 0, 20, 10}}, {'U', {0, 10, 20, 80}}, {'U', {0, 90, 20, 10}}});
  drawer.SetPosition(0.0f);
  Expect({{'E', {0, 0, 20, 10}}, {'E', {0, 10, 20, 80}}, {'E', {0, 90, 20, 10}}});
  // Reversing swaps the looks, so position 0 now shows full throughout.
  drawer.SetReverse(true);
  Expect({{'U', {0, 0, 20, 10}}, {'U', {0, 10, 20, 80}}, {'U', {0, 90, 20, 10}}});
}

TEST_F(LinearDrawer, HorizontalSegments) {
  Use(100, 20);
  drawer.SetHorizontal(true);
  drawer.SetMarginBefore(10);
  drawer.SetMarginAfter(10);
  // Horizontally the full part starts at the left: 80 * 0.25 = 20 columns after the margin, up to
  // column 30. Reversing keeps that boundary and swaps the looks on its two sides.
  drawer.SetPosition(0.25f);
  Expect({{'U', {0, 0, 10, 20}}, {'U', {10, 0, 20, 20}}, {'E', {30, 0, 60, 20}}, {'E', {90, 0, 10, 20}}});
  drawer.SetReverse(true);
  Expect({{'E', {0, 0, 10, 20}}, {'E', {10, 0, 20, 20}}, {'U', {30, 0, 60, 20}}, {'U', {90, 0, 10, 20}}});
}

TEST_F(LinearDrawer, FilledLengthRoundsHalfUp) {
  Use(20, 25);
  drawer.SetMarginBefore(10);
  drawer.SetMarginAfter(10);
  drawer.SetPosition(0.5f);
  // L = 5, F = truncate(2.5 + 0.5) = 3.
  Expect({{'E', {0, 0, 20, 10}}, {'E', {0, 10, 20, 2}}, {'U', {0, 12, 20, 3}}, {'U', {0, 15, 20, 10}}});
}

TEST_F(LinearDrawer, HitTestFromTheFilledRow) {
  // The empty look is hit nowhere, the full look everywhere.
  Orvel::Graphics::CDIBBitmap black({20, 100}, 32);
  // White marks the pixels that are hit; the other mask is left as created.
  Orvel::Graphics::CDIBBitmap white({20, 100}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(white.CreatePixelAccess());
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 20; ++x) pixels->SetPixel({x, y}, {255, 255, 255});
  }
  drawer.GetFirstCatalog().SetImage(0, empty.get(), &black);
  drawer.GetSecondCatalog().SetImage(0, full.get(), &white);
  drawer.SetMarginBefore(30);
  // The hit boundary is counted over the whole height, 100 - 100 * 0.25 = 75. The margin of 30
  // does not move it, whereas drawing splits only the length between the margins.
  drawer.SetPosition(0.25f);
  EXPECT_FALSE(drawer.HitTest({5, 74}));
  EXPECT_TRUE(drawer.HitTest({5, 75}));
}

TEST_F(LinearDrawer, NotifiesOnRealChangesOnly) {
  Notifications seen(drawer);
  drawer.SetPosition(0.0f);
  // A NaN is ignored: the position stays 0 and no notification goes out.
  drawer.SetPosition(std::nanf(""));
  drawer.SetMarginBefore(0);
  EXPECT_EQ(seen.areas, 0);
  EXPECT_EQ(drawer.GetPosition(), 0.0f);
  // Two real changes, position and then orientation, give one notification each.
  drawer.SetPosition(0.5f);
  drawer.SetHorizontal(true);
  EXPECT_EQ(seen.areas, 2);
}

// A pushable state a test sets freely, values outside the five states included.
class CDrawerTestState final : public Orvel::DataModel::GUIWidgets::PushableWidget::IConstStateValue {
 public:
  using EStateValue = Orvel::DataModel::GUIWidgets::PushableWidget::EStateValue;
  explicit CDrawerTestState(int value) : mValue(static_cast<EStateValue>(value)) {}
  Orvel::Core::IEventProvider& GetValueChangedEvent() const override { return mEvent; }
  EStateValue GetValue() const override { return mValue; }
  // The value is stored before the event fires, so a listener that reads it back during the
  // notification gets the new state. Setting the current value again is silent.
  void SetValue(int value) {
    if (value == mValue) return;
    mValue = static_cast<EStateValue>(value);
    mEvent.Notify();
  }

 private:
  EStateValue mValue;
  // Mutable because the const getter hands out a non-const provider.
  mutable Orvel::Core::CEventProvider mEvent;
};

TEST(Drawer, PushableImagesFollowTheState) {
  // Declared before the drawer that follows it, so it is destroyed after it.
  CDrawerTestState state(2);
  auto up = MakeImage(10, 8);
  auto down = MakeImage(12, 6);
  CPushableImageWidgetGraphics drawer(state);
  // Right after construction the catalog already has its five slots and the index matches the
  // state's current value, with no event needed.
  EXPECT_EQ(drawer.GetCatalog().GetImagesCount(), 5);
  EXPECT_EQ(drawer.GetImageIndex(), 2);
  drawer.GetCatalog().SetImage(2, up.get(), nullptr);
  drawer.GetCatalog().SetImage(3, down.get(), nullptr);
  drawer.UpdateSize();
  // The size covers the largest width and the largest height over the catalog: 12 from the pressed
  // image, 8 from the other, though neither image is 12 by 8.
  EXPECT_EQ(drawer.GetSize(), C2DSize(12, 8));
  Notifications seen(drawer);
  // The drawer is not touched here: the state's event alone must move the index and cause the area
  // notification.
  state.SetValue(3);
  EXPECT_EQ(drawer.GetImageIndex(), 3);
  EXPECT_EQ(seen.areas, 1);
  RecordingSurface surface;
  drawer.Draw(surface, nullptr);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].image, down->GetPlatformImage());
  // Index 7 lies outside the five slots, so there is no image to show: the drawer turns
  // transparent and is hit nowhere.
  state.SetValue(7);
  EXPECT_TRUE(drawer.IsTransparent());
  EXPECT_FALSE(drawer.HitTest({0, 0}));
}

}  // namespace
