#pragma once
// What a program hosting the skin engine implements to add a widget kind of its own, and what the engine hands
// back to such a widget. On Linux the drawing context is the surface's cairo context: a drawer reaches it through
// graphics/surface/CairoAccess.h. Every operation runs on the GUI thread.
#include "SkinEngine/model/factory/ICustomAction.h"
#include "core/attributes/INamedAttributes.h"
#include "core/log/IMessageLog.h"

namespace Orvel::GUI {
class IEvent;
class IMouseEvent;
class IMouseWheelEvent;
class IKeyEvent;
}  // namespace Orvel::GUI
namespace Orvel::Graphics {
struct PlatformContext;
}

namespace Orvel::AppEngine {

class IAppGuiNotifier {
 public:
  // Asks for this rectangle of the widget, in its own coordinates, to be drawn again.
  virtual void Invalidate(int x, int y, int width, int height) = 0;
  virtual ~IAppGuiNotifier() = default;
};

// The model lookups of a custom action, and the widget's way back to the screen.
class IAppGuiConnect : public virtual IAppModelConnect {
 public:
  virtual IAppGuiNotifier* GetGuiNotifier() = 0;
};

class ICustomWidgetDrawer {
 public:
  // Natural size in pixels; -1 leaves the side to the layout.
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  // The size the layout gave, never negative.
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  // The context is translated to the widget's origin and clipped to it; its state is restored afterwards.
  virtual void Draw(Graphics::PlatformContext* context) = 0;
  virtual bool IsOpaque() = 0;
  virtual bool HitTest(int x, int y) = 0;
  virtual ~ICustomWidgetDrawer() = default;
};

// true: the key was taken (or, for AcceptsKey, is wanted).
class ICustomKeyboardHandler {
 public:
  virtual bool AcceptsKey(const GUI::IKeyEvent& event) = 0;
  virtual bool OnKeyDown(const GUI::IKeyEvent& event) = 0;
  virtual bool OnKeyUp(const GUI::IKeyEvent& event) = 0;
  virtual void OnFocus(const GUI::IEvent& event) = 0;
  virtual void OnLostFocus(const GUI::IEvent& event) = 0;
  virtual ~ICustomKeyboardHandler() = default;
};

// true: the event was handled and goes no further.
class ICustomMouseHandler {
 public:
  virtual bool OnLeftButtonDown(const GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftButtonUp(const GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftDoubleClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonDown(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonUp(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightDoubleClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseEnter(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseMove(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseHover(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseLeave(const GUI::IEvent& event) = 0;
  virtual bool OnMouseDrag(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseWheel(const GUI::IMouseWheelEvent& event) = 0;
  virtual ~ICustomMouseHandler() = default;
};

// A widget of a registered kind; its wrapper deletes it through this interface. The defaults make a widget that
// keeps no log, binds nothing, draws nothing and takes no input.
class ICustomWidget {
 public:
  // Returns the log installed before.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* /*log*/) { return nullptr; }
  // Runs twice per load: first against a model that only notes the ids asked for, then against the real one.
  virtual bool Connect(IAppGuiConnect& /*connection*/) { return true; }
  virtual void Disconnect() {}
  virtual ICustomWidgetDrawer* GetDrawer() { return nullptr; }
  virtual ICustomKeyboardHandler* GetKeyboardHandler() { return nullptr; }
  virtual ICustomMouseHandler* GetMouseHandler() { return nullptr; }
  virtual ~ICustomWidget() = default;
};

class ICustomWidgetFactory {
 public:
  // A new widget built from the element's attributes, owned by the caller, or null.
  virtual ICustomWidget* Create(const Containers::IConstNamedAttributes& attributes) const = 0;
  virtual ~ICustomWidgetFactory() = default;
};

}  // namespace Orvel::AppEngine
