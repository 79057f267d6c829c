#pragma once
// One content widget shown through a clipping view, drawn by us with scrollbars that appear only while
// the content does not fit. The arrow keys, the wheel and the scrollbars' arrow buttons scroll by a
// line (1 unless set); the thumb follows the pointer that drags it and a press on the track pages. The
// wheel over the content scrolls it unless a control under the pointer takes it first. The content's
// top-left corner shows first; a view of the content that takes the keyboard focus (by Tab, a click or a call) is
// scrolled into view. GUI thread only.
#include <memory>

#include "core/ownership/TOwnership.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/native/CWidget.h"
#include "gui/targets/CInputTargets.h"
#include "gui/views/CViewNode.h"

namespace Orvel::GUI::Widgets {

class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget, private IFocusWithinListener {
 public:
  CScrollablePane();
  ~CScrollablePane() override;

  // The content must exist already; a content set before the pane exists is kept (and owned) but not
  // shown. An owned content is deleted when a different one (or none) replaces it, and with the pane.
  void SetContent(IWidget* widget, bool owned);
  IWidget* GetContent() { return mContent.Get(); }
  void SetHorizontalLineScroll(int distance);
  void SetVerticalLineScroll(int distance);
  void SetHasHorizontalScroller(bool has);
  void SetHasVerticalScroller(bool has);

  bool Create(IWidget& parent) { return DoCreate(parent); }
  // Scrolls by lines (positive: towards the content's end), kept within the content.
  void ScrollLines(int horizontal, int vertical);
  // The content's point shown at the clip's top-left corner.
  Core::C2DPoint GetScrollPosition() const { return mScroll; }
  // Scrolls as little as shows the rectangle (content coordinates), its top-left corner first when it is larger
  // than the clip.
  void ScrollToShow(const Core::C2DRectangle& rect);

  static constexpr int kScrollerWidth = 15;
  // A scrollbar's thumb along a scrollbar length long: where it starts, how long it is, the room it moves in
  // and the content's scrollable extent (all 0 when the bar has no room for one).
  struct CThumb {
    int offset = 0;
    int length = 0;
    int room = 0;
    int scrollable = 0;
  };
  static CThumb Thumb(int length, int position, int visible, int total);

  void OnDraw(const CWidgetDrawContext& context) override;
  IMouseTarget* GetMouseTarget() override { return this; }
  IKeyboardTarget* GetKeyboardTarget() override { return this; }

  // The pane's own input: arrow buttons, the wheel and the arrow keys; the rest goes on to the
  // widget's default targets.
  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnMouseWheel(const IMouseWheelEvent& event) override;
  bool AcceptsKey(const IKeyEvent& event) override;
  void OnKeyDown(const IKeyEvent& event) override;

 protected:
  bool DoCreate(IWidget& parent) override;
  void OnFrameChanged() override;
  bool OnAcceptsFirstResponder() override { return IsEnabled(); }

 private:
  friend struct CScrollablePaneTestAccess;
  // Which scrollbars show, the clip's frame and the content's place for the content's current size.
  void Layout();
  IWidget* LiveContent();
  void OnFocusWithin(CViewNode& focused) override;
  static constexpr int kHorizontal = 0, kVertical = 1;
  void ScrollTo(int axis, int position);
  CThumb ThumbOf(int axis);

  int mHorizontalLine = 1;
  int mVerticalLine = 1;
  bool mHasHorizontal = false;
  bool mHasVertical = false;
  bool mShowsHorizontal = false;
  bool mShowsVertical = false;
  Core::C2DPoint mScroll;
  int mDragAxis = -1;  // of the thumb being dragged
  int mDragGrab = 0;   // where the thumb was taken, from its start
  Core::TOwnership<IWidget> mContent{nullptr, 0};
  Core::ViewHandle mContentView = nullptr;  // the content's view when it became the shown one
  CIsolationWidget mClip;
  std::unique_ptr<Core::ICommand> mContentSizeCommand;
};

}  // namespace Orvel::GUI::Widgets
