#pragma once
// A widget over a foreign X window (the host's) that the framework adopts but did not make: one adapter
// per window, its size and position from the window's ConfigureNotify, deleted when the window is
// destroyed. Our client's event mask on the window is given back when the adapter lets go (Detach) and
// at unload, when the adapter list detaches and deletes whatever is left.
#include <memory>

#include "gui/native/CWidgetBase.h"
#include "gui/widgets/IObjectAdapter.h"

namespace Orvel::GUI {

class CWidgetAdapter final : public CWidgetBase, public IObjectAdapter {
 public:
  // Null for null; the widget of a view node of ours; for a foreign X window id, its adapter (found or
  // made). Null for a window id the server does not know.
  static IWidget* GetWidgetForView(void* view);
  // The adapter over the foreign window id, or null.
  static CWidgetAdapter* FindAdapter(void* view);
  static int GetAdapterCount();
  // What unloading does: every adapter still alive gives its window back and is deleted.
  static void DetachAll();

  ~CWidgetAdapter() override;

  // IObjectAdapter: stops following the window and gives our client's event mask back.
  void Detach() override;
  void SetBufferMode(int mode) override {}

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
  explicit CWidgetAdapter(void* view);
  bool Attach(void* view);
  void OnConfigured(const Core::C2DPoint& position, const Core::C2DSize& size);

  std::unique_ptr<Impl> mImpl;
  Core::C2DSize mSize;
  Core::C2DPoint mPosition;
};

}  // namespace Orvel::GUI
