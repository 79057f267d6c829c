#include "gui/menu/CPopupTracker.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/bitmaps/BitmapContext.h"
#include "graphics/bitmaps/CBitmap.h"
#include "graphics/surface/DrawSurfaces.h"
#include "gui/menu/CNativeMenu.h"
#include "gui/menu/MenuPainter.h"
#include "gui/native/CWidgetBase.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/windowing/NativeWindow.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// A pointer that moved at least this far since the menu opened makes the next release a choice (the
// press-drag-release gesture); before that, the release of the click that opened the menu is ignored.
constexpr int kDragDistance = 4;
// A pointer resting this close to the top or bottom edge of a level taller than the screen scrolls it,
// a step every tick.
constexpr int kScrollZone = 12;
constexpr uint64_t kScrollTickNanoseconds = 40000000;

bool IsViewAlive(Core::ViewHandle view) {
  return CWidgetBase::FromView(view) != nullptr;
}

class CTracker;

// One open level of the menu: its window and what it shows.
struct CLevel final : public WindowSystem::INativeWindowPainter {
  CTracker* tracker = nullptr;
  CNativeMenu* menu = nullptr;  // null once the menu is gone
  CMenuLayout layout;
  std::unique_ptr<WindowSystem::INativeWindow> window;
  C2DRectangle screen;  // where the window lies
  int highlighted = -1;
  int scroll = 0;
  bool leftward = false;  // opened to the left of its parent

  C2DPoint ToLevel(const C2DPoint& global) const { return C2DPoint(global.x - screen.x, global.y - screen.y); }
  int MaxScroll() const { return std::max(layout.size.height - screen.height, 0); }

  void Paint(WindowSystem::INativeWindow& w, const C2DRectangle& area) override {
    if (!menu) return;
    Graphics::CBitmap target(Graphics::CreateBitmapContextForData(w.GetPixels(), w.GetSize(), 32));
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
        Graphics::CreateDrawSurface(Graphics::CreateBitmapDrawingContext(target.GetPlatformBitmap())));
    if (!surface) return;
    surface->ClipToRect(area);
    PaintMenu(*surface, *menu, layout, highlighted, scroll, screen.height);
  }

  void OnEvent(WindowSystem::INativeWindow& w, const WindowSystem::CWindowEvent& event) override;
};

class CTracker final : public INativeMenuObserver {
 public:
  explicit CTracker(Core::ViewHandle view) : mView(view), mWatchView(view && IsViewAlive(view)) {}
  CTracker(const CTracker&) = delete;
  CTracker& operator=(const CTracker&) = delete;
  ~CTracker() override { Close(); }

  // Shows the first level and grabs pointer and keyboard; false (nothing left open) when either fails.
  bool Open(CNativeMenu& menu, const C2DPoint& global) {
    // Held for the menu's whole time, so that its windows share one connection and one screen size.
    mConnection = WindowSystem::HoldConnection();
    if (!mConnection) return false;
    mScreen = WindowSystem::GetScreenSize();
    if (!OpenLevel(menu, C2DRectangle(global, C2DSize()), false)) {
      Close();
      return false;
    }
    const WindowSystem::WindowHandle grabWindow = mLevels.front()->window->GetHandle();
    if (!WindowSystem::GrabInput(grabWindow)) {
      // Another client holds a grab (or the window went): without it the menu could never be answered.
      Close();
      return false;
    }
    mGrabbed = true;
    C2DPoint start;
    if (WindowSystem::GetPointerPosition(grabWindow, start)) mStart = start;
    return true;
  }

  void Run() {
    // The loop of the GUI thread; a menu opened where none runs gets one for its own time.
    std::unique_ptr<CRunLoop> own;
    CRunLoop* loop = CRunLoop::GetCurrent();
    if (!loop) {
      own = std::make_unique<CRunLoop>();
      loop = own.get();
    }
    mLoop = loop;
    WindowSystem::RunModalLoop(*loop, [this] { return IsFinished(); });
    StopScrolling();
    mLoop = nullptr;
    // The windows go while the loop they may have registered with still exists.
    Close();
  }

  CPopupTracker::CChoice GetChoice() const { return mChoice; }

  void OnEvent(CLevel& level, const WindowSystem::CMenuInput& input) {
    if (mDone) return;
    switch (input.kind) {
      case WindowSystem::EMenuInput::kMove:
        OnMotion(input.root);
        break;
      case WindowSystem::EMenuInput::kPress:
        OnButton(input, true);
        break;
      case WindowSystem::EMenuInput::kRelease:
        OnButton(input, false);
        break;
      case WindowSystem::EMenuInput::kKey:
        OnKey(input.key);
        break;
      case WindowSystem::EMenuInput::kGone:
        // Taken away from outside: the grab went with it.
        if (level.window && input.window == level.window->GetId()) Dismiss();
        break;
      default:
        break;
    }
  }

