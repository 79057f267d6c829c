#pragma once
// Events that carry no platform message, and events that only point at one.
#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI {

// A message of nobody: every operation does nothing and answers null or 0. Its native face is
// itself, so handing it on is always safe and always a no-op.
class CDummyEvent : public virtual IEvent, public virtual INativeEvent {
 public:
  INativeEvent* GetNativeEvent() const override { return const_cast<CDummyEvent*>(this); }
  void CallSuperclass() override {}
  WindowSystem::WindowId GetReceiver() const override { return WindowSystem::WindowId::kNone; }
  int GetSelector() const override { return 0; }
  const PlatformEvent* GetPlatformEvent() const override { return nullptr; }
  const EventArguments* GetArguments() const override { return nullptr; }
};

// A plain event around an existing message (for example the pointer leaving a widget).
class CEvent : public virtual IEvent {
 public:
  explicit CEvent(INativeEvent* native) : mNative(native) {}
  INativeEvent* GetNativeEvent() const override { return mNative; }

 private:
  INativeEvent* mNative;
};

}  // namespace Orvel::GUI
