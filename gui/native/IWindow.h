#pragma once
// A top-level window: dialogs, setup and settings windows, the about box, hosted editors' windows.
// Positions are global top-left screen coordinates. The native handle is a window of the platform
// layer (null before the window exists and after it closed). Declared beside the native widgets,
// which are made in a window's content.
#include "gui/widgets/IWidget.h"

namespace Orvel::GUI {

class CDefaultButtonManager;

class IWindow : public virtual IObject, public virtual ISystemObject {
 public:
  virtual WindowSystem::WindowHandle GetNativeHandle() const = 0;
  // Above every other window, made key and shown.
  virtual void ShowOnTop() = 0;
  // The user closed the window (its close button); notified before the close event.
  virtual Core::IEventProvider* GetUserCloseEvent() = 0;
  // Every move and every resize.
  virtual Core::IEventProvider* GetFrameChangedEvent() = 0;
  // UTF-8; null counts as "".
  virtual void SetTitle(const char* title) = 0;
  // Valid until the next title change.
  virtual const char* GetTitle() = 0;
  virtual IWidget* GetContent() = 0;
  // owned: the window deletes the widget when it replaces it or is destroyed. The window's client
  // area follows the widget's size.
  virtual void SetContent(IWidget* widget, bool owned) = 0;
  // Which push button Return presses in this window; lives as long as the window object.
  virtual CDefaultButtonManager* GetDefaultButtonManager() = 0;
  // Escape closes the window when no widget takes it.
  virtual void SetCloseOnEscape(bool close) = 0;
  // The window closes with owner (a native window handle; null: none).
  virtual void SetOwnerWindow(WindowSystem::WindowHandle owner) = 0;
};

}  // namespace Orvel::GUI