  // INativeMenuObserver
  void OnNativeMenuChanged(CNativeMenu& menu) override {
    for (size_t depth = 0; depth < mLevels.size(); ++depth) {
      CLevel& level = *mLevels[depth];
      if (level.menu != &menu) continue;
      level.layout = LayoutMenu(menu);
      Place(level, C2DPoint(level.screen.x, level.screen.y));
      level.scroll = std::min(level.scroll, level.MaxScroll());
      if (!IsHighlightable(menu, level.highlighted)) level.highlighted = -1;
      level.window->Invalidate(C2DRectangle(C2DPoint(), level.screen.GetSize()));
      // The open submenu stays only while its item still leads to it.
      if (depth + 1 < mLevels.size()) {
        const CNativeMenu::CItem* item = menu.GetItem(level.highlighted);
        if (!item || !item->enabled || item->submenu != mLevels[depth + 1]->menu) {
          CloseLevelsAfter(depth);
          break;
        }
      }
    }
  }

  void OnNativeMenuDestroyed(CNativeMenu& menu) override {
    for (auto& level : mLevels)
      if (level->menu == &menu) level->menu = nullptr;
    Dismiss();
  }

 private:
  bool IsFinished() const {
    return mDone || !mConnection || !mConnection->IsAlive() || (mWatchView && !IsViewAlive(mView));
  }

  void Dismiss() {
    mChoice = CPopupTracker::CChoice();
    mDone = true;
  }

  void Choose(CLevel& level, int index) {
    mChoice.menu = level.menu;
    mChoice.index = index;
    mDone = true;
  }

  // Size and position of a level from its layout: at origin, moved to stay on screen; a level taller
  // than the screen is cut to it and scrolls.
  void Place(CLevel& level, const C2DPoint& origin) {
    const C2DSize size(std::min(level.layout.size.width, mScreen.width),
                       std::min(level.layout.size.height, mScreen.height));
    const int x = std::clamp(origin.x, 0, std::max(mScreen.width - size.width, 0));
    const int y = std::clamp(origin.y, 0, std::max(mScreen.height - size.height, 0));
    level.screen = C2DRectangle(x, y, size.width, size.height);
    if (level.window) {
      level.window->SetSize(size);
      level.window->SetPosition(C2DPoint(x, y));
    }
  }

  // anchor: the point (first level) or the screen rectangle of the item that opens it (cascades).
  bool OpenLevel(CNativeMenu& menu, const C2DRectangle& anchor, bool cascade) {
    auto level = std::make_unique<CLevel>();
    level->tracker = this;
    level->menu = &menu;
    level->layout = LayoutMenu(menu);
    C2DPoint origin = anchor.GetOrigin();
    if (cascade) {
      const CLevel& parentLevel = *mLevels.back();
      const C2DRectangle& parent = parentLevel.screen;
      const int width = std::min(level->layout.size.width, mScreen.width);
      const int right = parent.x + parent.width - 2;
      const int left = parent.x - width + 2;
      const bool fitsRight = right + width <= mScreen.width;
      const bool fitsLeft = left >= 0;
      // A cascade keeps the way its parent went: turning back would cover the levels before it. Where neither side
      // has room, the roomier one.
      const bool roomierLeft = parent.x > mScreen.width - (parent.x + parent.width);
      level->leftward =
          parentLevel.leftward ? fitsLeft || (!fitsRight && roomierLeft) : !fitsRight && (fitsLeft || roomierLeft);
      origin.x = level->leftward ? left : right;
      origin.y = anchor.y - MenuMetrics::kBorder - MenuMetrics::kPadding;
    }
    Place(*level, origin);
    level->window =
        WindowSystem::INativeWindow::Create(WindowSystem::WindowId::kNone, level->screen, "CPopupMenu", level.get());
    if (!level->window) return false;
    WindowSystem::INativeWindow& window = *level->window;
    WindowSystem::SetWindowRole(window.GetHandle(), WindowSystem::EWindowRole::kPopupMenu);
    window.Invalidate(C2DRectangle(C2DPoint(), level->screen.GetSize()));
    window.Show(true);
    window.Raise();
    menu.AddObserver(this);
    mLevels.push_back(std::move(level));
    return true;
  }

  // Keeps the levels up to depth; the deeper ones close.
  void CloseLevelsAfter(size_t depth) {
    while (mLevels.size() > depth + 1) {
      std::unique_ptr<CLevel> level = std::move(mLevels.back());
      mLevels.pop_back();
      Forget(level->menu);
    }
  }

  void Forget(CNativeMenu* menu) {
    if (!menu) return;
    for (const auto& level : mLevels)
      if (level->menu == menu) return;  // still shown by another level
    menu->RemoveObserver(this);
  }

