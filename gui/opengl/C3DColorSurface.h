#pragma once
// A surface function as a coloured mesh in position space: x and y run over the unit square at the
// axes' steps (128 x 128 points for continuous axes), the height is the z position, and the colour
// runs from the low colour (z position 0) to the high one (1) in hue, saturation and value.
#include <vector>

#include "datamodel/controls/CSurfaceViewer.h"
#include "graphics/bitmaps/CHSVColorRange.h"
#include "graphics/bitmaps/CRGBColor.h"
#include "gui/opengl/C3DObjectBase.h"
#include "gui/opengl/E3DDrawStyle.h"

namespace Orvel::DataModel::GUIWidgets {

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase {
 public:
  // The surface must outlive the object.
  explicit C3DColorSurface(const Objects::IConstCaptureSurface& surface);
  ~C3DColorSurface() override;

  Controls::CSurfaceViewer& GetSurfaceViewer() { return mViewer; }
  E3DDrawStyle GetDrawStyle() const { return mStyle; }
  void SetDrawStyle(E3DDrawStyle style);
  const Graphics::CRGBColor& GetMinColor() const { return mLowColor; }
  const Graphics::CRGBColor& GetMaxColor() const { return mHighColor; }
  void SetMinColor(const Graphics::CRGBColor& color);
  void SetMaxColor(const Graphics::CRGBColor& color);

 protected:
  void DrawContent() override;

 private:
  Controls::CSurfaceViewer mViewer;
  Graphics::CRGBColor mLowColor{0, 0, 0};
  Graphics::CRGBColor mHighColor{255, 255, 255};
  E3DDrawStyle mStyle = k3DDrawSolid;
  Graphics::CHSVColorRange mRange;
  // One column of z positions and colours, kept between repaints.
  std::vector<double> mZRow;
  std::vector<Graphics::CRGBDouble> mColorRow;
};

}  // namespace Orvel::DataModel::GUIWidgets
