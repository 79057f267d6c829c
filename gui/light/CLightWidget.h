#pragma once
// The one light widget implementation, abstract only in its graphics: a subclass supplies the
// drawer that paints the widget and gives it its size, calls ConnectGraphics at the end of its
// constructor and DisconnectGraphics first thing in its destructor.
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

#include "core/commands/TCommand.h"
#include "core/ownership/TOwnership.h"
#include "graphics/bitmaps/IBitmap.h"
#include "gui/light/IInputManager.h"
#include "gui/light/ILightWidget.h"
#include "gui/targets/CInputTargets.h"

namespace Orvel::GUI {

class CLightWidget : public virtual ILightWidget {
 public:
  CLightWidget();
  CLightWidget(const CLightWidget&) = delete;
  CLightWidget& operator=(const CLightWidget&) = delete;
  // Leaves the parent (or the input manager of its tree), deletes owned children.
  ~CLightWidget() override;

  // IConstEnable / IEnable
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnabledProvider; }
  void SetEnabled(bool enabled) override { Enable(enabled); }

  // IObject
  WindowSystem::WindowHandle GetOwnerWindow() const override;
  void Enable(bool enable) override;
  Core::IEventProvider* GetEnableEvent() override { return &mEnabledProvider; }
  void Show(bool show) override;
  bool IsVisible() const override { return mVisible; }
  // Final: a damage walks up asking the host once, and the cover order keeps sizes (see InvalidateShown).
  bool IsShown() const final;
  Core::IEventProvider* GetVisibleEvent() override { return &mVisibleProvider; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& displacement) override;
  Core::C2DPoint GetPosition() override { return mPosition; }
  void BringToFront() override;
  bool IsTransparent() const override;
  void SetFocus(bool focus) override;
  bool HasFocus() const override;
  Core::IEventProvider* GetFocusEvent() override { return &mFocusProvider; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  Core::IEventProvider* GetOpacityEvent() override { return &mOpacityProvider; }
  Core::TIArgEventProvider<const IEvent&>* GetEventProvider() override { return &mInputEventsProvider; }

  // IWidgetBase
  void SetFocusOnMouseOver(bool focus) override;
  bool IsFocusOnMouseOver() const override { return mLightMouseTarget.mFocusOnMouseOver; }
  bool IsMouseOver() const override { return mLightMouseTarget.mMouseOver; }
  bool HitTest(const Core::C2DPoint& point) override;
  Core::TIArgEventProvider<const Core::C2DPoint&>* GetPointEvent() override { return &mPointProvider; }
  Core::IEventProvider* GetMouseOverEvent() override { return &mMouseOverProvider; }
  void SetAcceptsMouse(bool accepts) override { mAcceptsMouse = accepts; }
  bool AcceptsMouse() const override { return mAcceptsMouse; }
  void InvalidateRect(const Core::C2DRectangle& rect) final;
  void Invalidate() override;
  void SetCursor(const ICursor* cursor) override;
  ICursor* GetCursor() const override { return mCursor; }
  Core::C2DPoint GetAbsolutePosition() override;
  Core::IEventProvider* GetMovedEvent() override { return &mMovedProvider; }

  // ILightWidget
  void NotifyMoved() override;
  IWidget* GetHostWidget() const override;
  IInputManager* GetInputManager() const override;
  void SetHost(IWidget* host, IInputManager* manager) override;
  ILightWidget* GetParent() const override { return mParent; }
  void SetParent(ILightWidget* parent, int owned) override;
  void AddChild(ILightWidget* child, int owned) override;
  int RemoveChild(ILightWidget* child) override;
  void RemoveAllChildren() override;
  Containers::I2WaysIterator<ILightWidget*>* GetChildren() const override;
  Graphics::I2DGraphics* GetGraphics() override = 0;
  const Graphics::I2DGraphics* GetGraphics() const override { return const_cast<CLightWidget*>(this)->GetGraphics(); }
  Graphics::I2DGraphics* GetRecursiveGraphics() override { return &mRecursiveGraphics; }
  IKeyboardTarget* GetLightKeyboardTarget() override { return &mLightKeyboardTarget; }
  IMouseTarget* GetLightMouseTarget() override { return &mLightMouseTarget; }
  CWidgetStateValue& GetState() override { return mState; }
  void SetBuffered(bool buffered) override;
  bool IsBuffered() const override { return mRecursiveGraphics.mBuffered; }
  // Set by the controls whose mouse targets move a value with the wheel; the wheel handed to any other one
  // is left unused once it reaches the end of the widget's mouse targets.
  void SetTakesWheel(bool takes) { mTakesWheel = takes; }
  bool LeftWheelUnused() const override { return !mTakesWheel && mWheelReachedEnd; }

  // Own additions
  // The origin on the screen through the host's conversion; (0, 0) without a host.
  Core::C2DPoint GetScreenPosition();
  // A point in the widget's coordinates on the screen, in place (the host's coordinates without one
  // that converts).
  void ClientToScreen(Core::C2DPoint& point);
  Core::IEventProvider* GetRedrawEvent() { return &mRedrawProvider; }
  Core::TIArgEventProvider<const Core::C2DRectangle&>* GetInvalidateEvent() { return &mInvalidateProvider; }
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const final;
  // Never notified here: follow the graphics' size-changed event.
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeProvider; }
  Core::IEventProvider* GetSizeEvent() { return &mSizeProvider; }
  virtual IKeyboardTarget* GetKeyboardTarget() { return &mDefaultKeyboardTarget; }
  virtual IMouseTarget* GetMouseTarget() { return &mDefaultMouseTarget; }

