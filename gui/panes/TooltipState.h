/*
 * Holds the registered rectangles, one pointer watcher per window and the single tip on screen,
 * joined by tags. The window keys and record pointers own nothing; the watchers and the tip are
 * owned here.
 */
#pragma once
// The tooltips' process-wide state, shared by CTooltipManager.cpp and what the tests read of it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/C2DRectangle.h"
#include "gui/panes/CTooltipManager.h"
#include "platform/windowing/NativeWindow.h"

namespace Orvel::GUI {
class IViewHost;
}
namespace Orvel::GUI::Tooltips {
struct TooltipsTestAccess;
}

namespace Orvel::GUI::Tooltips::Internal {

struct CRecord {
  std::int64_t tag;
  CViewNode* view;
  Core::C2DRectangle rect;
  ITooltipOwner* owner;
  // The window at registration; FindLive compares it with the view's present one.
  const IViewHost* host;
};

// The tip window.
class CTipWindow final : public WindowSystem::INativeWindowPainter {
 public:
  static std::unique_ptr<CTipWindow> Show(const std::string& text, const Core::C2DPoint& screenPoint);
  void Paint(WindowSystem::INativeWindow& w, const Core::C2DRectangle& area) override;

 private:
  friend struct Tooltips::TooltipsTestAccess;
  explicit CTipWindow(const std::string& text);

  std::string mText;
  // Painted through the enclosing object, which therefore has to live as long as the window.
  std::unique_ptr<WindowSystem::INativeWindow> mWindow;
};

class CWindowWatcher;

struct CState {
  std::vector<CRecord> records;
  // Only ever counts up, so an old tag cannot name a newer rectangle.
  std::int64_t nextTag = 1;
  std::map<const IViewHost*, std::unique_ptr<CWindowWatcher>> watchers;
  std::unique_ptr<CTipWindow> tip;
  std::int64_t shownTag = -1;
};

CState& State();

}  // namespace Orvel::GUI::Tooltips::Internal
