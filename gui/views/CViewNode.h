#pragma once
// A native view: a node of our own inside one top-level window, not an X child window. Frames are whole
// pixels in the superview's top-left coordinates. The window under a tree is its host; only the tree's
// root (the window's content view) knows it.
#include <vector>

#include "core/geometry/C2DRectangle.h"
#include "core/windowing/ViewHandle.h"
#include "platform/windowing/IViewHost.h"

namespace Orvel::GUI {

class IWidget;
class CViewNode;

// Told when a view inside the one it listens to becomes its tree's first responder (a scrolling view shows it).
class IFocusWithinListener {
 public:
  virtual void OnFocusWithin(CViewNode& focused) = 0;

 protected:
  ~IFocusWithinListener() = default;
};

class CViewNode : public Core::CNativeView {
 public:
  explicit CViewNode(const Core::C2DRectangle& frame = {});
  CViewNode(const CViewNode&) = delete;
  CViewNode& operator=(const CViewNode&) = delete;
  // Leaves its superview; its subviews are left without one.
  ~CViewNode();

  // A node of this library still alive, or null (null, foreign and freed handles alike).
  static CViewNode* FromHandle(Core::ViewHandle handle);

  CViewNode* GetSuperview() const { return mSuperview; }
  const std::vector<CViewNode*>& GetSubviews() const { return mSubviews; }  // back to front
  // Appended in front of the others; a node already elsewhere leaves its old superview first.
  void AddSubview(CViewNode* view);
  void RemoveFromSuperview();
  // Directly above other (a sibling), or in front of all when other is null or not a sibling.
  void PlaceAbove(CViewNode* other);

  // Makes this node the content view of a window (null: of none).
  void SetHost(IViewHost* host) { mHost = host; }
  // The window of the tree this node is in, or null.
  IViewHost* GetWindowHost() const;
  bool IsContentView() const { return mHost != nullptr && mSuperview == nullptr; }
  // The node whose keyboard focus this tree's window gives (kept by the tree's root).
  CViewNode* GetFirstResponder() const;
  void MakeFirstResponder();
  // The tree keeps no first responder.
  void ClearFirstResponder();
  // Hears of every view below this one that becomes the first responder, innermost listener first (null: none).
  void SetFocusWithinListener(IFocusWithinListener* listener) { mFocusWithin = listener; }

  const Core::C2DRectangle& GetFrame() const { return mFrame; }
  void SetFrame(const Core::C2DRectangle& frame);
  bool IsHidden() const { return mHidden; }
  void SetHidden(bool hidden);
  bool IsHiddenOrHasHiddenAncestor() const;
  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsOpaque() const { return mOpaque; }
  void SetOpaque(bool opaque) { mOpaque = opaque; }
  IWidget* GetWidget() const { return mWidget; }
  void SetWidget(IWidget* widget) { mWidget = widget; }
  bool ShouldNotMoveWhileResize() const { return mWidget ? mShouldNotMove : true; }
  void SetShouldNotMoveWhileResize(bool flag) { mShouldNotMove = flag; }

  // This node's point (its own coordinates) in its window's coordinates.
  Core::C2DPoint ToWindow(const Core::C2DPoint& point) const;
  // The topmost visible node at the point (own coordinates, half-open frames), or null when outside.
  CViewNode* HitTest(const Core::C2DPoint& point);
  // Marks the rectangle (own coordinates) of the window for redrawing; nothing outside a window.
  void SetNeedsDisplay(const Core::C2DRectangle& rect);
  void SetNeedsDisplay();

 private:
  CViewNode* Root() const;

  CViewNode* mSuperview = nullptr;
  std::vector<CViewNode*> mSubviews;
  IViewHost* mHost = nullptr;
  CViewNode* mFirstResponder = nullptr;  // root only
  IFocusWithinListener* mFocusWithin = nullptr;
  Core::C2DRectangle mFrame;
  IWidget* mWidget = nullptr;
  bool mHidden = false;
  bool mEnabled = true;
  bool mOpaque = false;
  bool mShouldNotMove = false;
};

}  // namespace Orvel::GUI
