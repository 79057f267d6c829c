/*
 * Shows one content widget through the clip view mClip and moves it by setting its position to
 * minus mScroll. Input handlers, focus changes and setters alter the scroll or the settings and
 * then call Layout, which decides on the scrollbars, sizes the clip, limits mScroll and asks for a
 * repaint. OnDraw and the mouse handlers derive the thumb from the same Thumb arithmetic, so a
 * press hits what was drawn. Code that needs the content goes through LiveContent, which checks
 * that its view still belongs to it.
 */
#include "gui/panes/CScrollablePane.h"

#include <algorithm>

#include "core/commands/TCommand.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/views/CViewNode.h"
#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::Widgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr int kWidth = CScrollablePane::kScrollerWidth;

// Content smaller than the clip gives a negative limit; it counts as 0, since std::clamp needs an
// upper bound not below the lower one.
int Clamp(int value, int limit) {
  return std::clamp(value, 0, std::max(0, limit));
}

}  // namespace

// The track is what the two arrow buttons leave. For length and visible 130, total 390 and
// position 65, the track is 100, the thumb 100 * 130 / 390 = 33, the room 67 and the scrollable
// extent 260, so the offset is 15 + 67 * 65 / 260 = 31.
CScrollablePane::CThumb CScrollablePane::Thumb(int length, int position, int visible, int total) {
  const int track = length - 2 * kWidth;
  if (track <= 4 || total <= 0) return CThumb{};
  // At least 8 long, so that it can still be grabbed over very long content, and never longer than
  // the track. The product is formed in 64 bits, as track times visible may exceed an int.
  const int thumb = std::min(track, std::max(8, static_cast<int>(static_cast<long long>(track) * visible / total)));
  const int room = std::max(0, track - thumb);
  // At least 1, because it is the divisor below and the upper bound of the clamp.
  const int scrollable = std::max(1, total - visible);
  const int offset =
      kWidth + static_cast<int>(static_cast<long long>(room) * std::clamp(position, 0, scrollable) / scrollable);
  return CThumb{offset, thumb, room, scrollable};
}

namespace {

// One scrollbar in rect: the track, an arrow button at each end and the thumb for the shown part.
void DrawScroller(Graphics::IDrawSurface& surface, const C2DRectangle& rect, bool vertical,
                  const CScrollablePane::CThumb& thumb) {
  surface.SetFillColor(Palette::kScrollTrack);
  surface.FillRectangle(rect);
  surface.SetPenColor(Palette::kSeparator);
  surface.DrawRectangle(rect);
  // The arrows: small triangles drawn as stacked lines.
  for (int i = 0; i < 4; ++i) {
    // Line i is 2 * i longer than the tip and lies i further from the bar's end, so both arrows
    // point outwards. The tips sit 5 points inside the bar's ends.
    surface.SetPenColor(Palette::kScrollThumbActive);
    if (vertical) {
      const int cx = rect.x + rect.width / 2;
      surface.DrawLine(C2DPoint(cx - i, rect.y + 5 + i), C2DPoint(cx + i, rect.y + 5 + i));
      surface.DrawLine(C2DPoint(cx - i, rect.y + rect.height - 6 - i), C2DPoint(cx + i, rect.y + rect.height - 6 - i));
    } else {
      const int cy = rect.y + rect.height / 2;
      surface.DrawLine(C2DPoint(rect.x + 5 + i, cy - i), C2DPoint(rect.x + 5 + i, cy + i));
      surface.DrawLine(C2DPoint(rect.x + rect.width - 6 - i, cy - i), C2DPoint(rect.x + rect.width - 6 - i, cy + i));
    }
  }
  // A bar too short for a thumb still shows its arrows, which go on working.
  if (thumb.length <= 0) return;
  surface.SetFillColor(Palette::kScrollThumb);
  if (vertical) {
    surface.FillRectangle(C2DRectangle(rect.x + 3, rect.y + thumb.offset, rect.width - 6, thumb.length));
  } else {
    surface.FillRectangle(C2DRectangle(rect.x + thumb.offset, rect.y + 3, thumb.length, rect.height - 6));
  }
}

}  // namespace

