#pragma once
// A bare child window for a foreign editor (a hosted plug-in's): no back buffer, nothing painted and no
// input taken by us. The editor draws into it and may even destroy it; that costs a trapped X error only.
// Window ids are plain integers here, so that its includers see no X11 header.
#include <memory>

#include "core/geometry/C2DRectangle.h"

namespace Orvel::GUI::X11 {

class CXConnection;

class CXForeignChildWindow {
 public:
  // Sizes are held within 1..32767 on each side. Null without a server or when parent does not exist.
  static std::unique_ptr<CXForeignChildWindow> Create(unsigned long parent, const Core::C2DRectangle& rect);
  CXForeignChildWindow(const CXForeignChildWindow&) = delete;
  CXForeignChildWindow& operator=(const CXForeignChildWindow&) = delete;
  ~CXForeignChildWindow();

  unsigned long GetId() const { return mWindow; }
  Core::C2DSize GetSize() const { return mSize; }
  // Held within the same limits; an unchanged size sends nothing.
  void SetSize(const Core::C2DSize& size);

  // The size a request becomes.
  static Core::C2DSize Limit(const Core::C2DSize& size);

 private:
  CXForeignChildWindow(std::shared_ptr<CXConnection> connection, unsigned long window, const Core::C2DSize& size)
      : mConnection(std::move(connection)), mWindow(window), mSize(size) {}

  std::shared_ptr<CXConnection> mConnection;
  unsigned long mWindow;
  Core::C2DSize mSize;
};

}  // namespace Orvel::GUI::X11
