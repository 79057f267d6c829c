#pragma once
// A drawing surface that records the image, bitmap and fill calls drawers make, and images of one
// colour to draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/images/IImage.h"
#include "graphics/surface/IDrawSurface.h"

namespace OrvelTest {

struct DrawCall {
  enum Kind { kImage, kImageWithAlpha, kStretchImage, kBitmap, kBitmapWithAlpha, kFill, kRectangle } kind;
  const Orvel::Graphics::PlatformImage* image = nullptr;
  Orvel::Core::C2DRectangle source;
  Orvel::Core::C2DRectangle destination;
  int alpha = 255;
};

class RecordingSurface : public Orvel::Graphics::IDrawSurface {
 public:
  using IDrawSurface::DrawBitmap;
  using IDrawSurface::Translate;
  using C2DPoint = Orvel::Core::C2DPoint;
  using C2DFloatPoint = Orvel::Core::C2DFloatPoint;
  using C2DRectangle = Orvel::Core::C2DRectangle;
  using C2DSize = Orvel::Core::C2DSize;
  using IImage = Orvel::Graphics::IImage;
  using IBitmap = Orvel::Graphics::IBitmap;

  std::vector<DrawCall> calls;
  C2DRectangle clip{-1000000, -1000000, 2000000, 2000000};
  Orvel::Graphics::CRGBColor pen;
  Orvel::Graphics::CRGBColor fill;

  Orvel::Graphics::PlatformContext* GetPlatformContext() const override { return nullptr; }
  void SetPenColor(const Orvel::Graphics::CRGBColor& color) override { pen = color; }
  void SetPenStyle(int) override {}
  void DrawLine(const C2DPoint&, const C2DPoint&) override {}
  void DrawPolyline(const C2DPoint*, int) override {}
  void DrawPoint(const C2DPoint&) override {}
  void DrawPoints(const C2DPoint*, int) override {}
  void DrawRectangle(const C2DRectangle& rect) override { calls.push_back({DrawCall::kRectangle, nullptr, {}, rect}); }
  void DrawLine(const C2DFloatPoint&, const C2DFloatPoint&) override {}
  void DrawPolyline(const C2DFloatPoint*, int) override {}
  void DrawPoint(const C2DFloatPoint&) override {}
  void DrawPoints(const C2DFloatPoint*, int) override {}
  void SetFillColor(const Orvel::Graphics::CRGBColor& color) override { fill = color; }
  void FillRectangle(const C2DRectangle& rect) override { calls.push_back({DrawCall::kFill, nullptr, {}, rect}); }
  void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                 const C2DSize& size) override {
    calls.push_back({DrawCall::kImage, image.GetPlatformImage(), {source, size}, {destination, size}});
  }
  void DrawImageWithAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                          std::uint8_t alpha) override {
    calls.push_back({DrawCall::kImageWithAlpha, image.GetPlatformImage(), {source, size}, {destination, size}, alpha});
  }
  void StretchImage(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) override {
    calls.push_back({DrawCall::kStretchImage, image.GetPlatformImage(), source, destination});
  }
  void DrawBitmap(const IBitmap&, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size) override {
    calls.push_back({DrawCall::kBitmap, nullptr, {source, size}, {destination, size}});
  }
  void DrawBitmapWithAlpha(const IBitmap&, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                           std::uint8_t alpha) override {
    calls.push_back({DrawCall::kBitmapWithAlpha, nullptr, {source, size}, {destination, size}, alpha});
  }
  void StretchBitmap(const IBitmap&, const C2DRectangle&, const C2DRectangle&) override {}
  void DrawLayer(const Orvel::Graphics::IDrawLayer&, const C2DPoint&) override {}
  void DrawLayerWithAlpha(const Orvel::Graphics::IDrawLayer&, const C2DPoint&, std::uint8_t) override {}
  void StretchLayer(const Orvel::Graphics::IDrawLayer&, const C2DRectangle&) override {}
  void DrawText(const char*, const C2DPoint&) override {}
  void DrawTextInRect(const char*, const C2DRectangle&, const Orvel::Graphics::CTextFormat&) override {}
  void SetFont(const Orvel::Graphics::IFont&) override {}
  void SetTransparent(bool) override {}
  C2DSize GetTextExtent(const char*) override { return {}; }
  C2DSize GetFormattedTextExtent(const char*, const Orvel::Graphics::CTextFormat&) override { return {}; }
  void Translate(const Orvel::Core::C2DVector&) override {}
  Orvel::Core::C2DVector GetOrigin() const override { return {}; }
  C2DRectangle GetClipRect() const override { return clip; }
  void ClipToRect(const C2DRectangle&) override {}
  void SaveState() override {}
  void RestoreState() override {}
  IBitmap* GetBitmap() override { return nullptr; }
  const IBitmap* GetBitmap() const override { return nullptr; }
};

// A w x h image of one opaque colour; null for a size without pixels.
inline std::unique_ptr<Orvel::Graphics::ISharedImage> MakeImage(int w, int h,
                                                                Orvel::Graphics::CRGBColor color = {255, 0, 0}) {
  Orvel::Graphics::CDIBBitmap bitmap({w, h}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels->SetPixel({x, y}, color);
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

}  // namespace OrvelTest