// The qualified calls fetch the widget's default targets. The overrides in this class return the
// pane itself, so events passed on through them would come straight back here.
CScrollablePane::CScrollablePane()
    : CMouseTarget(CWidget::GetMouseTarget()),
      CKeyboardTarget(CWidget::GetKeyboardTarget()),
      mContentSizeCommand(std::make_unique<Core::TCommand<CScrollablePane>>(this, &CScrollablePane::Layout)) {}

// Content that is not owned may outlive the pane, so its size event must let go of the command
// before the command is destroyed. The focus listener is cleared for the same reason.
CScrollablePane::~CScrollablePane() {
  if (CViewNode* node = CViewNode::FromHandle(GetNativeHandle())) node->SetFocusWithinListener(nullptr);
  if (IWidget* content = LiveContent()) content->GetSizeChangedEvent().RemoveAllListener(mContentSizeCommand.get());
}

// Gives the content only while the view remembered in mContentView still belongs to that same
// widget, otherwise null. The stored pointer is compared but not followed, so callers may use the
// result without a further check.
IWidget* CScrollablePane::LiveContent() {
  IWidget* content = mContent.Get();
  CViewNode* node = CViewNode::FromHandle(mContentView);
  return content && node && node->GetWidget() == content ? content : nullptr;
}

bool CScrollablePane::DoCreate(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeHandle(), nullptr, "CScrollablePane")) return false;
  if (CViewNode* node = CViewNode::FromHandle(GetNativeHandle())) node->SetFocusWithinListener(this);
  // A content stored before now is not shown: it is set again once the pane exists.
  mScroll = C2DPoint();
  mClip.SetPosition(C2DPoint());
  mClip.SetSize(GetSize());
  if (!mClip.Create(*this)) return false;
  // Needs the clip, which it sizes and measures against.
  Layout();
  return true;
}

void CScrollablePane::SetContent(IWidget* widget, bool owned) {
  // Taken before mContent changes: the listener and the view of the old content have to be removed
  // while it still exists, since Set may delete an owned one.
  IWidget* before = LiveContent();
  if (before && before != widget) {
    before->GetSizeChangedEvent().RemoveAllListener(mContentSizeCommand.get());
    // The old document leaves the clip (an owned one is deleted just below).
    if (CViewNode* node = CViewNode::FromHandle(mContentView)) node->RemoveFromSuperview();
  }
  mContentView = nullptr;
  mContent.Set(widget, owned ? 1 : 0);
  mScroll = C2DPoint();
  CViewNode* clip = CViewNode::FromHandle(mClip.GetNativeHandle());
  if (!widget || !clip) {
    Layout();
    return;
  }
  CViewNode* node = CViewNode::FromHandle(widget->GetNativeHandle());
  if (!node) return;
  // The view is moved only if it hangs elsewhere, so setting the same content again leaves it in
  // place.
  if (node->GetSuperview() != clip) {
    node->RemoveFromSuperview();
    clip->AddSubview(node);
  }
  mContentView = node;
  // Content that was already live kept its listener above; adding it again would run Layout twice
  // for each size change.
  if (before != widget) widget->GetSizeChangedEvent().AddListener(mContentSizeCommand.get());
  Layout();
}

void CScrollablePane::SetHorizontalLineScroll(int distance) {
  mHorizontalLine = distance;
}

void CScrollablePane::SetVerticalLineScroll(int distance) {
  mVerticalLine = distance;
}

void CScrollablePane::SetHasHorizontalScroller(bool has) {
  mHasHorizontal = has;
  Layout();
}

void CScrollablePane::SetHasVerticalScroller(bool has) {
  mHasVertical = has;
  Layout();
}

