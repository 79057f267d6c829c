#pragma once
// A widget over a foreign window (the host's) that the framework adopts but did not make: one adapter
// per window, its size and position from the window system's reports, deleted when the window is
// destroyed. The events the window's owner asked for are given back when the adapter lets go (Detach) and
// at unload, when the adapter list detaches and deletes whatever is left.
#include <memory>

#include "core/windowing/ViewHandle.h"
#include "gui/native/CWidgetBase.h"
#include "gui/widgets/IObjectAdapter.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI {

class CWidgetAdapter final : public CWidgetBase, public IObjectAdapter, public Core::CNativeView {
 public:
  // Null for null; the widget of a view node of ours, or the adapter whose view it is.
  static IWidget* GetWidgetForView(Core::ViewHandle view);
  // The adapter of a foreign window (found or made); null for kNone and for a window the server does not know.
  static IWidget* GetWidgetForWindow(WindowSystem::WindowId window);
  // The adapter whose view this is, or null.
  static CWidgetAdapter* FindAdapter(Core::ViewHandle view);
  // The adapter over the foreign window, or null.
  static CWidgetAdapter* FindAdapter(WindowSystem::WindowId window);

  ~CWidgetAdapter() override;

  // IObjectAdapter: stops following the window and gives our client's event mask back.
  void Detach() override;
  void SetBufferMode(int mode) override {}
  // The foreign window (kNone once it is let go).
  WindowSystem::WindowId GetWindowId() const;

  Core::C2DSize GetSize() const override { return mSize; }
  Core::C2DSize GetClientSize() const override { return mSize; }
  Core::C2DRectangle GetClientRect() const override { return Core::C2DRectangle(Core::C2DPoint(), mSize); }
  Core::C2DPoint GetPosition() override { return mPosition; }
  Core::C2DPoint GetPositionInParent() const override { return mPosition; }

 protected:
  void OnDealloc(INativeEvent& event) override;

 private:
  struct Impl;
  friend struct Impl;
  explicit CWidgetAdapter(WindowSystem::WindowId window);
  bool Attach(WindowSystem::WindowId window);
  void OnConfigured(const Core::C2DPoint& position, const Core::C2DSize& size);

  std::unique_ptr<Impl> mImpl;
  Core::C2DSize mSize;
  Core::C2DPoint mPosition;
};

}  // namespace Orvel::GUI
