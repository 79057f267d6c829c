#pragma once
// Everything a native widget needs to host a tree of light widgets, apart from being that widget:
// it makes the root a root, mirrors the root's size and enabled state onto the host and back,
// routes the host's mouse and keyboard input into the tree, and draws the tree. The light-widget
// adapter is a native widget holding one of these over itself.
#include "core/commands/TCommand.h"
#include "core/ownership/TOwnership.h"
#include "gui/light/LightInput.h"

namespace Orvel::GUI {

class CLightTreeHost {
 public:
  // owned: 1 when the root is deleted with this object. The host takes the root's size and
  // enabled state at once.
  CLightTreeHost(IWidget* host, ILightWidget* root, int owned);
  CLightTreeHost(const CLightTreeHost&) = delete;
  CLightTreeHost& operator=(const CLightTreeHost&) = delete;
  ~CLightTreeHost();

  ILightWidget* GetRoot() { return mRoot.Get(); }
  CLightInputManager& GetInputManager() { return mInputManager; }
  IMouseTarget* GetMouseTarget() { return &mMouseRouter; }
  CLightMouseRouter& GetMouseRouter() { return mMouseRouter; }
  IKeyboardTarget* GetKeyboardTarget() { return &mKeyboardRouter; }
  // What the host draws: the tree.
  Graphics::I2DGraphics* GetGraphics() { return mRoot.Get()->GetRecursiveGraphics(); }
  // The hovered widget's cursor; null when nothing is hovered.
  ICursor* GetCursor() const;
  // Whether the pointer at this host point is over a light widget that takes it.
  bool HitTest(const Core::C2DPoint& point);

  // Drops focus and hover and removes every child of the root (deleting owned ones).
  void Clear();
  // The host's own notifications.
  void OnHostSize(const Core::C2DSize& size);
  void OnHostEnabled(bool enabled);
  void OnHostClose();

 private:
  void OnRootSize();
  void OnRootEnabled();

  IWidget* mHost;
  Core::TOwnership<ILightWidget> mRoot;
  CLightInputManager mInputManager;
  CLightMouseRouter mMouseRouter;
  CLightKeyboardRouter mKeyboardRouter;
  Core::TCommand<CLightTreeHost> mRootSizeCommand;
  Core::TCommand<CLightTreeHost> mRootEnabledCommand;
};

}  // namespace Orvel::GUI
