/*
 * Owns the object tree and repaints when its root notifies; the listener is removed first because
 * the command is destroyed before the root.
 */
#include "gui/opengl/CGUI3DObjectViewer.h"

namespace Orvel::GUI::OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(C3DCompositeObject* root)
    : mRoot(root ? root : new C3DCompositeObject()), mRedrawCommand(this, &CGUI3DObjectViewer::OnRootChanged) {
  mRoot->GetChangedEvent().AddListener(&mRedrawCommand);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() {
  mRoot->GetChangedEvent().RemoveAllListener(&mRedrawCommand);
}

void CGUI3DObjectViewer::DrawScene() {
  if (mRoot->IsVisible()) mRoot->Draw();
}

}  // namespace Orvel::GUI::OpenGL
