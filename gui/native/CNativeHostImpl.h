#pragma once
// The native host's own state, shared by CNativeHost.cpp and what the tests read of it.
#include <cstdint>
#include <memory>
#include <utility>

#include "core/geometry/C2DRectangle.h"
#include "core/windowing/ViewHandle.h"
#include "graphics/bitmaps/CBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/events/InputDispatch.h"
#include "gui/native/CNativeHost.h"
#include "gui/native/CWidget.h"
#include "platform/windowing/InputReader.h"
#include "platform/windowing/NativeWindow.h"

namespace Orvel::GUI {

struct CNativeHost::Impl final : public WindowSystem::INativeWindowPainter {
  // Cleared when this object goes: a dispatch holds a copy, and after a handler that destroyed the
  // window (and so this object) it touches nothing of ours.
  using CLife = std::shared_ptr<bool>;
  CLife life = std::make_shared<bool>(true);
  ~Impl() override;

  // The targets of one widget while a dispatch uses them: alive while the window and the widget's view
  // are.
  class CWidgetGuard final : public IDispatchGuard {
   public:
    CWidgetGuard(CLife life, CWidgetBase* widget)
        : mLife(std::move(life)), mWidget(widget), mHandle(widget->GetNativeHandle()) {}
    bool TargetsAlive() const override { return *mLife && Alive(mWidget, mHandle); }

   private:
    CLife mLife;
    CWidgetBase* mWidget;
    Core::ViewHandle mHandle;
  };
  std::unique_ptr<WindowSystem::INativeWindow> window;
  CViewNode* content = nullptr;
  CWidget* owner = nullptr;
  WindowSystem::WindowId parent{};
  CWidgetBase* tracked = nullptr;
  Core::ViewHandle trackedHandle = nullptr;  // the tracked widget's view, checked before the widget is used
  // The widget a button went down on keeps the pointer until every button is up again.
  CWidgetBase* pressed = nullptr;
  Core::ViewHandle pressedHandle = nullptr;
  std::unique_ptr<WindowSystem::IInputReader> reader;
  CInputState inputState;
  INativeHostListener* listener = nullptr;
  std::unique_ptr<INativeCursor> arrow;
  long paints = 0;
  // The window's back buffer as a bitmap and its drawing surface, kept while the pixels stay where they are: a
  // paint makes neither again.
  struct CPaintTarget {
    const std::uint8_t* pixels = nullptr;
    Core::C2DSize size;
    std::unique_ptr<Graphics::CBitmap> bitmap;
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface;  // goes before the bitmap it draws into
  };
  CPaintTarget paintTarget;

  void Paint(WindowSystem::INativeWindow& w, const Core::C2DRectangle& area) override;
  CWidgetBase* Tracked() const;
  void Track(const Core::C2DPoint& point, bool inside);
  // The widget's own cursor, or the arrow for a widget without one.
  void ShowCursorOf(CWidgetBase* widget);
  // The focused widget of the tree, else the content's widget.
  CWidget* KeyTarget() const;
  // True when a widget took the key. gone (when given) tells whether a handler destroyed the window.
  bool DispatchKey(const CInputMessage& message, bool* gone = nullptr);
  void OnKey(INativeEvent& event);
  void OnConfigure(WindowSystem::INativeWindow& w, const Core::C2DSize& size);
  static CWidgetBase* Alive(CWidgetBase* widget, Core::ViewHandle handle);
  // Button presses, releases and drags go through the native dispatcher to the pressed widget, or to
  // the one under the pointer when none is pressed.
  // at: the widget a press was found on before it took the focus, with the press in its coordinates then (the focus
  // may have scrolled it away from under the pointer); null to find it now.
  void DispatchPointer(INativeEvent& event, const Core::C2DPoint& point, CWidgetBase* at = nullptr,
                       const Core::C2DPoint& atLocal = {});
  void ReleaseButtons();
  void OnEvent(WindowSystem::INativeWindow& w, const WindowSystem::CWindowEvent& windowEvent) override;
};

}  // namespace Orvel::GUI
