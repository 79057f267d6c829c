/*
 * Keeps the state shared by the 3D objects and passes changes up the tree: a child's event runs
 * the parent's command, which notifies the parent's own event while the parent is visible.
 */
#include "gui/opengl/C3DObjectBase.h"

#include "gui/opengl/GLSeam.h"

namespace Orvel::GUI::OpenGL {

C3DObjectBase::C3DObjectBase() : mChangeCommand(this, &C3DObjectBase::NotifyChanged) {}

C3DObjectBase::~C3DObjectBase() {
  for (std::unique_ptr<I3DObject>& child : mChildren) child->GetChangedEvent().RemoveAllListener(&mChangeCommand);
  mChildren.clear();
}

void C3DObjectBase::SetVisible(bool visible) {
  if (visible == mVisible) return;
  mVisible = visible;
  // Notified directly, as NotifyChanged would swallow the change to hidden.
  mChangedEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity) {
  if (!(opacity < mOpacity || opacity > mOpacity)) return;
  mOpacity = opacity;
  NotifyChanged();
}

void C3DObjectBase::SetPosition(float x, float y, float z) {
  mX = x;
  mY = y;
  mZ = z;
  mChangedEvent.Notify();
}

void C3DObjectBase::AddObject(I3DObject* child) {
  // The child becomes owned here, so it must not have another owner.
  if (!child || child == this) return;
  child->GetChangedEvent().AddListener(&mChangeCommand);
  mChildren.emplace_back(child);
  mChangedEvent.Notify();
}

void C3DObjectBase::NotifyChanged() {
  if (mVisible) mChangedEvent.Notify();
}

// Does not test the object's own visibility; the caller does. The matrix pair keeps the offset
// from reaching siblings.
void C3DObjectBase::Draw() {
  IGL& gl = GetGL();
  gl.PushMatrix();
  gl.Translate(mX, mY, mZ);
  DrawContent();
  for (std::unique_ptr<I3DObject>& child : mChildren)
    if (child->IsVisible()) child->Draw();
  gl.PopMatrix();
}

}  // namespace Orvel::GUI::OpenGL
