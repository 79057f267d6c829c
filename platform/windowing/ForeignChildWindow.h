#pragma once
// A bare child window for a foreign editor (a hosted plug-in's): no back buffer, nothing painted and no input
// taken by us. The editor draws into it and may even destroy it.
#include <cstdint>
#include <memory>

#include "core/geometry/C2DRectangle.h"
#include "platform/windowing/WindowHandles.h"

namespace Orvel::GUI::WindowSystem {

class IForeignChildWindow {
 public:
  // Sizes are held within 1..32767 on each side. Null without a server or when parent does not exist.
  static std::unique_ptr<IForeignChildWindow> Create(WindowId parent, const Core::C2DRectangle& rect);
  // The size a request becomes.
  static Core::C2DSize Limit(const Core::C2DSize& size);

  virtual ~IForeignChildWindow() = default;

  virtual WindowId GetId() const = 0;
  virtual Core::C2DSize GetSize() const = 0;
  // Held within the same limits; an unchanged size sends nothing.
  virtual void SetSize(const Core::C2DSize& size) = 0;
};

}  // namespace Orvel::GUI::WindowSystem
