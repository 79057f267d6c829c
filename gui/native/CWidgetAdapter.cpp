/*
 * Foreign windows are wrapped as widgets here, at most one adapter per window id, through a
 * mutex-guarded table. A lookup by window makes the adapter on a miss: its constructor follows the
 * window, takes over the reported frame, enters the table and then joins the adapter list. Later
 * reports arrive through Impl and either update the frame or end the adapter. Letting go has two
 * paths, Detach while the window still exists and OnDealloc once it is destroyed; both clear the
 * window id, which keeps the destructor from detaching again.
 */
#include "gui/native/CWidgetAdapter.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "gui/events/CDummyEvent.h"
#include "gui/native/WidgetAdapterTables.h"
#include "gui/views/CViewNode.h"
#include "gui/widgets/CLockedList.h"
#include "platform/windowing/WindowSystem.h"

namespace Orvel::GUI {

using Core::C2DPoint;
using Core::C2DSize;

namespace WidgetAdapterTables {

CTable& Table() {
  static CTable table;
  return table;
}

CLockedList& AdapterList() {
  // Statics are destroyed in reverse order of construction, so any static this call sets up before
  // the list is built outlives the list, which still has windows to detach at unload.
  WindowSystem::PrepareConnection();
  static CLockedList list;
  return list;
}

}  // namespace WidgetAdapterTables

struct CWidgetAdapter::Impl final : public WindowSystem::IForeignWindowClient {
  CWidgetAdapter* owner = nullptr;
  WindowSystem::FollowHandle follow = nullptr;
  WindowSystem::WindowId window{};
  // Set only while the adapter is in the adapter list, so one whose Attach failed is not removed
  // from a list it never joined.
  bool listed = false;

  void OnForeignWindowChange(WindowSystem::EStructureChange change, const Core::C2DRectangle& geometry) override {
    if (change == WindowSystem::EStructureChange::kConfigured) {
      owner->OnConfigured(geometry.GetOrigin(), geometry.GetSize());
    } else if (change == WindowSystem::EStructureChange::kDestroyed) {
      CDummyEvent dummy;
      owner->OnDealloc(dummy);  // deletes the adapter and this object
    }
  }
};

IWidget* CWidgetAdapter::GetWidgetForView(Core::ViewHandle view) {
  if (!view) return nullptr;
  if (CViewNode* node = CViewNode::FromHandle(view)) return node->GetWidget();
  return FindAdapter(view);
}

IWidget* CWidgetAdapter::GetWidgetForWindow(WindowSystem::WindowId window) {
  if (window == WindowSystem::WindowId::kNone) return nullptr;
  if (CWidgetAdapter* found = FindAdapter(window)) return found;
  auto* adapter = new CWidgetAdapter(window);
  // The constructor cannot return a failure, so a failed Attach shows up as an adapter without a
  // view.
  if (!adapter->IsCreated()) {
    delete adapter;
    return nullptr;
  }
  return adapter;
}

CWidgetAdapter* CWidgetAdapter::FindAdapter(Core::ViewHandle view) {
  if (!view) return nullptr;
  WidgetAdapterTables::CTable& table = WidgetAdapterTables::Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // The table is keyed by window, so finding a view takes a scan. The cast gives the same handle
  // that AttachView(this) stored.
  for (const auto& entry : table.entries)
    if (static_cast<Core::ViewHandle>(entry.second) == view) return entry.second;
  return nullptr;
}

CWidgetAdapter* CWidgetAdapter::FindAdapter(WindowSystem::WindowId window) {
  WidgetAdapterTables::CTable& table = WidgetAdapterTables::Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.entries.find(window);
  return found == table.entries.end() ? nullptr : found->second;
}

WindowSystem::WindowId CWidgetAdapter::GetWindowId() const {
  return mImpl->window;
}

CWidgetAdapter::CWidgetAdapter(WindowSystem::WindowId window) : mImpl(std::make_unique<Impl>()) {
  mImpl->owner = this;
  if (!Attach(window)) return;
  HandleFrameChange();
  WidgetAdapterTables::AdapterList().Add(this);
  mImpl->listed = true;
}

bool CWidgetAdapter::Attach(WindowSystem::WindowId window) {
  if (FindAdapter(window)) return false;
  WindowSystem::CForeignWindow found;
  mImpl->follow = WindowSystem::FollowForeignWindow(window, mImpl.get(), found);
  if (!mImpl->follow) return false;
  mImpl->window = window;
  mSize = found.size;
  mPosition = found.position;
  GetRuntimeClass(GetPlainViewClass(), "GUIWidgetAdapter");
  // The view of an adopted window is the adapter itself: no number stands for a pointer.
  AttachView(this);
  BindToCurrentThread();
  // StartTracking does nothing without a view, so AttachView has to come first.
  StartTracking();
  {
    // Registration comes last, so a lookup cannot find an adapter that is only half set up.
    WidgetAdapterTables::CTable& table = WidgetAdapterTables::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.entries.emplace(window, this);
  }
  return true;
}

void CWidgetAdapter::Detach() {
  StopTracking();
  if (mImpl->window == WindowSystem::WindowId::kNone) return;
  {
    WidgetAdapterTables::CTable& table = WidgetAdapterTables::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.entries.find(mImpl->window);
    if (found != table.entries.end() && found->second == this) table.entries.erase(found);
  }
  // The handle is copied out and the fields are cleared before the call, so anything reached from
  // it already sees the adapter as let go.
  const WindowSystem::FollowHandle follow = mImpl->follow;
  mImpl->follow = nullptr;
  mImpl->window = WindowSystem::WindowId::kNone;
  WindowSystem::StopFollowingForeignWindow(follow, true);
  ForgetView();
}

void CWidgetAdapter::OnDealloc(INativeEvent& event) {
  const WindowSystem::WindowId window = mImpl->window;
  {
    // The entry goes first, so handlers of the destroy event no longer find this adapter. The lock
    // is released before they run, because a lookup from a handler would lock the same
    // non-recursive mutex.
    WidgetAdapterTables::CTable& table = WidgetAdapterTables::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.entries.erase(window);
  }
  CWidgetBase::OnDealloc(event);
  const WindowSystem::FollowHandle follow = mImpl->follow;
  mImpl->follow = nullptr;
  // With kNone here the destructor skips Detach, which would try to give events back to a window
  // that no longer exists.
  mImpl->window = WindowSystem::WindowId::kNone;
  // The window is gone: nothing is given back to it.
  WindowSystem::StopFollowingForeignWindow(follow, false);
  if (mImpl->listed) WidgetAdapterTables::AdapterList().Remove(this);
  mImpl->listed = false;
  delete this;
}

CWidgetAdapter::~CWidgetAdapter() {
  if (mImpl->window != WindowSystem::WindowId::kNone) Detach();
  if (mImpl->listed) WidgetAdapterTables::AdapterList().Remove(this);
}

void CWidgetAdapter::OnConfigured(const C2DPoint& position, const C2DSize& size) {
  // HandleFrameChange reads the frame through GetSize and GetPosition, so both members must be
  // stored before it runs.
  mPosition = position;
  mSize = size;
  HandleFrameChange();
}

}  // namespace Orvel::GUI
