/*
 * Shows at most one tip for the whole process, chosen from rectangles registered with AddRect.
 * Each window with a rectangle has one CWindowWatcher: OnPointer finds the rectangle under the
 * pointer and starts a timer, and OnHover asks the owner for the text and opens a CTipWindow.
 * Records, watchers, the tip and its tag live together in State. Tags link the steps, and FindLive
 * checks a tag again before its view is used, because views can go or change window in between.
 */
#include "gui/panes/CTooltipManager.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/commands/TCommand.h"
#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CBitmap.h"
#include "graphics/surface/DrawSurfaces.h"
#include "graphics/surface/PlatformContext.h"
#include "gui/controls/ControlLook.h"
#include "gui/native/CNativeHost.h"
#include "gui/native/ToolkitPalette.h"
#include "gui/panes/PaneText.h"
#include "gui/panes/TooltipState.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/NativeWindow.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI::Tooltips {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

constexpr int kPaddingX = 6;
constexpr int kPaddingY = 3;
constexpr int kMaxWidth = 600;
const C2DPoint kOffset(12, 18);  // below and right of the pointer's tip

}  // namespace

C2DSize GetTipSize(const char* utf8) {
  const C2DSize extent = Panes::MeasureControlText(utf8);
  // Padding counts on both sides: a 100 x 14 text gives 112 x 20. The cap includes the padding, so
  // a 700 wide text gives 600, not 712.
  return C2DSize(std::min(kMaxWidth, extent.width + 2 * kPaddingX), extent.height + 2 * kPaddingY);
}

void PaintTip(Graphics::IDrawSurface& surface, const C2DSize& size, const char* utf8) {
  // A box with one line of text.
  const C2DRectangle all(C2DPoint(), size);
  surface.SetFillColor(Palette::kTooltip);
  surface.FillRectangle(all);
  surface.SetPenColor(Palette::kTooltipBorder);
  surface.DrawRectangle(all);
  // Inset by the same padding GetTipSize added, so a tip of 112 leaves 100 for its text.
  ControlLook::DrawTitle(surface, utf8, C2DRectangle(kPaddingX, 0, all.width - 2 * kPaddingX, all.height),
                         Graphics::CTextFormat::kLeft, true);
}

namespace Internal {

std::unique_ptr<CTipWindow> CTipWindow::Show(const std::string& text, const C2DPoint& screenPoint) {
  // The object comes before its window, because the window is given it as its painter. The size is
  // taken from mText, the same string Paint draws.
  auto tip = std::unique_ptr<CTipWindow>(new CTipWindow(text));
  const C2DSize size = GetTipSize(tip->mText.c_str());
  tip->mWindow = WindowSystem::INativeWindow::Create(WindowSystem::WindowId::kNone, C2DRectangle(screenPoint, size),
                                                     "CTooltip", tip.get());
  // The caller then has no tip and must not mark a tag as shown.
  if (!tip->mWindow) return nullptr;
  WindowSystem::INativeWindow& window = *tip->mWindow;
  WindowSystem::SetWindowRole(window.GetHandle(), WindowSystem::EWindowRole::kTooltip);
  window.Invalidate(C2DRectangle(C2DPoint(), size));
  window.Show(true);
  window.Raise();
  return tip;
}

void CTipWindow::Paint(WindowSystem::INativeWindow& w, const C2DRectangle& area) {
  // Draws over the window's own pixels, and the whole tip whatever area says.
  Graphics::CBitmap target(Graphics::CreateBitmapContextForData(w.GetPixels(), w.GetSize(), 32));
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
      Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(target.GetPlatformBitmap())));
  if (surface) PaintTip(*surface, w.GetSize(), mText.c_str());
}

CTipWindow::CTipWindow(const std::string& text) : mText(ControlLook::MakeValidUtf8(text.c_str())) {}

CState& State() {
  // Built at the first call and shared by every window's watcher.
  static CState state;
  return state;
}

// A record still usable: its view alive and still in the window it was registered in.
CRecord* FindLive(std::int64_t tag) {
  for (CRecord& record : State().records) {
    if (record.tag != tag) continue;
    CViewNode* view = CViewNode::FromHandle(record.view);
    // A view moved to another window no longer counts. Tags are not reused, so no later record
    // could match, and -1 finds nothing because tags start at 1.
    if (!view || view->GetWindowHost() != record.host) return nullptr;
    return &record;
  }
  return nullptr;
}

void Hide() {
  // The tip and shownTag change together: -1 means no tip is on screen.
  State().tip.reset();
  State().shownTag = -1;
}

// The manager of one window: follows the pointer and times the hover.
class CWindowWatcher final : public IPointerWatcher {
 public:
  explicit CWindowWatcher(const IViewHost* host) : mHost(host), mFire(this, &CWindowWatcher::OnHover) {}
  ~CWindowWatcher() override {
    // The timer refers to mFire and the window to this object, so both links are cut before the
    // members go.
    StopTimer();
    SetPointerWatcher(mHost, nullptr);
  }

