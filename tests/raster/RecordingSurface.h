/*
 * Stands in for a real drawing surface so that a test can check what a drawer asked for without
 * any pixels. Image, bitmap, fill and rectangle calls are appended to one list; lines, points,
 * texts and translations go to another through Record, which stamps them with the current pen,
 * style and origin. The order of calls is therefore kept within a list but not between the two.
 * State setters change public fields that a test can also set or read directly. A helper at the
 * end builds images of one colour to pass to drawers.
 */
#pragma once
// A drawing surface that records the image, bitmap and fill calls drawers make, the lines, points,
// texts and translations with the pen in force, and images of one colour to draw.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/images/IImage.h"
#include "graphics/surface/IDrawSurface.h"

namespace OrvelTest {

// One entry of RecordingSurface::calls. It carries no pen, fill colour or origin, so a test that
// needs them must read the surface's fields.
struct DrawCall {
  enum Kind {
    kImage,
    kImageWithAlpha,
    kStretchImage,
    kBitmap,
    kBitmapWithAlpha,
    kFill,
    kRectangle,
    kStretchBitmap
  } kind;
  // Set for the image kinds; null for fills, rectangles and bitmaps, whose recording does not keep
  // which bitmap was passed.
  const Orvel::Graphics::PlatformImage* image = nullptr;
  // Left empty for kFill and kRectangle, which have no source.
  Orvel::Core::C2DRectangle source;
  Orvel::Core::C2DRectangle destination;
  // Calls without an alpha argument keep 255, so they read as opaque.
  int alpha = 255;
};

// A line, polyline, point, text or translation. Points are as the drawer gave them (integer ones
// converted to float); origin is the translation in force when the call was made, and for a
// translation the one it leads to.
struct ShapeCall {
  enum Kind { kLine, kPolyline, kPoint, kPoints, kText, kTextInRect, kTranslate } kind;
  // True when the float overload was called; the points alone cannot tell, as integer ones are
  // converted.
  bool real = false;
  std::vector<Orvel::Core::C2DFloatPoint> points;
  std::string text;
  // Filled for kTextInRect, which in turn records no points.
  Orvel::Core::C2DRectangle rect;
  Orvel::Graphics::CRGBColor pen;
  int penStyle = 0;
  Orvel::Core::C2DVector origin;
};

// The overrides would hide the base overloads of the same name that are not overridden here, so
// the using declarations bring DrawBitmap and Translate back into view.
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
  // What GetClipRect answers, wide enough by default that ordinary drawing lies inside it.
  // ClipToRect does not change it, so a test that wants a smaller clip assigns this field.
  C2DRectangle clip{-1000000, -1000000, 2000000, 2000000};
  Orvel::Graphics::CRGBColor pen;
  Orvel::Graphics::CRGBColor fill;

  std::vector<ShapeCall> shapes;
  int penStyle = 0;
  Orvel::Core::C2DVector origin;
  // What GetTextExtent answers: per UTF-8 byte and the height (0, 0 keeps the extent empty).
  int textWidthPerByte = 0;
  int textHeight = 0;
  int saves = 0;
  int restores = 0;

