#pragma once
// The bitmap surface of the 8, 16, 24 and 32-bit layouts: lines and points are written straight
// into the pixels (Format is a tag of PixelFormats.h); everything else goes through cairo.
// Origin and clip are read once per call. Non-finite float points are skipped.
#include <cstddef>
#include <cstdint>

#include "graphics/raster/CBitmapSurface.h"
#include "graphics/raster/CLineRecording.h"

namespace Orvel::Graphics {

template <class Format>
class TDIBSurface : public CBitmapSurface {
 public:
  // Takes over the caller's reference to a bitmap context of the Format's layout.
  explicit TDIBSurface(PlatformContext* context);

  using CBitmapSurface::DrawBitmap;
  using CBitmapSurface::Translate;

  void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
  void DrawPolyline(const Core::C2DPoint* points, int count) override;
  void DrawPoint(const Core::C2DPoint& p) override;
  void DrawPoints(const Core::C2DPoint* points, int count) override;
  // Four aliased lines along the border.
  void DrawRectangle(const Core::C2DRectangle& rect) override;
  void DrawLine(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
  void DrawPolyline(const Core::C2DFloatPoint* points, int count) override;
  void DrawPoint(const Core::C2DFloatPoint& p) override;
  void DrawPoints(const Core::C2DFloatPoint* points, int count) override;
  // In one pass over the pixels; a vertical line is written a column at a time.
  void DrawLines(const Core::C2DPoint* ends, int count) override;
  void DrawLines(const Core::C2DFloatPoint* ends, int count) override;
  bool BeginRecording(CLineRecording& recording) override;
  void EndRecording() override;
  bool DrawRecording(const CLineRecording& recording) override;
  // Bars only, in 32 bits: lines down whole pixel columns, each right of the last.
  bool DrawFadedLines(const Core::C2DFloatPoint* ends, int count, std::uint8_t alpha) override;
  // How many lines were written a column at a time.
  std::size_t GetColumnLineCount() const { return mColumnLines; }
  // The rasterised operations do nothing afterwards.
  PlatformContext* DetachPlatformContext() override;

 private:
  std::uint8_t* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  std::size_t mStride = 0;
  std::size_t mColumnLines = 0;
  CLineRecording* mRecording = nullptr;
};

}  // namespace Orvel::Graphics
