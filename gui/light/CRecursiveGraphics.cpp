#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/CSimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/surface/LayerBlending.h"
#include "gui/light/CLightWidget.h"

namespace Orvel::GUI {

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget* owner)
    : mOwner(owner), mRelay(this, &CRecursiveGraphics::OnOwnerInvalidated) {
  owner->mInvalidateProvider.Subscribe(&mRelay);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics() {
  mOwner->mInvalidateProvider.Unsubscribe(&mRelay);
  DeleteBitmap();
}

void CLightWidget::CRecursiveGraphics::ClearPart(const Core::C2DRectangle& part) {
  const Core::C2DRectangle all(Core::C2DPoint(), mBitmap->GetSize());
  const Core::C2DRectangle inside = part.Intersect(all);
  std::uint8_t* bits = mBitmap->GetBits();
  if (inside == all || bits == nullptr || mBitmap->GetBitsPerPixel() != 32) {
    mBitmap->Clear();
    return;
  }
  if (inside.IsEmpty()) return;
  const std::size_t rowBytes = Graphics::GetBitmapContextRowBytes(mBitmap->GetPlatformBitmap());
  for (int y = inside.y; y < inside.GetBottom(); ++y)
    std::memset(bits + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(inside.x) * 4, 0,
                static_cast<std::size_t>(inside.width) * 4);
}

void CLightWidget::CRecursiveGraphics::DeleteBitmap() {
  delete mBitmap;
  mBitmap = nullptr;
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const {
  const Graphics::I2DGraphics* graphics = mOwner->Connected();
  return graphics == nullptr || graphics->IsTransparent();
}

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent() {
  Graphics::I2DGraphics* graphics = mOwner->Connected();
  return graphics != nullptr ? graphics->GetSizeChangedEvent() : mOwner->mSizeProvider;
}

void CLightWidget::CRecursiveGraphics::OnOwnerInvalidated(const Core::C2DRectangle& rect) {
  mDirty = true;
  mAreaChanged.Notify(rect);
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) {
  Graphics::I2DGraphics* graphics = mOwner->Connected();
  if (graphics == nullptr || !mOwner->IsVisible()) return;
  const Core::C2DSize size = graphics->GetSize();
  std::unique_ptr<Graphics::CSimple2DRegion> whole;
  if (region == nullptr || mBuffered)
    whole = std::make_unique<Graphics::CSimple2DRegion>(Core::C2DRectangle(Core::C2DPoint(), size));
  const Graphics::ISimple2DRegion& drawing = region != nullptr && !mBuffered ? *region : *whole;
  surface.SaveState();
  surface.ClipToRect(region != nullptr ? region->GetBounds() : whole->GetBounds());
  const int alpha = static_cast<int>(static_cast<double>(mOwner->mOpacity * 255.0f) + 0.5);
  if (!mBuffered && alpha >= 255) {
    DrawTree(surface, drawing);
  } else if (alpha > 0) {
    if (mBitmap != nullptr && mBitmap->GetSize() != size) DeleteBitmap();
    if (mBitmap == nullptr) {
      mBitmap = new Graphics::CDIBBitmap(size, 32);
      mDirty = true;
      // A new bitmap comes zeroed.
      mClear = mBitmap->GetBits() != nullptr;
    }
    const bool transparent = mOwner->IsTransparent();
    Core::C2DRectangle r(Core::C2DPoint(), size);
    if (region != nullptr) r = region->GetBoundsInRect(r);
    // Whether the whole bitmap was clear before this draw: past parts a fallback draw left in it may lie outside
    // this one.
    bool wasClear = false;
    if (mDirty || !mBuffered) {
      // Unbuffered, the bitmap is made again on every draw: only the part this draw shows, so that a few small
      // damaged parts cost no more than they show.
      const Core::C2DRectangle part = mBuffered ? Core::C2DRectangle(Core::C2DPoint(), size) : r;
      if (transparent && !mClear) ClearPart(part);
      wasClear = mClear;
      mClear = false;
      std::unique_ptr<Graphics::IAdaptedDrawSurface> inner(mBitmap->CreateSurface());
      if (inner != nullptr) {
        inner->ClipToRect(part);
        DrawTree(*inner, drawing);
        inner.reset();
        mDirty = false;
      }
    }
    const auto opacity = static_cast<std::uint8_t>(alpha);
    if (transparent && !mBuffered && Graphics::BlendLayerAndClear(surface, *mBitmap, r, opacity)) {
      // Laid over and cleared in one pass: an unbuffered bitmap that was clear before is clear again.
      mClear = wasClear;
    } else if (transparent) {
      surface.DrawBitmapWithAlpha(*mBitmap, r.GetOrigin(), r.GetOrigin(), r.GetSize(), opacity);
    } else {
      surface.DrawBitmap(*mBitmap, r.GetOrigin(), r.GetOrigin(), r.GetSize());
    }
  }
  surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawTree(Graphics::IDrawSurface& surface,
                                                const Graphics::ISimple2DRegion& region) {
  mOwner->GetGraphics()->Draw(surface, &region);
  // A damaged part touches few of a skin's many children: the others are passed over without a region of their own.
  // They are walked in the contiguous list kept with their positions (asked again each step, should a draw change
  // the children), so that those right of or below the part are passed over without reading the child itself.
  const Core::C2DRectangle bounds = region.GetBounds();
  for (std::size_t i = 0; i < mOwner->CoverOrder().size(); ++i) {
    const CoverEntry& entry = mOwner->CoverOrder()[i];
    ILightWidget* child = entry.widget;
    const Core::C2DPoint position = entry.light != nullptr ? entry.position : child->GetPosition();
    if (position.x >= bounds.GetRight() || position.y >= bounds.GetBottom()) continue;
    if (bounds.Intersect(Core::C2DRectangle(position, child->GetSize())).IsEmpty() || !child->IsVisible()) continue;
    std::unique_ptr<Graphics::ISimple2DRegion> clone(region.Clone());
    Core::C2DPoint back = position;
    back.Negate();
    clone->Offset(back);
    clone->IntersectWithRect(Core::C2DRectangle(Core::C2DPoint(), child->GetSize()));
    if (clone->IsEmpty()) continue;
    surface.Translate(Core::C2DVector(position.x, position.y));
    child->GetRecursiveGraphics()->Draw(surface, clone.get());
    surface.Translate(Core::C2DVector(back.x, back.y));
  }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point) {
  if (mOwner->HitTest(point)) return true;
  for (const auto& holder : mOwner->mChildren) {
    ILightWidget* child = holder->Get();
    Core::C2DPoint p = point;
    Core::C2DPoint back = child->GetPosition();
    back.Negate();
    p += back;
    if (child->GetRecursiveGraphics()->HitTest(p)) return true;
  }
  return false;
}

}  // namespace Orvel::GUI