// The one place that brings the scrollbars, the clip, mScroll and the content's position into
// agreement. It must run after a change to any of the values it reads, and it always ends with a
// repaint.
void CScrollablePane::Layout() {
  const C2DSize size = GetSize();
  IWidget* content = LiveContent();
  const C2DSize total = content ? content->GetSize() : C2DSize();
  // A scrollbar takes room from the other direction, which may make that one needed too.
  bool vertical = false;
  bool horizontal = false;
  // The first pass assumes no bars, the second takes off the room of those found. In a 100 x 100
  // pane, content of 95 x 120 first needs only the vertical bar; that leaves 85 of width, so the
  // second pass adds the horizontal one.
  for (int pass = 0; pass < 2; ++pass) {
    const int clipWidth = size.width - (vertical ? kWidth : 0);
    const int clipHeight = size.height - (horizontal ? kWidth : 0);
    vertical = mHasVertical && total.height > clipHeight;
    horizontal = mHasHorizontal && total.width > clipWidth;
  }
  mShowsVertical = vertical;
  mShowsHorizontal = horizontal;
  const C2DSize clipSize(std::max(0, size.width - (vertical ? kWidth : 0)),
                         std::max(0, size.height - (horizontal ? kWidth : 0)));
  if (!(mClip.GetSize() == clipSize)) mClip.SetSize(clipSize);
  // Pulls the scroll back when the content shrank or the clip grew. Callers rely on this for the
  // upper limit: content 300 high in a clip of 100 stops at 200.
  mScroll = C2DPoint(Clamp(mScroll.x, total.width - clipSize.width), Clamp(mScroll.y, total.height - clipSize.height));
  if (content && !(content->GetPosition() == C2DPoint(-mScroll.x, -mScroll.y)))
    content->SetPosition(C2DPoint(-mScroll.x, -mScroll.y));
  Invalidate();
}

void CScrollablePane::ScrollLines(int horizontal, int vertical) {
  // Computed in 64 bits and limited before the cast, so a large line distance or count cannot
  // overflow an int. The limit against the content follows in Layout.
  const long long x = mScroll.x + static_cast<long long>(horizontal) * mHorizontalLine;
  const long long y = mScroll.y + static_cast<long long>(vertical) * mVerticalLine;
  mScroll = C2DPoint(static_cast<int>(std::clamp<long long>(x, 0, 1 << 30)),
                     static_cast<int>(std::clamp<long long>(y, 0, 1 << 30)));
  Layout();
}

void CScrollablePane::ScrollToShow(const C2DRectangle& rect) {
  const C2DSize clip = mClip.GetSize();
  // Per axis: the far edge brought in, then the near one (which wins when the rectangle is larger than the clip).
  const auto follow = [](int scroll, int start, int length, int visible) {
    // With scroll 0 and 100 visible, a rectangle from 150 to 180 gives 80. One from 150 to 350
    // gives 250 first, and then its start brings that back to 150.
    if (start + length > scroll + visible) scroll = start + length - visible;
    return start < scroll ? start : scroll;
  };
  const C2DPoint wanted(follow(mScroll.x, rect.x, rect.width, clip.width),
                        follow(mScroll.y, rect.y, rect.height, clip.height));
  // A rectangle already in view costs no layout and no repaint.
  if (wanted == mScroll) return;
  mScroll = wanted;
  Layout();
}

void CScrollablePane::OnFocusWithin(CViewNode& focused) {
  CViewNode* content = LiveContent() ? CViewNode::FromHandle(mContentView) : nullptr;
  // Focus on the content as a whole names no part to show, so the scroll stays where the user left
  // it.
  if (!content || &focused == content) return;
  // The focused view's frame in the content's coordinates; nothing when it lies outside the content.
  C2DRectangle rect(C2DPoint(), focused.GetFrame().GetSize());
  // Climbs the superviews and adds up their origins. It stops before the content's own frame,
  // whose origin is the negative scroll and would distort the result. Reaching null means that the
  // view is not inside the content.
  const CViewNode* node = &focused;
  for (; node && node != content; node = node->GetSuperview())
    rect = C2DRectangle(C2DPoint(rect.x + node->GetFrame().x, rect.y + node->GetFrame().y), rect.GetSize());
  if (node == content) ScrollToShow(rect);
}