  void Close() {
    if (mGrabbed && mConnection && mConnection->IsAlive()) WindowSystem::ReleaseInput();
    mGrabbed = false;
    if (!mLevels.empty()) CloseLevelsAfter(0);
    if (!mLevels.empty()) {
      std::unique_ptr<CLevel> level = std::move(mLevels.back());
      mLevels.pop_back();
      Forget(level->menu);
    }
    mConnection.reset();
  }

  // The deepest level under the point (cascades lie above their parents), or null.
  CLevel* LevelAt(const C2DPoint& global, size_t* depth) {
    for (size_t i = mLevels.size(); i-- > 0;) {
      if (mLevels[i]->screen.Contains(global)) {
        if (depth) *depth = i;
        return mLevels[i].get();
      }
    }
    return nullptr;
  }

  void SetHighlight(size_t depth, int index) {
    CLevel& level = *mLevels[depth];
    if (level.highlighted == index) return;
    level.highlighted = index;
    level.window->Invalidate(C2DRectangle(C2DPoint(), level.screen.GetSize()));
  }

  void EnsureVisible(CLevel& level, int index) {
    if (index < 0 || index >= static_cast<int>(level.layout.items.size())) return;
    const C2DRectangle& rect = level.layout.items[static_cast<size_t>(index)];
    const int inner = level.screen.height - 2 * (MenuMetrics::kBorder + MenuMetrics::kPadding);
    int scroll = level.scroll;
    if (rect.y - MenuMetrics::kBorder - MenuMetrics::kPadding < scroll)
      scroll = rect.y - MenuMetrics::kBorder - MenuMetrics::kPadding;
    if (rect.y + rect.height - MenuMetrics::kBorder - MenuMetrics::kPadding > scroll + inner)
      scroll = rect.y + rect.height - MenuMetrics::kBorder - MenuMetrics::kPadding - inner;
    ScrollTo(level, scroll);
  }

  void ScrollTo(CLevel& level, int scroll) {
    scroll = std::clamp(scroll, 0, level.MaxScroll());
    if (scroll == level.scroll) return;
    level.scroll = scroll;
    level.window->Invalidate(C2DRectangle(C2DPoint(), level.screen.GetSize()));
  }

  void MoveHighlight(size_t depth, int step) {
    CLevel& level = *mLevels[depth];
    if (!level.menu) return;
    const int count = level.menu->GetCount();
    int index = level.highlighted >= 0 ? level.highlighted : (step > 0 ? -1 : count);
    for (int tried = 0; tried < count; ++tried) {
      index += step;
      if (index < 0) index = count - 1;
      if (index >= count) index = 0;
      if (IsHighlightable(*level.menu, index)) {
        CloseLevelsAfter(depth);
        SetHighlight(depth, index);
        EnsureVisible(level, index);
        return;
      }
    }
  }

  void OpenSubmenu(size_t depth, int index, bool highlightFirst) {
    CLevel& level = *mLevels[depth];
    const CNativeMenu::CItem* item = level.menu ? level.menu->GetItem(index) : nullptr;
    if (!item || !item->enabled) return;
    CNativeMenu* submenu = CNativeMenu::FromHandle(item->submenu);
    if (!submenu) return;
    CloseLevelsAfter(depth);
    C2DRectangle anchor = level.layout.items[static_cast<size_t>(index)];
    anchor.x += level.screen.x;
    anchor.y += level.screen.y - level.scroll;
    if (!OpenLevel(*submenu, anchor, true)) return;
    if (highlightFirst) MoveHighlight(mLevels.size() - 1, 1);
  }

  void OnMotion(const C2DPoint& global) {
    if (!mMoved && (std::abs(global.x - mStart.x) >= kDragDistance || std::abs(global.y - mStart.y) >= kDragDistance))
      mMoved = true;
    mPointer = global;
    Hover(global);
    if (ScrollDirection() == 0) {
      StopScrolling();
    } else if (!mScrollTimer && mLoop) {
      mScrollTimer = mLoop->AddTimer(mLoop->Now() + kScrollTickNanoseconds, kScrollTickNanoseconds, &mScrollTick);
    }
  }

  // -1 or 1 while the pointer rests at an edge of a level that can still scroll that way, else 0.
  int ScrollDirection() {
    CLevel* level = LevelAt(mPointer, nullptr);
    if (!level || level->MaxScroll() == 0) return 0;
    const int y = mPointer.y - level->screen.y;
    if (y < kScrollZone && level->scroll > 0) return -1;
    if (y >= level->screen.height - kScrollZone && level->scroll < level->MaxScroll()) return 1;
    return 0;
  }