 protected:
  void ConnectGraphics();
  void DisconnectGraphics();

 private:
  class CRecursiveGraphics : public Graphics::I2DGraphics {
   public:
    explicit CRecursiveGraphics(CLightWidget* owner);
    CRecursiveGraphics(const CRecursiveGraphics&) = delete;
    CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
    ~CRecursiveGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    Graphics::AreaChangedEvent& GetAreaChangedEvent() override { return mAreaChanged; }
    bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override { mOwner->SetSize(size); }
    Core::C2DSize GetSize() const override { return mOwner->GetSize(); }
    Core::IEventProvider& GetSizeChangedEvent() override;

    void OnOwnerInvalidated(const Core::C2DRectangle& rect);
    void DrawTree(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
    void DeleteBitmap();

    CLightWidget* mOwner;
    Graphics::AreaChangedEvent mAreaChanged;
    Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> mRelay;
    bool mBuffered = false;
    // A buffered widget's own bitmap (an unbuffered one borrows a layer for each draw).
    Graphics::IBitmap* mBitmap = nullptr;
    bool mDirty = true;
    // Every pixel of the bitmap is clear (transparent black): nothing needs clearing before a draw.
    bool mClear = false;
  };

  class CLightMouseTarget : public IMouseTarget {
   public:
    explicit CLightMouseTarget(CLightWidget* owner) : mOwner(owner) {}
    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

    CLightWidget* mOwner;
    bool mMouseOver = false;
    bool mFocusOnMouseOver = false;

   private:
    void Press(const IMouseEvent& event, void (IMouseTarget::*handler)(const IMouseEvent&));
    template <class E>
    void Pass(const E& event, void (IMouseTarget::*handler)(const E&));
  };

  class CLightKeyboardTarget : public IKeyboardTarget {
   public:
    explicit CLightKeyboardTarget(CLightWidget* owner) : mOwner(owner) {}
    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyEvent2(const IKeyEvent& event) override;
    bool AcceptsKey(const IKeyEvent& event) override;
    void OnFocus(const IEvent& event) override;
    void OnLostFocus(const IEvent& event) override;

    CLightWidget* mOwner;

   private:
    void Focus(const IEvent& event, void (IKeyboardTarget::*handler)(const IEvent&));
  };

  using Holder = Core::TOwnership<ILightWidget>;

