#pragma once
// Axes, curves and surfaces shared by the graph viewer tests.
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CParamInfo.h"
#include "math/functions/IFunction.h"
#include "tests/raster/RecordingSurface.h"

namespace OrvelTest {

// A curve function given as a lambda, counting its evaluations and the calls that asked for several at once.
class LambdaCurve : public Orvel::Math::IFunction {
 public:
  explicit LambdaCurve(std::function<double(double)> f) : mF(std::move(f)) {}
  double GetValue(double x) const override {
    ++calls;
    return mF(x);
  }
  void GetValues(const double* x, double* y, std::size_t count) const override {
    ++batches;
    for (std::size_t i = 0; i < count; ++i) y[i] = GetValue(x[i]);
  }
  IFunction* Clone() const override { return new LambdaCurve(mF); }
  const char* GetClassId() const override { return "{test-lambda-curve}"; }
  bool Serialize(Orvel::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return true; }
  static inline long calls = 0;
  static inline long batches = 0;

 private:
  std::function<double(double)> mF;
};

inline Orvel::DataModel::Objects::CParamInfo RealAxis(double min, double max, double def, const char* unit = "") {
  return Orvel::DataModel::Objects::CParamInfo(Orvel::DataModel::Objects::kParamTypeReal, "axis", unit, "", nullptr,
                                               min, max, def);
}

inline Orvel::DataModel::Objects::CParamInfo IntAxis(double min, double max, double def) {
  return Orvel::DataModel::Objects::CParamInfo(Orvel::DataModel::Objects::kParamTypeInteger, "axis", "", "", nullptr,
                                               min, max, def);
}

// A curve over two axes whose value is f.
struct CurveOf {
  CurveOf(const Orvel::DataModel::Objects::CParamInfo& x, const Orvel::DataModel::Objects::CParamInfo& y,
          std::function<double(double)> f) {
    curve.GetInfo().SetXInfo(x);
    curve.GetInfo().SetYInfo(y);
    curve.SetValue(LambdaCurve(std::move(f)));
  }
  Orvel::DataModel::Objects::CCaptureCurve curve;
};

// The x (vertical lines) or y (horizontal lines) coordinates of recorded lines, in drawing order.
inline std::vector<int> LineCoordinates(const RecordingSurface& surface, bool vertical) {
  std::vector<int> found;
  for (const ShapeCall& call : surface.shapes) {
    if (call.kind != ShapeCall::kLine) continue;
    const bool isVertical = call.points[0].x == call.points[1].x;
    if (isVertical == vertical) found.push_back(static_cast<int>(vertical ? call.points[0].x : call.points[0].y));
  }
  return found;
}

}  // namespace OrvelTest
