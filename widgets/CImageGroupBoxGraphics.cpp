/*
 * Composes a resizable box from nine images and keeps their layout. SetSize turns the images' own
 * sizes into one position and one size per part; Draw and HitTest read only those two arrays, in
 * the box's coordinates, and hand each part the region or point shifted into its own. A changed
 * image is therefore repainted at once but laid out only by the next SetSize. The draw mode goes
 * to the edges and the centre alone, since the corners keep their image size.
 */
#include "widgets/CImageGroupBoxGraphics.h"

#include <algorithm>
#include <memory>

#include "graphics/region/CSimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"

namespace Orvel::DataModel::GUIWidgets {

namespace {

// The edges and the centre: the parts that fill what the corners leave.
constexpr int kGroupBoxMiddleParts[] = {1, 7, 3, 5, 4};

}  // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics() {
  // Gives the filling parts the default mode, so that they agree with mDrawMode before any
  // SetDrawMode call.
  for (int part : kGroupBoxMiddleParts) mParts[part].SetDrawMode(mDrawMode);
}

void CImageGroupBoxGraphics::RepaintAll() {
  const Core::C2DSize size = GetSize();
  GetAreaChangedEvent().Notify(Core::C2DRectangle(0, 0, size.width, size.height));
}

void CImageGroupBoxGraphics::SetImage(int index, const Graphics::ISharedImage* image,
                                      const Graphics::ISharedBitmap* mask) {
  if (!IsPart(index)) return;
  mParts[index].SetImage(image, mask);
  RepaintAll();
}

void CImageGroupBoxGraphics::SetAlphaImage(int index, const Graphics::ISharedImage* image,
                                           const Graphics::ISharedBitmap* mask, int alpha) {
  if (!IsPart(index)) return;
  mParts[index].SetAlphaImage(image, mask, alpha);
  RepaintAll();
}

void CImageGroupBoxGraphics::SetDrawMode(int mode) {
  const int previous = mDrawMode;
  mDrawMode = mode;
  for (int part : kGroupBoxMiddleParts) mParts[part].SetDrawMode(mode);
  // The parts receive even an unchanged mode; only the repaint is spared.
  if (mode != previous) RepaintAll();
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size) {
  C2DGraphicsBase::SetSize(size);
  const int W = GetSize().width;
  const int H = GetSize().height;
  std::array<Core::C2DSize, kPartCount> own{};
  for (int i = 0; i < kPartCount; ++i) {
    own[i] = mParts[i].GetImageSize();
    mParts[i].SetSize(own[i]);
  }
  auto w = [&](int i) { return own[i].width; };
  auto h = [&](int i) { return own[i].height; };
  // A box narrower than its two corners would leave a negative middle: with corners 10 wide and a
  // box 15 wide, 15 - 10 - 10 = -5 becomes 0 and the part is empty.
  auto fit = [](int width, int height) { return Core::C2DSize(std::max(0, width), std::max(0, height)); };
  // Right and bottom parts are anchored to the far edges by their own image size: in a box 100
  // wide, a right corner 12 wide starts at x 88. Positions are not clamped, so a box smaller than
  // the corner gives a negative one.
  mPositions = {Core::C2DPoint(0, 0),        Core::C2DPoint(w(0), 0),        Core::C2DPoint(W - w(2), 0),
                Core::C2DPoint(0, h(0)),     Core::C2DPoint(w(3), h(1)),     Core::C2DPoint(W - w(5), h(2)),
                Core::C2DPoint(0, H - h(6)), Core::C2DPoint(w(6), H - h(7)), Core::C2DPoint(W - w(8), H - h(8))};
  // Each edge gives way to the corners at its own ends and the centre to the edges around it, so
  // images of unequal thickness still join. In a 100 by 60 box with edges of 8 left, 12 right, 5
  // top and 7 bottom, the centre is 80 by 48 at (8, 5).
  mSizes = {own[0],
            fit(W - w(0) - w(2), h(1)),
            own[2],
            fit(w(3), H - h(0) - h(6)),
            fit(W - w(3) - w(5), H - h(1) - h(7)),
            fit(w(5), H - h(2) - h(8)),
            own[6],
            fit(W - w(6) - w(8), h(7)),
            own[8]};
  for (int i = 0; i < kPartCount; ++i) mParts[i].SetSize(mSizes[i]);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  const Core::C2DSize size = GetSize();
  std::unique_ptr<Graphics::ISimple2DRegion> working(
      region != nullptr ? region->Clone()
                        : new Graphics::CSimple2DRegion(Core::C2DRectangle(0, 0, size.width, size.height)));
  if (working == nullptr) return;
  // Index order matters when the box is too small and parts overlap: the later part is painted
  // over the earlier one.
  for (int i = 0; i < kPartCount; ++i) {
    const Core::C2DRectangle area(mPositions[i], mSizes[i]);
    // A part the region misses costs no copy of it.
    if (working->GetBoundsInRect(area).IsEmpty()) continue;
    std::unique_ptr<Graphics::ISimple2DRegion> part(working->Clone());
    if (part == nullptr) continue;
    // Clipping happens while region and area are both in box coordinates; only then is the region
    // moved to the part's origin. For a part at x 88, box column 90 becomes its column 2.
    part->IntersectWithRect(area);
    if (part->IsEmpty()) continue;
    part->Offset(Core::C2DPoint(-mPositions[i].x, -mPositions[i].y));
    surface.Translate(Core::C2DVector(mPositions[i].x, mPositions[i].y));
    mParts[i].Draw(surface, part.get());
    // The opposite shift puts the origin back, because the next part's offset counts from the box
    // again.
    surface.Translate(Core::C2DVector(-mPositions[i].x, -mPositions[i].y));
  }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) {
  // Corners larger than the box reach beyond it; only the box is drawn, so only the box is hit.
  if (!Core::C2DRectangle(Core::C2DPoint(), GetSize()).Contains(point)) return false;
  for (int i = 0; i < kPartCount; ++i) {
    const Core::C2DRectangle area(mPositions[i], mSizes[i]);
    if (!area.Contains(point)) continue;
    // A part may reject a point inside its own area, so the search goes on to the parts that
    // overlap it.
    if (mParts[i].HitTest(Core::C2DPoint(point.x - mPositions[i].x, point.y - mPositions[i].y))) return true;
  }
  return false;
}

bool CImageGroupBoxGraphics::IsEmptyPart(int index) const {
  // Judged by the image and not by mSizes, which can be zero for a part that has an image but no
  // room.
  const Core::C2DSize image = mParts[index].GetImageSize();
  return image.width == 0 || image.height == 0;
}

bool CImageGroupBoxGraphics::IsTransparent() const {
  // A part without an image counts below, by what it leaves uncovered, not as a see-through image.
  for (int i = 0; i < kPartCount; ++i) {
    if (!IsEmptyPart(i) && mParts[i].IsTransparent()) return true;
  }
  int empty = 0;
  for (int i = 0; i < kPartCount; ++i) empty += IsEmptyPart(i) ? 1 : 0;
  if (empty == kPartCount) return true;
  if (empty == 0) return false;
  // Some parts are missing here, so the box is covered only if the centre is the single one
  // present: eight missing and part 4 there gives false, part 0 alone missing gives true.
  return !(empty == kPartCount - 1 && !IsEmptyPart(4));
}

}  // namespace Orvel::DataModel::GUIWidgets