  void OnPointer(const C2DPoint& point, bool inside, bool pressed) override {
    // A pressed button counts as being over no rectangle, so it also cancels a hover still being
    // timed.
    const std::int64_t tag = inside && !pressed ? TagAt(point) : -1;
    if (pressed || tag != State().shownTag) {
      // Only for a tip of this window; a pointer report here must not close one that belongs to
      // another window.
      if (State().shownTag != -1 && HostOfShown() == mHost) Hide();
    }
    // Moving about inside the rectangle already shown keeps its tip and starts no new wait. Going
    // from shown tag 3 to tag 5 has hidden the tip above and goes on to time tag 5.
    if (tag == -1 || tag == State().shownTag) {
      StopTimer();
      mPending = -1;
      return;
    }
    // Resting starts over with every move inside another rectangle.
    StopTimer();
    mPending = tag;
    mPoint = point;
    mLoop = CRunLoop::GetCurrent();
    if (mLoop) mTimer = mLoop->AddTimer(mLoop->Now() + kHoverDelayNanoseconds, 0, &mFire);
  }

 private:
  static const IViewHost* HostOfShown() {
    const CRecord* record = FindLive(State().shownTag);
    return record ? record->host : nullptr;
  }

  std::int64_t TagAt(const C2DPoint& point) const {
    // The last registered wins where rectangles overlap.
    for (auto it = State().records.rbegin(); it != State().records.rend(); ++it) {
      // The liveness check must come before the line below uses the view.
      if (it->host != mHost || !FindLive(it->tag)) continue;
      // Rectangles are kept in view coordinates and the pointer comes in window coordinates: a
      // rectangle at (5, 5) in a view at (20, 30) is tested at (25, 35).
      const C2DPoint origin = it->view->ToWindow(it->rect.GetOrigin());
      if (C2DRectangle(origin, it->rect.GetSize()).Contains(point)) return it->tag;
    }
    return -1;
  }

  void StopTimer() {
    // Goes to the loop that took the timer. The id 0 means none, so repeated calls do nothing.
    if (mLoop && mTimer) mLoop->RemoveTimer(mTimer);
    mTimer = 0;
  }

  void OnHover() {
    mTimer = 0;
    const std::int64_t tag = mPending;
    mPending = -1;
    // Looked up again, since the rectangle may have been removed while the timer ran.
    CRecord* record = FindLive(tag);
    if (!record) return;
    CViewNode* view = record->view;
    const C2DPoint origin = view->ToWindow(C2DPoint());
    std::string text;
    // The text is read now, so it is the current one.
    if (!record->owner->GetTooltipText(C2DPoint(mPoint.x - origin.x, mPoint.y - origin.y), text)) return;
    IViewHost* host = view->GetWindowHost();
    if (!host) return;
    const C2DPoint screen = host->GetHostScreenPosition();
    Hide();
    // Window position, pointer and offset add up: (300, 200), (40, 50) and (12, 18) place the tip
    // at (352, 268).
    State().tip = CTipWindow::Show(text, C2DPoint(screen.x + mPoint.x + kOffset.x, screen.y + mPoint.y + kOffset.y));
    // Set only for a tip that exists; after a failed window shownTag stays -1, and the next move
    // times the hover again.
    if (State().tip) State().shownTag = tag;
  }

  const IViewHost* mHost;
  Core::TCommand<CWindowWatcher> mFire;
  CRunLoop* mLoop = nullptr;
  CRunLoop::TimerId mTimer = 0;
  // The tag the timer is running for, -1 for none; mPoint is the pointer position that started the
  // wait, in window coordinates.
  std::int64_t mPending = -1;
  C2DPoint mPoint;
};

}  // namespace Internal

std::int64_t AddRect(CViewNode* view, const C2DRectangle& rect, ITooltipOwner* owner) {
  // The owner is kept as a bare pointer and called at hover time, so it must call RemoveRect
  // before it ends, as CTooltipBase does in Detach.
  if (!CViewNode::FromHandle(view) || !owner) return -1;
  const IViewHost* host = view->GetWindowHost();
  if (!host) return -1;
  Internal::CState& state = Internal::State();
  const std::int64_t tag = state.nextTag++;
  state.records.push_back(Internal::CRecord{tag, view, rect, owner, host});
  // The first rectangle of a window makes an empty entry that the next line fills; later ones
  // share that watcher.
  auto& watcher = state.watchers[host];
  if (!watcher) watcher = std::make_unique<Internal::CWindowWatcher>(host);
  // Again each time: a window made where a gone one was has forgotten it.
  SetPointerWatcher(host, watcher.get());
  return tag;
}

void RemoveRect(std::int64_t tag) {
  Internal::CState& state = Internal::State();
  const auto it = std::find_if(state.records.begin(), state.records.end(),
                               [tag](const Internal::CRecord& r) { return r.tag == tag; });
  if (it == state.records.end()) return;
  // Copied out before erase makes the iterator invalid.
  const IViewHost* host = it->host;
  state.records.erase(it);
  if (state.shownTag == tag) Internal::Hide();
  // The window's manager goes with its last rectangle.
  const bool more = std::any_of(state.records.begin(), state.records.end(),
                                [host](const Internal::CRecord& r) { return r.host == host; });
  // Destroying the watcher also stops its timer and takes it off the window.
  if (!more) state.watchers.erase(host);
}

}  // namespace Orvel::GUI::Tooltips