  Orvel::Graphics::PlatformContext* GetPlatformContext() const override { return nullptr; }
  void SetPenColor(const Orvel::Graphics::CRGBColor& color) override { pen = color; }
  void SetPenStyle(int style) override { penStyle = style; }
  void DrawLine(const C2DPoint& from, const C2DPoint& to) override {
    Record(ShapeCall::kLine, false, {ToFloat(from), ToFloat(to)});
  }
  void DrawPolyline(const C2DPoint* points, int count) override {
    Record(ShapeCall::kPolyline, false, ToFloat(points, count));
  }
  void DrawPoint(const C2DPoint& p) override { Record(ShapeCall::kPoint, false, {ToFloat(p)}); }
  void DrawPoints(const C2DPoint* points, int count) override {
    Record(ShapeCall::kPoints, false, ToFloat(points, count));
  }
  void DrawRectangle(const C2DRectangle& rect) override { calls.push_back({DrawCall::kRectangle, nullptr, {}, rect}); }
  void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override {
    Record(ShapeCall::kLine, true, {from, to});
  }
  void DrawPolyline(const C2DFloatPoint* points, int count) override {
    // A negative count is taken as 0, because the end pointer would otherwise lie before the
    // start.
    Record(ShapeCall::kPolyline, true, std::vector<C2DFloatPoint>(points, points + (count > 0 ? count : 0)));
  }
  void DrawPoint(const C2DFloatPoint& p) override { Record(ShapeCall::kPoint, true, {p}); }
  void DrawPoints(const C2DFloatPoint* points, int count) override {
    Record(ShapeCall::kPoints, true, std::vector<C2DFloatPoint>(points, points + (count > 0 ? count : 0)));
  }
  void SetFillColor(const Orvel::Graphics::CRGBColor& color) override { fill = color; }
  void FillRectangle(const C2DRectangle& rect) override { calls.push_back({DrawCall::kFill, nullptr, {}, rect}); }
  void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                 const C2DSize& size) override {
    // The source has the size of the destination here, as these calls do not scale; the Stretch
    // calls pass two separate rectangles.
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
  void StretchBitmap(const IBitmap&, const C2DRectangle& source, const C2DRectangle& destination) override {
    calls.push_back({DrawCall::kStretchBitmap, nullptr, source, destination});
  }
  void DrawLayer(const Orvel::Graphics::IDrawLayer&, const C2DPoint&) override {}
  void DrawLayerWithAlpha(const Orvel::Graphics::IDrawLayer&, const C2DPoint&, std::uint8_t) override {}
  void StretchLayer(const Orvel::Graphics::IDrawLayer&, const C2DRectangle&) override {}
  void DrawText(const char* text, const C2DPoint& p) override {
    // A null text is stored as an empty string, so the two look the same in the record.
    Record(ShapeCall::kText, false, {ToFloat(p)}).text = text != nullptr ? text : "";
  }
  void DrawTextInRect(const char* text, const C2DRectangle& rect, const Orvel::Graphics::CTextFormat&) override {
    // The reference points into shapes and is valid only until the next Record call, so the fields
    // are filled in at once.
    ShapeCall& call = Record(ShapeCall::kTextInRect, false, {});
    call.text = text != nullptr ? text : "";
    call.rect = rect;
  }
  void SetFont(const Orvel::Graphics::IFont&) override {}
  void SetTransparent(bool) override {}
  C2DSize GetTextExtent(const char* text) override {
    if (text == nullptr) return {};
    // Counts bytes, not characters: at 6 per byte a two-byte UTF-8 letter is 12 wide. A null text
    // gives an empty extent without the height.
    return {textWidthPerByte * static_cast<int>(std::string(text).size()), textHeight};
  }
  C2DSize GetFormattedTextExtent(const char* text, const Orvel::Graphics::CTextFormat&) override {
    return GetTextExtent(text);
  }
  void Translate(const Orvel::Core::C2DVector& delta) override {
    C2DPoint moved(origin.x, origin.y);
    moved += delta;  // saturates, as the real contexts do
    // The origin is updated before recording, so the entry holds the new one. From origin (3, 4),
    // a delta of (2, -1) records the point (2, -1) with origin (5, 3).
    origin = Orvel::Core::C2DVector(moved.x, moved.y);
    Record(ShapeCall::kTranslate, false, {C2DFloatPoint(static_cast<float>(delta.x), static_cast<float>(delta.y))});
  }
  Orvel::Core::C2DVector GetOrigin() const override { return origin; }
  C2DRectangle GetClipRect() const override { return clip; }
  void ClipToRect(const C2DRectangle&) override {}
  // The pen, fill and origin are saved, as a real context keeps them.
  void SaveState() override {
    ++saves;
    mSaved.push_back({pen, fill, penStyle, origin});
  }
  void RestoreState() override {
    ++restores;
    // A restore without a matching save is still counted but changes nothing, so a test can
    // compare saves with restores to find unbalanced drawers.
    if (mSaved.empty()) return;
    pen = mSaved.back().pen;
    fill = mSaved.back().fill;
    penStyle = mSaved.back().penStyle;
    origin = mSaved.back().origin;
    mSaved.pop_back();
  }
  IBitmap* GetBitmap() override { return nullptr; }
  const IBitmap* GetBitmap() const override { return nullptr; }

  // The recorded shapes of one kind.
  std::vector<ShapeCall> Shapes(ShapeCall::Kind kind) const {
    std::vector<ShapeCall> found;
    for (const ShapeCall& call : shapes) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

 private:
  // The clip is not part of the saved state, as nothing called on the surface changes it.
  struct SavedState {
    Orvel::Graphics::CRGBColor pen;
    Orvel::Graphics::CRGBColor fill;
    int penStyle;
    Orvel::Core::C2DVector origin;
  };
  static C2DFloatPoint ToFloat(const C2DPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
  static std::vector<C2DFloatPoint> ToFloat(const C2DPoint* points, int count) {
    std::vector<C2DFloatPoint> converted;
    for (int i = 0; i < count; ++i) converted.push_back(ToFloat(points[i]));
    return converted;
  }
  // Takes a snapshot of pen, style and origin, so later changes to them do not alter earlier
  // entries.
  ShapeCall& Record(ShapeCall::Kind kind, bool real, std::vector<C2DFloatPoint> points) {
    ShapeCall call{};
    call.kind = kind;
    call.real = real;
    call.points = std::move(points);
    call.pen = pen;
    call.penStyle = penStyle;
    call.origin = origin;
    shapes.push_back(std::move(call));
    return shapes.back();
  }

  std::vector<SavedState> mSaved;
};

// A w x h image of one opaque colour; null for a size without pixels.
inline std::unique_ptr<Orvel::Graphics::ISharedImage> MakeImage(int w, int h,
                                                                Orvel::Graphics::CRGBColor color = {255, 0, 0}) {
  Orvel::Graphics::CDIBBitmap bitmap({w, h}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  // A size without pixels gives no pixel access; returning here keeps the loops from using a null
  // pointer.
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels->SetPixel({x, y}, color);
  }
  // The caller owns the image, which outlives the local bitmap it was made from.
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

}  // namespace OrvelTest