void CScrollablePane::OnFrameChanged() {
  CWidget::OnFrameChanged();
  // Frames can be set before the pane exists; DoCreate then does the first layout.
  if (IsCreated()) Layout();
}

void CScrollablePane::ScrollTo(int axis, int position) {
  if (axis == kVertical) {
    // Only the lower limit is applied here; Layout applies the upper one.
    mScroll = C2DPoint(mScroll.x, std::max(0, position));
  } else {
    mScroll = C2DPoint(std::max(0, position), mScroll.y);
  }
  Layout();
}

CScrollablePane::CThumb CScrollablePane::ThumbOf(int axis) {
  IWidget* content = LiveContent();
  const C2DSize total = content ? content->GetSize() : C2DSize();
  const C2DSize clip = mClip.GetSize();
  // A bar is exactly as long as the clip along its axis, so the clip's length serves as both bar
  // length and visible part.
  return axis == kVertical ? Thumb(clip.height, mScroll.y, clip.height, total.height)
                           : Thumb(clip.width, mScroll.x, clip.width, total.width);
}

void CScrollablePane::OnLeftButtonDown(const IMouseEvent& event) {
  // A release that never came (the window hidden meanwhile) ends the drag before.
  mDragAxis = -1;
  const C2DPoint p = event.GetPosition();
  const C2DSize clip = mClip.GetSize();
  int axis = -1;
  // The bars lie just outside the clip, to the right and below. The corner where they meet belongs
  // to neither, so a press there goes to the default target.
  if (mShowsVertical && p.x >= clip.width && p.y < clip.height) axis = kVertical;
  if (mShowsHorizontal && p.y >= clip.height && p.x < clip.width) axis = kHorizontal;
  if (axis < 0) {
    CMouseTarget::OnLeftButtonDown(event);
    return;
  }
  const int along = axis == kVertical ? p.y : p.x;
  const int length = axis == kVertical ? clip.height : clip.width;
  const int line = axis == kVertical ? mVerticalLine : mHorizontalLine;
  const int scroll = axis == kVertical ? mScroll.y : mScroll.x;
  const CThumb thumb = ThumbOf(axis);
  // The first and last 15 points are the arrow buttons. On a bar of 130, 0 to 14 steps back and
  // 115 to 129 steps forward.
  const int forward = along < kWidth ? -1 : along >= length - kWidth ? 1 : 0;
  if (forward != 0) {
    ScrollLines(axis == kHorizontal ? forward : 0, axis == kVertical ? forward : 0);
  } else if (thumb.length > 0 && along >= thumb.offset && along < thumb.offset + thumb.length) {
    // The thumb stays under the pointer at the point where it was taken.
    mDragAxis = axis;
    mDragGrab = along - thumb.offset;
  } else if (thumb.length > 0) {
    // The track pages towards the pointer, keeping one line of what was shown.
    const int page = std::max(1, length - std::max(0, line));
    // With length 130 and a line of 20 a page is 110. It is at least 1, so a line longer than the
    // clip still moves. Going past either end is corrected in ScrollTo and Layout.
    ScrollTo(axis, along < thumb.offset ? scroll - page : scroll + page);
  }
}

