#pragma once
// The 3D view the skin makes: the camera of COpenGLWidget over a tree of 3D objects, repainted once
// per change notified by its root.
#include <memory>

#include "core/commands/TCommand.h"
#include "gui/opengl/C3DObjectBase.h"
#include "gui/opengl/COpenGLWidget.h"

namespace Orvel::GUI::OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget {
 public:
  // Takes ownership of the root (null: an empty group).
  explicit CGUI3DObjectViewer(C3DCompositeObject* root);
  ~CGUI3DObjectViewer() override;

  C3DCompositeObject& GetRoot() { return *mRoot; }

 protected:
  void DrawScene() override;

 private:
  void OnRootChanged() { Invalidate(); }

  std::unique_ptr<C3DCompositeObject> mRoot;
  Core::TCommand<CGUI3DObjectViewer> mRedrawCommand;
};

}  // namespace Orvel::GUI::OpenGL
