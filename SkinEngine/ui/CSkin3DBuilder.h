#pragma once
// The 3D view and the objects drawn in it, and the native attachment the view shares with the edit boxes.
#include "SkinEngine/ui/CSkinElementBuilder.h"

namespace Orvel::AppEngine {

class CSkin3DBuilder final : public CSkinElementBuilder {
 public:
  using CSkinElementBuilder::CSkinElementBuilder;

  bool CreateView3D(const Attributes& attributes);
  bool CreateGrid3D(const Attributes& attributes);
  bool CreateXYCurves3D(const Attributes& attributes);
  bool CreateColorSurface3D(const Attributes& attributes);
  // Opacity (unclamped), visibility, position, then the object's publications.
  bool Apply3DObjectAttributes(GUI::OpenGL::I3DObject& object, const Attributes& attributes);
  // Queues the native widget's open under the current parent, hands it to the skin UI data and makes it the
  // container of the element's children.
  bool AttachNativeWidget(GUI::ICreatableWidget* widget, const Attributes& attributes, Core::C2DSize size,
                          bool autoWidth, bool autoHeight, bool applySize);
};

}  // namespace Orvel::AppEngine
