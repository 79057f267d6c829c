#pragma once
// The common base of every widget that owns or adopts a native view: the view's kind in the library's
// registry, the widget's run-loop invoker and timers, frame changes, pointer tracking, the responder
// answers, opacity, enabling, invalidation (optionally coalesced into one posted redraw) and
// destruction. GUI thread only.
#include <memory>

#include "core/commands/TCommand.h"
#include "gui/widgets/CWidgetRoot.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "platform/runloop/CRunLoopTimerProvider.h"
#include "platform/runtime/CRuntimeClassRegistry.h"

namespace Orvel::GUI {

class CViewNode;
struct CInputState;

class CWidgetBase : public CWidgetRoot {
 public:
  CWidgetBase();
  ~CWidgetBase() override;

  // The widget that owns or adopted the view (a node of ours or an adopted foreign window), or null.
  static CWidgetBase* FromView(Core::ViewHandle view);
  // The registered kind "prefix + baseName + _ + superclass name": found, or made and registered.
  const CRuntimeClass* GetRuntimeClass(const CRuntimeClass* superclass, const char* baseName);
  const CRuntimeClass* GetViewClass() const { return mClass; }
  const CRuntimeClass* GetSuperclass() const { return mSuperclass; }
  // The plain view kind every widget kind derives from.
  static const CRuntimeClass* GetPlainViewClass();

  void BindToCurrentThread();
  bool IsGUIThread() const;
  CRunLoopTimerProvider* GetTimerProviderImpl() { return &mTimerProvider; }
  CRunLoopThreadInvoker* GetThreadInvokerImpl() { return &mThreadInvoker; }

  virtual void StartTracking();
  virtual void StopTracking();
  bool IsTracking() const { return mTracking; }
  // Compares the frame with the one seen last and reports what changed.
  void HandleFrameChange();

  // What the view answers the toolkit (also for a view whose widget is gone: see ViewDispatch).
  bool AcceptsFirstResponder();
  bool BecomeFirstResponder();
  bool ResignFirstResponder();
  // The view was enabled or disabled (also with its current state).
  void SetViewEnabled(bool enabled);
  // The pointer entered, moved inside, or left the view (window coordinates in point for the first two); buttons: the
  // mouse buttons as the window's dispatch holds them now.
  virtual void OnMouseTracking(int kind, const Core::C2DPoint& point, const CInputState& buttons) {}
  void SetTrackedMouseOver(bool over);

  bool ShouldNotMoveWhileResize() const { return mShouldNotMoveWhileResize; }
  void SetShouldNotMoveWhileResize(bool flag) { mShouldNotMoveWhileResize = flag; }
  bool IsAsyncRedraw() const { return mAsyncRedraw; }
  void SetAsyncRedraw(bool async) { mAsyncRedraw = async; }
  bool IsRedrawPending() const { return mRedrawPending; }
  // The posted redraw: clears the pending flag and draws the window's damage now.
  void Redraw();

  // CWidgetRoot overrides
  bool HasFocus() const override { return mHasFocus; }
  // Makes the view its tree's first responder when the current one lets go and this one accepts.
  void SetFocus(bool focus) override;
  void SetOpacity(float opacity) override;
  void InvalidateRect(const Core::C2DRectangle& rect) override;
  void Invalidate() override;
  void Destroy() override;
  bool CanBecomeKeyView() const override { return mCanBecomeKeyView; }
  void SetCanBecomeKeyView(bool can) override { mCanBecomeKeyView = can; }
  void SetRedrawOnInvalidate(bool redraw) override { SetAsyncRedraw(redraw); }
  // A new CWidgetIterator over the view's children; the caller deletes it.
  Containers::IConstValueIterator<IWidget*>* GetChildren() const override;
  System::ITimerProvider* GetTimerProvider() override { return &mTimerProvider; }
  System::IThreadInvoker* GetThreadInvoker() override { return &mThreadInvoker; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& displacement) override;
  void SetSize(const Core::C2DSize& size) override;
  void Reserved1() override {}
  void Reserved2() override {}
  void SetBufferMode(int mode) override {}
  void DefaultProc(INativeEvent& event) override { OnNativeEvent(event); }

 protected:
  // The view is going away under the widget (its window was destroyed).
  virtual void OnDealloc(INativeEvent& event);
  // The final default handling: nothing of the window system lies under our views, so what reaches it is dropped.
  virtual void OnNativeEvent(INativeEvent& event) {}
  virtual void OnNativeDestroy(INativeEvent& event);
  virtual void OnFrameChanged() {}
  virtual bool OnAcceptsFirstResponder() { return false; }
  virtual bool OnBecomeFirstResponder() { return true; }
  virtual bool OnResignFirstResponder() { return true; }
  virtual void OnSetEnabled(bool enabled) {}
  // The window of a tree whose content view this widget owns moves with it (see CWidget).
  virtual void OnContentMoved(const Core::C2DPoint& position) {}

  // Stores the view (node or adopted handle) and its kind; null forgets both.
  void AttachView(Core::ViewHandle view);
  void ForgetView();
  CViewNode* GetNode() const;

 private:
  const CRuntimeClass* mSuperclass = nullptr;
  const CRuntimeClass* mClass = nullptr;
  CRunLoopTimerProvider mTimerProvider;
  CRunLoopThreadInvoker mThreadInvoker;
  bool mHasFocus = false;
  bool mResigning = false;
  bool mTracking = false;
  Core::C2DSize mLastSize;
  Core::C2DPoint mLastPosition;
  bool mCanBecomeKeyView = false;
  bool mShouldNotMoveWhileResize = false;
  bool mRedrawPending = false;
  bool mAsyncRedraw = false;
  Core::TCommand<CWidgetBase> mRedrawCommand;
};

}  // namespace Orvel::GUI