  void OnScrollTick() {
    const int direction = mDone ? 0 : ScrollDirection();
    if (direction == 0) {
      StopScrolling();
      return;
    }
    CLevel* level = LevelAt(mPointer, nullptr);
    ScrollTo(*level, level->scroll + direction * std::max(level->layout.itemHeight / 2, 1));
    // The item under the resting pointer changed.
    Hover(mPointer);
  }

  void StopScrolling() {
    if (mScrollTimer && mLoop) mLoop->RemoveTimer(mScrollTimer);
    mScrollTimer = 0;
  }

  void Hover(const C2DPoint& global) {
    size_t depth = 0;
    CLevel* level = LevelAt(global, &depth);
    if (!level) {
      // Outside every level: the deepest one shows no highlight.
      SetHighlight(mLevels.size() - 1, -1);
      return;
    }
    int index = level->menu ? MenuItemAt(level->layout, level->ToLevel(global), level->scroll) : -1;
    if (!level->menu || !IsHighlightable(*level->menu, index)) index = -1;
    if (index == level->highlighted && (index >= 0 || depth + 1 == mLevels.size())) return;
    CloseLevelsAfter(depth);
    SetHighlight(depth, index);
    if (index >= 0 && level->menu->GetItem(index)->submenu) OpenSubmenu(depth, index, false);
  }

  void OnButton(const WindowSystem::CMenuInput& event, bool press) {
    const C2DPoint global = event.root;
    size_t depth = 0;
    CLevel* level = LevelAt(global, &depth);
    if (event.button >= 4 && event.button <= 7) {
      // The wheel scrolls a level taller than the screen.
      if (press && level && event.button <= 5) {
        ScrollTo(*level,
                 level->scroll + (event.button == 4 ? -1 : 1) * MenuMetrics::kScrollStep * level->layout.itemHeight);
        Hover(global);
      }
      return;
    }
    if (press) {
      if (!level) {
        Dismiss();  // a click outside
        return;
      }
      mPressSeen = true;
      Hover(global);
      return;
    }
    // The release of the click that opened the menu chooses nothing.
    if (!mPressSeen && !mMoved) return;
    if (!level) {
      Dismiss();
      return;
    }
    const int index = level->menu ? MenuItemAt(level->layout, level->ToLevel(global), level->scroll) : -1;
    // Disabled items, separators and submenu items leave the menu open.
    if (level->menu && level->menu->IsChoosable(index)) Choose(*level, index);
  }

  void OnKey(WindowSystem::EMenuKey key) {
    const size_t depth = mLevels.size() - 1;
    CLevel& level = *mLevels[depth];
    switch (key) {
      case WindowSystem::EMenuKey::kEscape:
        Dismiss();
        break;
      case WindowSystem::EMenuKey::kUp:
        MoveHighlight(depth, -1);
        break;
      case WindowSystem::EMenuKey::kDown:
        MoveHighlight(depth, 1);
        break;
      case WindowSystem::EMenuKey::kRight:
        OpenSubmenu(depth, level.highlighted, true);
        break;
      case WindowSystem::EMenuKey::kLeft:
        if (depth > 0) CloseLevelsAfter(depth - 1);
        break;
      case WindowSystem::EMenuKey::kEnter:
        if (level.menu && level.menu->IsChoosable(level.highlighted))
          Choose(level, level.highlighted);
        else
          OpenSubmenu(depth, level.highlighted, true);
        break;
      default:
        break;
    }
  }

  std::vector<std::unique_ptr<CLevel>> mLevels;
  std::unique_ptr<WindowSystem::IConnectionHold> mConnection;
  Core::ViewHandle mView;
  bool mWatchView;
  C2DSize mScreen;
  C2DPoint mStart;
  bool mMoved = false;
  bool mPressSeen = false;
  bool mDone = false;
  bool mGrabbed = false;
  CPopupTracker::CChoice mChoice;

  class CScrollTick final : public Core::ICommand {
   public:
    explicit CScrollTick(CTracker* tracker) : mTracker(tracker) {}
    void Execute() override { mTracker->OnScrollTick(); }

   private:
    CTracker* mTracker;
  };
  CScrollTick mScrollTick{this};
  CRunLoop* mLoop = nullptr;
  CRunLoop::TimerId mScrollTimer = 0;
  C2DPoint mPointer;
};

void CLevel::OnEvent(WindowSystem::INativeWindow&, const WindowSystem::CWindowEvent& event) {
  tracker->OnEvent(*this, event.menu);
}

}  // namespace

CPopupTracker::CChoice CPopupTracker::Track(CNativeMenu& menu, const C2DPoint& global, Core::ViewHandle view) {
  CTracker tracker(view);
  if (!tracker.Open(menu, global)) return CChoice();
  tracker.Run();
  return tracker.GetChoice();
}

}  // namespace Orvel::GUI
