#pragma once
// Surfaces, curve pairs and nine-part images shared by the periphery widget tests, pictures and benchmarks.
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CParamInfo.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/bitmaps/IRGBPixelAccess.h"
#include "graphics/images/IImage.h"
#include "math/functions/IBinaryFunction.h"
#include "tests/widgets/GraphFixtures.h"

namespace OrvelTest {

// A surface function given as a lambda.
class LambdaSurface : public Orvel::Math::IBinaryFunction {
 public:
  explicit LambdaSurface(std::function<double(double, double)> f) : mF(std::move(f)) {}
  double GetValue(double x, double y) const override { return mF(x, y); }
  IBinaryFunction* Clone() const override { return new LambdaSurface(mF); }
  const char* GetClassId() const override { return "{test-lambda-surface}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }

 private:
  std::function<double(double, double)> mF;
};

// A surface over x, y and z axes whose value is f.
struct SurfaceOf {
  SurfaceOf(const Orvel::DataModel::Objects::CParamInfo& x, const Orvel::DataModel::Objects::CParamInfo& y,
            const Orvel::DataModel::Objects::CParamInfo& z, std::function<double(double, double)> f) {
    surface.GetInfo().SetXInfo(x);
    surface.GetInfo().SetYInfo(y);
    surface.GetInfo().SetZInfo(z);
    surface.SetValue(LambdaSurface(std::move(f)));
  }
  Orvel::DataModel::Objects::CCaptureSurface surface;
};

// A w x h image painted by colorAt(x, y) (0xAARRGGBB, premultiplied is not needed for opaque pixels); null for
// a size without pixels.
inline std::unique_ptr<Orvel::Graphics::ISharedImage> PaintedImage(
    int w, int h, const std::function<Orvel::Graphics::CRGBColor(int, int)>& colorAt) {
  Orvel::Graphics::CDIBBitmap bitmap({w, h}, 32);
  std::unique_ptr<Orvel::Graphics::IRGBPixelAccess> pixels(bitmap.CreatePixelAccess());
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels->SetPixel({x, y}, colorAt(x, y));
  }
  return std::unique_ptr<Orvel::Graphics::ISharedImage>(
      dynamic_cast<Orvel::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

}  // namespace OrvelTest
