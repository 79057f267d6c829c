#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/region/CRectRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "graphics/surface/LayerBlending.h"
#include "gui/light/CLightWidget.h"

namespace Orvel::GUI {

namespace {

// The bitmaps unbuffered translucent widgets draw into, lent for one draw at a time: their pixels matter only
// within a draw, so the widgets share a few of them, which stay in the cache from one widget to the next instead
// of each widget's own going cold between frames. Freed with the last widget; nothing here needs destroying at
// exit, so that a widget outliving the statics finds the pool whole.
namespace LayerPool {

struct Layer {
  std::unique_ptr<Graphics::CDIBBitmap> bitmap;
  // Every pixel is clear (transparent black).
  bool clear = false;
};

std::mutex gMutex;
std::vector<Layer>* gIdle = nullptr;
std::size_t gUsers = 0;

void AddUser() {
  const std::lock_guard<std::mutex> lock(gMutex);
  ++gUsers;
}

void RemoveUser() {
  std::unique_ptr<std::vector<Layer>> freed;
  const std::lock_guard<std::mutex> lock(gMutex);
  if (--gUsers > 0) return;
  freed.reset(gIdle);
  gIdle = nullptr;
}

// An idle layer of the size, or a new one (zeroed, hence clear when it has pixels).
Layer Take(const Core::C2DSize& size) {
  {
    const std::lock_guard<std::mutex> lock(gMutex);
    for (std::size_t i = gIdle != nullptr ? gIdle->size() : 0; i-- > 0;) {
      if ((*gIdle)[i].bitmap->GetSize() != size) continue;
      Layer layer = std::move((*gIdle)[i]);
      gIdle->erase(gIdle->begin() + static_cast<std::ptrdiff_t>(i));
      return layer;
    }
  }
  Layer layer;
  layer.bitmap = std::make_unique<Graphics::CDIBBitmap>(size, 32);
  layer.clear = layer.bitmap->GetBits() != nullptr;
  return layer;
}

// Beyond a few idle layers (widgets of many sizes) the least recently used goes.
void Give(Layer layer) {
  constexpr std::size_t kMaxIdle = 4;
  Layer evicted;
  const std::lock_guard<std::mutex> lock(gMutex);
  if (gUsers == 0) return;
  if (gIdle == nullptr) gIdle = new std::vector<Layer>();
  gIdle->push_back(std::move(layer));
  if (gIdle->size() > kMaxIdle) {
    evicted = std::move(gIdle->front());
    gIdle->erase(gIdle->begin());
  }
}

}  // namespace LayerPool

// Zeroes the bitmap's pixels in part (the whole bitmap outside the 32-bit layout).
void ClearPart(Graphics::IBitmap& bitmap, const Core::C2DRectangle& part) {
  const Core::C2DRectangle all(Core::C2DPoint(), bitmap.GetSize());
  const Core::C2DRectangle inside = part.Intersect(all);
  std::uint8_t* bits = bitmap.GetBits();
  if (inside == all || bits == nullptr || bitmap.GetBitsPerPixel() != 32) {
    bitmap.Clear();
    return;
  }
  if (inside.IsEmpty()) return;
  const std::size_t rowBytes = Graphics::GetBitmapContextRowBytes(bitmap.GetPlatformBitmap());
  for (int y = inside.y; y < inside.GetBottom(); ++y)
    std::memset(bits + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(inside.x) * 4, 0,
                static_cast<std::size_t>(inside.width) * 4);
}

}  // namespace

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget* owner)
    : mOwner(owner), mRelay(this, &CRecursiveGraphics::OnOwnerInvalidated) {
  owner->mInvalidateProvider.Subscribe(&mRelay);
  LayerPool::AddUser();
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics() {
  mOwner->mInvalidateProvider.Unsubscribe(&mRelay);
  DeleteBitmap();
  LayerPool::RemoveUser();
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
  const Graphics::CRectRegion whole(Core::C2DRectangle(Core::C2DPoint(), size));
  const Graphics::ISimple2DRegion& drawing = region != nullptr && !mBuffered ? *region : whole;
  surface.SaveState();
  surface.ClipToRect(region != nullptr ? region->GetBounds() : whole.GetBounds());
  const int alpha = static_cast<int>(static_cast<double>(mOwner->mOpacity * 255.0f) + 0.5);
  if (!mBuffered && alpha >= 255) {
    DrawTree(surface, drawing);
  } else if (alpha > 0 && mBuffered) {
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
    if (mDirty) {
      if (transparent && !mClear) mBitmap->Clear();
      mClear = false;
      std::unique_ptr<Graphics::IAdaptedDrawSurface> inner(mBitmap->CreateSurface());
      if (inner != nullptr) {
        inner->ClipToRect(Core::C2DRectangle(Core::C2DPoint(), size));
        DrawTree(*inner, drawing);
        inner.reset();
        mDirty = false;
      }
    }
    const auto opacity = static_cast<std::uint8_t>(alpha);
    if (transparent) {
      surface.DrawBitmapWithAlpha(*mBitmap, r.GetOrigin(), r.GetOrigin(), r.GetSize(), opacity);
    } else {
      surface.DrawBitmap(*mBitmap, r.GetOrigin(), r.GetOrigin(), r.GetSize());
    }
  } else if (alpha > 0 && mOwner->IsTransparent() && mOwner->CoverOrder().empty() &&
             surface.GetClipRect() == (region != nullptr
                                           ? region->GetBoundsInRect(Core::C2DRectangle(Core::C2DPoint(), size))
                                           : Core::C2DRectangle(Core::C2DPoint(), size)) &&
             graphics->DrawFaded(surface, &drawing, static_cast<std::uint8_t>(alpha))) {
    // A drawer alone whose pixels each take one write lays them straight over the surface, as the layer would.
    mDirty = false;
  } else if (alpha > 0) {
    // Unbuffered, the layer is drawn again on every draw: only the part this draw shows, so that a few small
    // damaged parts cost no more than they show.
    LayerPool::Layer layer = LayerPool::Take(size);
    Graphics::IBitmap& bitmap = *layer.bitmap;
    const bool transparent = mOwner->IsTransparent();
    Core::C2DRectangle r(Core::C2DPoint(), size);
    if (region != nullptr) r = region->GetBoundsInRect(r);
    if (transparent && !layer.clear) ClearPart(bitmap, r);
    // Whether the whole layer was clear before this draw: past parts a fallback draw left in it may lie outside
    // this one.
    const bool wasClear = layer.clear;
    layer.clear = false;
    std::unique_ptr<Graphics::IAdaptedDrawSurface> inner(bitmap.CreateSurface());
    if (inner != nullptr) {
      inner->ClipToRect(r);
      DrawTree(*inner, drawing);
      inner.reset();
      mDirty = false;
    }
    const auto opacity = static_cast<std::uint8_t>(alpha);
    if (transparent && Graphics::BlendLayerAndClear(surface, bitmap, r, opacity)) {
      // Laid over and cleared in one pass: a layer that was clear before is clear again.
      layer.clear = wasClear;
    } else if (transparent) {
      surface.DrawBitmapWithAlpha(bitmap, r.GetOrigin(), r.GetOrigin(), r.GetSize(), opacity);
    } else {
      surface.DrawBitmap(bitmap, r.GetOrigin(), r.GetOrigin(), r.GetSize());
    }
    LayerPool::Give(std::move(layer));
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
    const Core::C2DSize size = entry.light != nullptr ? entry.size : child->GetSize();
    if (bounds.Intersect(Core::C2DRectangle(position, size)).IsEmpty() || !child->IsVisible()) continue;
    Graphics::CRegionCopy clone(region);
    Core::C2DPoint back = position;
    back.Negate();
    clone->Offset(back);
    clone->IntersectWithRect(Core::C2DRectangle(Core::C2DPoint(), size));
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
