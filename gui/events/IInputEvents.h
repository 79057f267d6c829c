#pragma once
// The kinds of framework events. Positions are whole pixels in the receiving widget's coordinates,
// origin top-left.
#include <cstdint>

#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DRectangle.h"
#include "core/geometry/C2DSize.h"
#include "platform/windowing/events/IEvent.h"

namespace Orvel::GUI {

class IPositionEvent : public virtual IEvent {
 public:
  virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseEvent : public virtual IPositionEvent {
 public:
  // Indices of KeyCodes.h (ModifierIndex); any other index answers false.
  virtual bool IsModifierDown(int index) const = 0;
  // 0 left, 1 right, 2 third button; any other number answers false.
  virtual bool IsButtonDown(int button) const = 0;
  virtual bool IsAnyButtonDown() const = 0;
};

class IKeyEvent : public virtual IEvent {
 public:
  // One of KeyCodes.
  virtual std::uint8_t GetKey() const = 0;
  // The typed character with the modifiers applied when it is one code point of the basic
  // multilingual plane, else -1.
  virtual std::int32_t GetCharacter() const = 0;
  virtual bool IsModifierDown(int index) const = 0;
  // Callers multiply per-key steps by this count.
  virtual std::int32_t GetRepeatCount() const = 0;
  // The key's unit of the function-key block (KeyUnit: Home, End, Insert, ...) when it has one, else -1.
  virtual std::int32_t GetFunctionKey() const { return -1; }
};

class IMouseWheelEvent : public virtual IEvent {
 public:
  // Whole steps, positive away from the user; horizontal scrolling gives 0.
  virtual std::int32_t GetDelta() const = 0;
  virtual bool IsModifierDown(int index) const = 0;
};

class ISizeEvent : public virtual IEvent {
 public:
  virtual Core::C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent {
 public:
  virtual bool IsEnabled() const = 0;
};

class IWindowCreateEvent : public virtual IEvent {};

}  // namespace Orvel::GUI
