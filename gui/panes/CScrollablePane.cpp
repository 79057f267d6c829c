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

int Clamp(int value, int limit) {
  return std::clamp(value, 0, std::max(0, limit));
}

// One scrollbar in rect: the track, an arrow button at each end and the thumb for the shown part.
void DrawScroller(Graphics::IDrawSurface& surface, const C2DRectangle& rect, bool vertical, int position, int visible,
                  int total) {
  surface.SetFillColor(Palette::kScrollTrack);
  surface.FillRectangle(rect);
  surface.SetPenColor(Palette::kSeparator);
  surface.DrawRectangle(rect);
  const int length = vertical ? rect.height : rect.width;
  const int track = length - 2 * kWidth;
  // The arrows: small triangles drawn as stacked lines.
  for (int i = 0; i < 4; ++i) {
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
  if (track <= 4 || total <= 0) return;
  const int thumb = std::max(8, static_cast<int>(static_cast<long long>(track) * visible / total));
  const int room = std::max(0, track - thumb);
  const int scrollable = std::max(1, total - visible);
  const int offset = kWidth + static_cast<int>(static_cast<long long>(room) * position / scrollable);
  surface.SetFillColor(Palette::kScrollThumb);
  if (vertical) {
    surface.FillRectangle(C2DRectangle(rect.x + 3, rect.y + offset, rect.width - 6, thumb));
  } else {
    surface.FillRectangle(C2DRectangle(rect.x + offset, rect.y + 3, thumb, rect.height - 6));
  }
}

}  // namespace

CScrollablePane::CScrollablePane()
    : CMouseTarget(CWidget::GetMouseTarget()),
      CKeyboardTarget(CWidget::GetKeyboardTarget()),
      mContentSizeCommand(std::make_unique<Core::TCommand<CScrollablePane>>(this, &CScrollablePane::Layout)) {}

CScrollablePane::~CScrollablePane() {
  if (IWidget* content = LiveContent()) content->GetSizeChangedEvent().RemoveAllListener(mContentSizeCommand.get());
}

IWidget* CScrollablePane::LiveContent() {
  IWidget* content = mContent.Get();
  CViewNode* node = CViewNode::FromHandle(mContentView);
  return content && node && node->GetWidget() == content ? content : nullptr;
}

bool CScrollablePane::DoCreate(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeHandle(), nullptr, "CScrollablePane")) return false;
  // A content stored before now is not shown: it is set again once the pane exists.
  mScroll = C2DPoint();
  mClip.SetPosition(C2DPoint());
  mClip.SetSize(GetSize());
  if (!mClip.Create(*this)) return false;
  Layout();
  return true;
}

void CScrollablePane::SetContent(IWidget* widget, bool owned) {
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
  if (node->GetSuperview() != clip) {
    node->RemoveFromSuperview();
    clip->AddSubview(node);
  }
  mContentView = node;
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

void CScrollablePane::Layout() {
  const C2DSize size = GetSize();
  IWidget* content = LiveContent();
  const C2DSize total = content ? content->GetSize() : C2DSize();
  // A scrollbar takes room from the other direction, which may make that one needed too.
  bool vertical = false;
  bool horizontal = false;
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
  mScroll = C2DPoint(Clamp(mScroll.x, total.width - clipSize.width), Clamp(mScroll.y, total.height - clipSize.height));
  if (content && !(content->GetPosition() == C2DPoint(-mScroll.x, -mScroll.y)))
    content->SetPosition(C2DPoint(-mScroll.x, -mScroll.y));
  Invalidate();
}

void CScrollablePane::ScrollLines(int horizontal, int vertical) {
  const long long x = mScroll.x + static_cast<long long>(horizontal) * mHorizontalLine;
  const long long y = mScroll.y + static_cast<long long>(vertical) * mVerticalLine;
  mScroll = C2DPoint(static_cast<int>(std::clamp<long long>(x, 0, 1 << 30)),
                     static_cast<int>(std::clamp<long long>(y, 0, 1 << 30)));
  Layout();
}

void CScrollablePane::OnFrameChanged() {
  CWidget::OnFrameChanged();
  if (IsCreated()) Layout();
}

void CScrollablePane::OnLeftButtonDown(const IMouseEvent& event) {
  const C2DPoint p = event.GetPosition();
  const C2DSize clip = mClip.GetSize();
  if (mShowsVertical && p.x >= clip.width && p.y < clip.height) {
    if (p.y < kWidth) ScrollLines(0, -1);
    if (p.y >= clip.height - kWidth) ScrollLines(0, 1);
  } else if (mShowsHorizontal && p.y >= clip.height && p.x < clip.width) {
    if (p.x < kWidth) ScrollLines(-1, 0);
    if (p.x >= clip.width - kWidth) ScrollLines(1, 0);
  } else {
    CMouseTarget::OnLeftButtonDown(event);
  }
}

void CScrollablePane::OnMouseWheel(const IMouseWheelEvent& event) {
  // The wheel turned up shows what lies above.
  ScrollLines(0, -event.GetDelta());
}

bool CScrollablePane::AcceptsKey(const IKeyEvent& event) {
  const auto key = event.GetKey();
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
    DrawScroller(surface, C2DRectangle(clip.width, 0, kWidth, clip.height), true, mScroll.y, clip.height, total.height);
  if (mShowsHorizontal)
    DrawScroller(surface, C2DRectangle(0, clip.height, clip.width, kWidth), false, mScroll.x, clip.width, total.width);
  if (mShowsVertical && mShowsHorizontal) {
    surface.SetFillColor(Palette::kScrollTrack);
    surface.FillRectangle(C2DRectangle(clip.width, clip.height, kWidth, kWidth));
  }
}

}  // namespace Orvel::GUI::Widgets
