#pragma once
// A pair of curves as one curve in space: sample i is (x curve at its i-th x position, y curve at
// its i-th x position, the mean of the two x positions), joined by segments, with a translucent
// ribbon hanging from it to the line through the two curves' default values.
#include <vector>

#include "datamodel/controls/CCurveViewer.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "gui/opengl/C3DObjectBase.h"
#include "gui/opengl/GLMath.h"

namespace Orvel::DataModel::GUIWidgets {

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase {
 public:
  // Sample counts above this are drawn with this many.
  static constexpr int kMaxPositionsCount = 65536;

  // The curves must outlive the object.
  C3DXYZCurves(const Objects::IConstCaptureCurve& x, const Objects::IConstCaptureCurve& y);
  ~C3DXYZCurves() override;

  Controls::CCurveViewer& GetXCurveViewer() { return mXViewer; }
  Controls::CCurveViewer& GetYCurveViewer() { return mYViewer; }
  int GetPositionsCount() const { return mPositionsCount; }
  void SetPositionsCount(int count);
  const Graphics::CRGBColor& GetColor() const { return mColor; }
  void SetColor(const Graphics::CRGBColor& color);

 protected:
  void DrawContent() override;

 private:
  Controls::CCurveViewer mXViewer;
  Controls::CCurveViewer mYViewer;
  Graphics::CRGBColor mColor{0, 0, 0};
  int mPositionsCount = 1024;
  std::vector<GUI::OpenGL::CVector3d> mSamples;
};

}  // namespace Orvel::DataModel::GUIWidgets