  void RecomputeState();
  void OnGraphicsSizeChanged();
  // InvalidateRect once the widget is known to be shown: the walk up reads the host's state only once.
  void InvalidateShown(const Core::C2DRectangle& rect);
  // The widget's graphics while it is connected; null before ConnectGraphics and after
  // DisconnectGraphics, when the subclass's drawer may not exist.
  Graphics::I2DGraphics* Connected() const {
    return mConnected ? const_cast<CLightWidget*>(this)->GetGraphics() : nullptr;
  }
  // Focus, capture and hover of the tree let go of the child's subtree before it leaves.
  void ForgetInManager(const ILightWidget* child) const;
  // Siblings an invalidation looks through for what hides the area; with more, the area is redrawn whole.
  static constexpr std::size_t kMaxCoveringSiblings = 64;
  // A child as the cover test reads it: contiguous, its position kept here so that siblings right of or below
  // the area are passed over without touching them.
  struct CoverEntry {
    ILightWidget* widget = nullptr;
    // Null for a child of another implementation.
    CLightWidget* light = nullptr;
    Core::C2DPoint position;
    // A light child's size, kept for the paint walk and the cover test (the other children are asked).
    Core::C2DSize size;
  };
  // The children in drawing order, built again after they change.
  const std::vector<CoverEntry>& CoverOrder() const;
  static void CoverBySibling(const CoverEntry& sibling, Core::C2DRectangle& rect);
  static void CoverByOther(ILightWidget* sibling, Core::C2DRectangle& rect);
  void ForgetCoverOrder() { mCoverOrderValid = false; }
  void SetPositionMember(const Core::C2DPoint& position);
  // After the size GetSize answers may have changed.
  void KeepSizeInCoverOrder();
  void Append(ILightWidget* child, int owned);
  // Holds while the widget lives: handlers check it after calling user code that may delete it.
  std::shared_ptr<int> Life() const { return mLife; }

  std::list<std::unique_ptr<Holder>> mChildren;
  bool mVisible = true;
  bool mEnabled = true;
  bool mAcceptsMouse = true;
  Core::C2DPoint mPosition;
  float mOpacity = 1.0f;
  CWidgetStateValue mState;
  ICursor* mCursor = nullptr;
  ILightWidget* mParent = nullptr;
  IWidget* mHost = nullptr;
  IInputManager* mInputManager = nullptr;
  Core::CEventProvider mVisibleProvider;
  Core::CEventProvider mEnabledProvider;
  Core::CEventProvider mPositionProvider;
  Core::CEventProvider mRedrawProvider;
  Core::TArgEventProvider<const Core::C2DRectangle&> mInvalidateProvider;
  Core::CEventProvider mSizeProvider;
  Core::CEventProvider mMouseOverProvider;
  Core::CEventProvider mFocusProvider;
  Core::CEventProvider mOpacityProvider;
  Core::CEventProvider mMovedProvider;
  Core::TArgEventProvider<const Core::C2DPoint&> mPointProvider;
  Core::TArgEventProvider<const IEvent&> mInputEventsProvider;
  CKeyboardTarget mDefaultKeyboardTarget;
  // The end of the widget's mouse targets: it notes a wheel that got there.
  class CMouseTargetsEnd final : public CMouseTarget {
   public:
    explicit CMouseTargetsEnd(CLightWidget* owner) : mOwner(owner) {}
    void OnMouseWheel(const IMouseWheelEvent&) override { mOwner->mWheelReachedEnd = true; }

   private:
    CLightWidget* mOwner;
  };
  CMouseTargetsEnd mDefaultMouseTarget{this};
  bool mTakesWheel = false;
  bool mWheelReachedEnd = false;
  CLightMouseTarget mLightMouseTarget;
  CLightKeyboardTarget mLightKeyboardTarget;
  CRecursiveGraphics mRecursiveGraphics;
  Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> mRedrawAreaCommand;
  Core::TCommand<CLightWidget> mSizeCommand;
  Core::C2DSize mLastSize;
  bool mConnected = false;
  std::shared_ptr<int> mLife = std::make_shared<int>(0);
  // The child AddChild is adding for the first time: the call back from its SetParent appends it unsearched.
  const ILightWidget* mAdding = nullptr;
  // The child RemoveChild is letting go of, whose SetParent calls back.
  const ILightWidget* mRemoving = nullptr;
  mutable std::vector<CoverEntry> mCoverOrder;
  mutable bool mCoverOrderValid = false;
  // The parent whose cover order holds this widget, and where: set when that order is built, cleared on leaving.
  mutable CLightWidget* mCoverParent = nullptr;
  mutable std::size_t mCoverIndex = 0;
};

}  // namespace Orvel::GUI
