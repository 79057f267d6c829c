#pragma once
// The slider, meter and text-control tests' fixtures: generated track and thumb images whose colours tell the
// empty look from the filled one and one state from another, and a way to read back what a drawer painted.
#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/images/IImage.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/widgets/KnobSupport.h"
#include "widgets/TGUISkinParamLinearMeterGraphics.h"

namespace OrvelTest::SliderSupport {

using Orvel::Graphics::CRGBColor;

// Track colours: the empty look and the filled look of each state differ in red; states differ in green.
inline CRGBColor EmptyColor(int state) {
  return {40, static_cast<std::uint8_t>(60 + 40 * state), 200};
}
inline CRGBColor FilledColor(int state) {
  return {240, static_cast<std::uint8_t>(60 + 40 * state), 40};
}
inline CRGBColor ThumbColor(int state) {
  return {250, static_cast<std::uint8_t>(60 + 40 * state), 250};
}

// A w × h image painted by colorAt; pixels for which it answers false stay fully transparent.
inline std::unique_ptr<Orvel::Graphics::ISharedImage> Painted(
    int w, int h, const std::function<bool(int, int, CRGBColor&)>& colorAt) {
  Orvel::Graphics::CDIBBitmap bitmap({w, h}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      CRGBColor color;
      if (colorAt(x, y, color)) pixels->SetPixel({x, y}, color);
    }
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

inline std::unique_ptr<Orvel::Graphics::ISharedImage> Solid(int w, int h, CRGBColor color) {
  return Painted(w, h, [&](int, int, CRGBColor& c) {
    c = color;
    return true;
  });
}

// Track and thumb take their largest images, the drawer the full size, as the skin's builders size them.
inline void UpdateSize(Orvel::DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics) {
  graphics.GetTrack().UpdateSize();
  graphics.GetThumb().UpdateSize();
  graphics.SetSize(Orvel::DataModel::GUIWidgets::ComputeLinearMeterSize(graphics));
}

// Track images (empty and filled) and a solid thumb for every state of a linear drawer, then its size update.
struct CSliderImages {
  CSliderImages(Orvel::DataModel::GUIWidgets::CLinearMeterGraphicsBase& graphics, int states,
                Orvel::Core::C2DSize track, Orvel::Core::C2DSize thumb) {
    for (int state = 0; state < states; ++state) {
      empty[state] = Solid(track.width, track.height, EmptyColor(state));
      filled[state] = Solid(track.width, track.height, FilledColor(state));
      graphics.GetTrack().GetFirstCatalog().SetImage(state, empty[state].get(), nullptr);
      graphics.GetTrack().GetSecondCatalog().SetImage(state, filled[state].get(), nullptr);
      if (thumb.width > 0 && thumb.height > 0) {
        thumbs[state] = Solid(thumb.width, thumb.height, ThumbColor(state));
        graphics.GetThumb().GetCatalog().SetImage(state, thumbs[state].get(), nullptr);
      }
    }
    UpdateSize(graphics);
  }
  std::unique_ptr<Orvel::Graphics::ISharedImage> empty[4], filled[4], thumbs[4];
};

// The drawer painted alone on a bitmap of its size (on a black ground), pixels read back with At.
class CPainted {
 public:
  explicit CPainted(Orvel::Graphics::I2DGraphics& drawer) : mSize(drawer.GetSize()), mBitmap(mSize, 32) {
    {
      std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(mBitmap.CreateSurface());
      drawer.Draw(*surface, nullptr);
    }
    mPixels.reset(mBitmap.CreatePixelAccess());
  }
  CRGBColor At(int x, int y) const {
    const std::uint32_t pixel = mPixels->GetPixel({x, y});
    return {static_cast<std::uint8_t>(pixel & 0xFF), static_cast<std::uint8_t>((pixel >> 8) & 0xFF),
            static_cast<std::uint8_t>((pixel >> 16) & 0xFF)};
  }
  Orvel::Core::C2DSize Size() const { return mSize; }

 private:
  Orvel::Core::C2DSize mSize;
  Orvel::Graphics::CDIBBitmap mBitmap;
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> mPixels;
};

}  // namespace OrvelTest::SliderSupport