void CScrollablePane::OnMouseDrag(const IMouseEvent& event) {
  if (mDragAxis < 0) {
    CMouseTarget::OnMouseDrag(event);
    return;
  }
  const C2DPoint p = event.GetPosition();
  // Worked out anew for each move, since the content may change size during the drag. With no room
  // there is nothing to divide by, and the drag has no effect.
  const CThumb thumb = ThumbOf(mDragAxis);
  if (thumb.length <= 0 || thumb.room <= 0) return;
  // The thumb's wanted start, counted from the end of the first arrow button. Clamping it to the
  // room holds the thumb at the end when the pointer runs past the bar.
  const int along = (mDragAxis == kVertical ? p.y : p.x) - mDragGrab - kWidth;
  // Reverses the mapping in Thumb: with room 67 and scrollable 260, 0 gives position 0 and 67
  // gives 260, the last one.
  const long long position = static_cast<long long>(std::clamp(along, 0, thumb.room)) * thumb.scrollable;
  // Rounded to the nearest point, so that the thumb drawn for it lands where the pointer put it.
  ScrollTo(mDragAxis, static_cast<int>((position + thumb.room / 2) / thumb.room));
}

void CScrollablePane::OnLeftButtonUp(const IMouseEvent& event) {
  // The release belongs to the drag, so the default target does not see it.
  if (mDragAxis >= 0) {
    mDragAxis = -1;
    return;
  }
  CMouseTarget::OnLeftButtonUp(event);
}

void CScrollablePane::OnMouseWheel(const IMouseWheelEvent& event) {
  // The wheel turned up shows what lies above; a pane with nothing to scroll leaves it to the widgets around.
  if (mShowsVertical) {
    // Negated because a positive line count moves towards the content's end. The vertical bar
    // comes first; the wheel moves sideways only when the horizontal bar shows alone.
    ScrollLines(0, -event.GetDelta());
  } else if (mShowsHorizontal) {
    ScrollLines(-event.GetDelta(), 0);
  } else {
    CMouseTarget::OnMouseWheel(event);
  }
}

bool CScrollablePane::AcceptsKey(const IKeyEvent& event) {
  const auto key = event.GetKey();
  // Must name the same keys as the cases in OnKeyDown.
  return key == KeyCodes::kUp || key == KeyCodes::kDown || key == KeyCodes::kLeft || key == KeyCodes::kRight;
}

void CScrollablePane::OnKeyDown(const IKeyEvent& event) {
  switch (event.GetKey()) {
    case KeyCodes::kUp:
      ScrollLines(0, -1);
      break;
    case KeyCodes::kDown:
      ScrollLines(0, 1);
      break;
    case KeyCodes::kLeft:
      ScrollLines(-1, 0);
      break;
    case KeyCodes::kRight:
      ScrollLines(1, 0);
      break;
    default:
      CKeyboardTarget::OnKeyDown(event);
      break;
  }
}

void CScrollablePane::OnDraw(const CWidgetDrawContext& context) {
  Graphics::IDrawSurface& surface = context.surface;
  const C2DSize size = GetSize();
  const C2DSize clip = mClip.GetSize();
  surface.SetFillColor(Palette::kWindow);
  surface.FillRectangle(C2DRectangle(C2DPoint(), size));
  IWidget* content = LiveContent();
  const C2DSize total = content ? content->GetSize() : C2DSize();
  if (mShowsVertical)
    DrawScroller(surface, C2DRectangle(clip.width, 0, kWidth, clip.height), true,
                 Thumb(clip.height, mScroll.y, clip.height, total.height));
  if (mShowsHorizontal)
    DrawScroller(surface, C2DRectangle(0, clip.height, clip.width, kWidth), false,
                 Thumb(clip.width, mScroll.x, clip.width, total.width));
  // Neither bar covers the square where the two meet, so it is filled to match their tracks.
  if (mShowsVertical && mShowsHorizontal) {
    surface.SetFillColor(Palette::kScrollTrack);
    surface.FillRectangle(C2DRectangle(clip.width, clip.height, kWidth, kWidth));
  }
}

}  // namespace Orvel::GUI::Widgets
