#pragma once
// A native widget whose view the framework makes itself: a node of ours in the tree of a top-level X
// window, or the content of a new window of ours under a foreign one (the host's). It carries the default
// targets, answers hit tests and draws its graphics object clipped to its damage, directly or through
// an offscreen bitmap (buffer mode 2).
#include <memory>

#include "graphics/bitmaps/COffscreenBudget.h"
#include "graphics/bitmaps/IBitmap.h"
#include "gui/native/CWidgetBase.h"
#include "gui/native/ICreatableWidget.h"
#include "gui/native/IWidgetGraphics.h"
#include "gui/widgets/CNativeTargets.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::Graphics {
class IDrawSurface;
}

namespace Orvel::GUI {

class CNativeHost;
class CViewNode;

// One draw of one widget: the surface is translated to the widget's top-left corner and clipped to
// dirty (the widget's coordinates); beneath holds what the window shows under the widget so far.
struct CWidgetDrawContext {
  Graphics::IDrawSurface& surface;
  Core::C2DRectangle dirty;
  const Graphics::IBitmap* beneath = nullptr;
  Core::C2DPoint windowOrigin;  // the widget's top-left corner in beneath
  // The surface draws into a window's back buffer (PaintViewTree's intoBackBuffer).
  bool intoBackBuffer = false;
};

class CWidget : public CWidgetBase, public virtual ICreatableWidget {
 public:
  CWidget();
  ~CWidget() override;

  // Makes the view under parent: a view node of ours, or the view of an adopted foreign window (the view then
  // is the content of a new window of ours inside that one). Destroys an earlier view first. False when there
  // is no view afterwards (bad parent, refused OnOpen).
  bool CreateNativeView(Core::ViewHandle parent, const CRuntimeClass* superclass, const char* baseName);
  // The view is the content of a new window of ours inside the foreign window parent.
  bool CreateNativeView(WindowSystem::WindowId parent, const CRuntimeClass* superclass, const char* baseName);
  bool Create(Core::ViewHandle parentView);
  bool Create(WindowSystem::WindowId parent);
  bool Create(IWidget& parent);
  // A view that is the content of a window of ours inside a foreign one moves with that window into another
  // foreign window, keeping every view under it. False for any other view, or when the window or the new
  // parent is gone.
  bool MoveToForeignParent(WindowSystem::WindowId parent);
  // These hide IChildCreate's forms by kind of parent, which are called through the interface.

  // IChildCreate
  bool CreateInWidget(IWidget& parent) override { return DoCreate(parent); }

  CWidget* GetDrawingWidget() override { return this; }

  bool HitTest(const Core::C2DPoint& point) override;
  bool IsTransparent() const override;
  void SetSize(const Core::C2DSize& size) override;
  void SetBufferMode(int mode) override;
  int GetBufferMode() const { return mBufferMode; }
  void Destroy() override;
  // A widget that is its window's content shows or hides the window too.
  void Show(bool show) override;
  // The content of a window of ours inside a foreign one: that window's adapter.
  IWidget* GetParent() const override;

  // Buffer mode 2: the widget's bitmap, made or remade for its size; null for an empty widget and when
  // its bytes do not fit the library's offscreen budget (Graphics::COffscreenBudget).
  Graphics::IBitmap* GetOffscreenBitmap();
  // The bitmap as it is (null until a buffered draw).
  const Graphics::IBitmap* PeekOffscreenBitmap() const { return mOffscreen.get(); }
  virtual void OnDraw(const CWidgetDrawContext& context);
  // The opacity the widget is drawn with; a widget whose opacity belongs to its window answers 1.
  virtual float GetDrawOpacity() const { return GetOpacity(); }

  virtual IWidgetGraphics* GetGraphics() { return nullptr; }
  virtual IWidgetEventsTarget* GetWidgetEventsTarget() { return &mEventsHandler; }
  virtual IMouseTarget* GetMouseTarget() { return &mMouseTarget; }
  virtual IKeyboardTarget* GetKeyboardTarget() { return &mKeyboardTarget; }
  // The window of ours this widget's view is the content of (null when it is a node in another tree).
  CNativeHost* GetHostWindow() const { return mHost.get(); }

  void OnMouseTracking(int kind, const Core::C2DPoint& point, const CInputState& buttons) override;

 protected:
  virtual bool DoCreate(IWidget& parent) = 0;
  virtual bool OnCreate(const IWindowCreateEvent& event);
  void OnNativeDestroy(INativeEvent& event) override;
  void OnFrameChanged() override;
  bool OnAcceptsFirstResponder() override;
  bool OnBecomeFirstResponder() override;
  bool OnResignFirstResponder() override;
  void OnSetEnabled(bool enabled) override;
  void OnContentMoved(const Core::C2DPoint& position) override;
  void OnDealloc(INativeEvent& event) override;
  bool HasCustomTarget();

 private:
  friend class CNativeHost;
  // Under parentNode when there is one, else as the content of a new window inside foreign.
  bool MakeNativeView(CViewNode* parentNode, WindowSystem::WindowId foreign, const CRuntimeClass* superclass,
                      const char* baseName);
  void ReleaseView();
  void DropOffscreenBitmap();

  CNativeWidgetEventsHandler mEventsHandler;

  // The default mouse target; a wheel nobody took goes on to the parent widget's target (a scroll
  // pane around the widget scrolls).
  class CDefaultMouseTarget final : public CNativeMouseTarget {
   public:
    explicit CDefaultMouseTarget(CWidget* owner) : CNativeMouseTarget(owner), mOwner(owner) {}
    void OnMouseWheel(const IMouseWheelEvent& event) override;

   private:
    CWidget* mOwner;
  };

  CDefaultMouseTarget mMouseTarget;
  CNativeKeyboardTarget mKeyboardTarget;
  std::unique_ptr<CViewNode> mNode;
  std::unique_ptr<CNativeHost> mHost;
  // Its bytes held from the library's offscreen budget while the bitmap lives (declared first, so it outlives it).
  Graphics::COffscreenReservation mOffscreenBytes;
  std::unique_ptr<Graphics::IBitmap> mOffscreen;
  int mBufferMode = 1;
};

}  // namespace Orvel::GUI
