/*
 * Ties a root light widget to a native host. A size or enabled change reported by the host is
 * applied to the root, and the root's own event then writes the root's value back to the host. The
 * constructor links the root before listening, and the destructor stops listening before it lets
 * the root go.
 */
#include "gui/light/CLightTreeHost.h"

namespace Orvel::GUI {

CLightTreeHost::CLightTreeHost(IWidget* host, ILightWidget* root, int owned)
    : mHost(host),
      mRoot(root, owned),
      mInputManager(host),
      mMouseRouter(root, &mInputManager),
      mKeyboardRouter(&mInputManager),
      mRootSizeCommand(this, &CLightTreeHost::OnRootSize),
      mRootEnabledCommand(this, &CLightTreeHost::OnRootEnabled) {
  root->SetHost(host, &mInputManager);
  root->GetEnableChangedEvent()->AddListener(&mRootEnabledCommand);
  root->GetGraphics()->GetSizeChangedEvent().AddListener(&mRootSizeCommand);
  // The events report later changes, so the present values are pushed once by hand.
  OnRootSize();
  OnRootEnabled();
}

CLightTreeHost::~CLightTreeHost() {
  ILightWidget* root = mRoot.Get();
  root->GetEnableChangedEvent()->RemoveAllListener(&mRootEnabledCommand);
  root->GetGraphics()->GetSizeChangedEvent().RemoveAllListener(&mRootSizeCommand);
  if (mRoot.IsOwned()) {
    mRoot.Set(nullptr, 0);  // deletes the tree while the input manager still exists
  } else {
    // An unowned root outlives this object, so it must drop its pointer to the input manager, a
    // member that is about to go.
    root->SetHost(nullptr, nullptr);
  }
}

ICursor* CLightTreeHost::GetCursor() const {
  ILightWidget* hovered = mInputManager.GetHovered();
  return hovered != nullptr ? hovered->GetCursor() : nullptr;
}

bool CLightTreeHost::HitTest(const Core::C2DPoint& point) {
  return mHost->AcceptsMouse() && HitTestLightTree(mRoot.Get(), point) != nullptr;
}

void CLightTreeHost::Clear() {
  // Focus and hover let go while the children still exist.
  mInputManager.SetFocus(nullptr);
  mInputManager.SetHovered(nullptr);
  mRoot.Get()->RemoveAllChildren();
}

void CLightTreeHost::OnHostSize(const Core::C2DSize& size) {
  mRoot.Get()->GetGraphics()->SetSize(size);
}

void CLightTreeHost::OnHostEnabled(bool enabled) {
  mRoot.Get()->Enable(enabled);
}

void CLightTreeHost::OnHostClose() {
  mInputManager.SetFocus(nullptr);
  mInputManager.SetHovered(nullptr);
}

void CLightTreeHost::OnRootSize() {
  mHost->SetSize(mRoot.Get()->GetGraphics()->GetSize());
}

void CLightTreeHost::OnRootEnabled() {
  mHost->Enable(mRoot.Get()->IsEnabled());
}

}  // namespace Orvel::GUI
