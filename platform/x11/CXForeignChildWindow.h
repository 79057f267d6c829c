#pragma once
// The X11 side of a foreign editor's bare child window: an editor that destroys it costs a trapped X error only.
#include <cstdint>
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/ForeignChildWindow.h"

namespace Orvel::GUI::X11 {

class CXConnection;

class CXForeignChildWindow final : public WindowSystem::IForeignChildWindow {
 public:
  static std::unique_ptr<CXForeignChildWindow> Create(WindowSystem::WindowId parent, const Core::C2DRectangle& rect);
  CXForeignChildWindow(const CXForeignChildWindow&) = delete;
  CXForeignChildWindow& operator=(const CXForeignChildWindow&) = delete;
  ~CXForeignChildWindow() override;

  WindowSystem::WindowId GetId() const override { return Core::MakeWindowId(mWindow); }
  Core::C2DSize GetSize() const override { return mSize; }
  void SetSize(const Core::C2DSize& size) override;

 private:
  CXForeignChildWindow(std::shared_ptr<CXConnection> connection, std::uintptr_t window, const Core::C2DSize& size)
      : mConnection(std::move(connection)), mWindow(window), mSize(size) {}

  std::shared_ptr<CXConnection> mConnection;
  std::uintptr_t mWindow;
  Core::C2DSize mSize;
};

}  // namespace Orvel::GUI::X11
