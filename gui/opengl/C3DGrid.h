#pragma once
// A reference grid in position space: three planes through the axes' default point, each ruled at
// the axes' step spacing (11 steps for a continuous axis) and reaching a quarter step past the ends.
#include "datamodel/controls/CParamViewerConfig.h"
#include "datamodel/objects/CCaptureParam.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "gui/opengl/C3DObjectBase.h"

namespace Orvel::DataModel::GUIWidgets {

class C3DGrid : public GUI::OpenGL::C3DObjectBase {
 public:
  // The parameters must outlive the grid.
  C3DGrid(const Objects::IConstCaptureParam& x, const Objects::IConstCaptureParam& y,
          const Objects::IConstCaptureParam& z);
  ~C3DGrid() override;

  Controls::CParamViewerConfig& GetXConfig() { return mX; }
  Controls::CParamViewerConfig& GetYConfig() { return mY; }
  Controls::CParamViewerConfig& GetZConfig() { return mZ; }

 protected:
  void DrawContent() override;

 private:
  Controls::CParamViewerConfig mX;
  Controls::CParamViewerConfig mY;
  Controls::CParamViewerConfig mZ;
  Graphics::CRGBColor mColor{225, 225, 225};
};

}  // namespace Orvel::DataModel::GUIWidgets
