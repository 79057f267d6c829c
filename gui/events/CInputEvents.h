#pragma once
// Framework events over one input message. They copy nothing the message owns and live on the
// stack of whoever dispatches the message.
#include "gui/events/CDummyEvent.h"
#include "gui/events/IInputEvents.h"
#include "platform/windowing/events/InputMessage.h"

namespace Orvel::GUI {

// The modifier test of every event kind: one bit per index, false for other indices.
bool IsModifierDown(std::uint32_t modifiers, int index);

class CMouseEvent : public IMouseEvent {
 public:
  // The button states come from the dispatcher, not from the message.
  CMouseEvent(const CInputMessage& message, bool left, bool right, bool third)
      : mMessage(message), mLeft(left), mRight(right), mThird(third) {}

  INativeEvent* GetNativeEvent() const override { return mMessage.native; }
  Core::C2DPoint GetPosition() const override { return mMessage.position; }
  bool IsModifierDown(int index) const override { return GUI::IsModifierDown(mMessage.modifiers, index); }
  bool IsButtonDown(int button) const override;
  bool IsAnyButtonDown() const override;

 private:
  const CInputMessage& mMessage;
  bool mLeft, mRight, mThird;
};

class CKeyEvent : public IKeyEvent {
 public:
  explicit CKeyEvent(const CInputMessage& message) : mMessage(message) {}

  INativeEvent* GetNativeEvent() const override { return mMessage.native; }
  std::uint8_t GetKey() const override { return mMessage.key; }
  std::int32_t GetCharacter() const override { return mMessage.character; }
  bool IsModifierDown(int index) const override { return GUI::IsModifierDown(mMessage.modifiers, index); }
  std::int32_t GetRepeatCount() const override { return 1; }
  std::int32_t GetFunctionKey() const override { return mMessage.functionKey; }

 private:
  const CInputMessage& mMessage;
};

// Shift or Alt going down or up. Handing it on does nothing: the message it came from is handed on
// once by the dispatcher, whatever the targets did.
class CModifierKeyEvent : public IKeyEvent {
 public:
  CModifierKeyEvent(const CInputMessage& message, std::uint8_t key) : mMessage(message), mKey(key) {}

  INativeEvent* GetNativeEvent() const override { return mDummy.GetNativeEvent(); }
  std::uint8_t GetKey() const override { return mKey; }
  std::int32_t GetCharacter() const override { return -1; }
  bool IsModifierDown(int index) const override { return GUI::IsModifierDown(mMessage.modifiers, index); }
  std::int32_t GetRepeatCount() const override { return 1; }

 private:
  const CInputMessage& mMessage;
  CDummyEvent mDummy;
  std::uint8_t mKey;
};

class CMouseWheelEvent : public IMouseWheelEvent {
 public:
  explicit CMouseWheelEvent(const CInputMessage& message) : mMessage(message) {}

  INativeEvent* GetNativeEvent() const override { return mMessage.native; }
  std::int32_t GetDelta() const override { return mMessage.wheelDelta; }
  bool IsModifierDown(int index) const override { return GUI::IsModifierDown(mMessage.modifiers, index); }

 private:
  const CInputMessage& mMessage;
};

class CEnableEvent : public IEnableEvent {
 public:
  CEnableEvent(INativeEvent* native, bool enabled) : mNative(native), mEnabled(enabled) {}

  INativeEvent* GetNativeEvent() const override { return mNative; }
  bool IsEnabled() const override { return mEnabled; }

 private:
  INativeEvent* mNative;
  bool mEnabled;
};

// The three notifications below are made by the widget itself, not by a platform message.
class CSizeEvent : public ISizeEvent {
 public:
  explicit CSizeEvent(const Core::C2DSize& size) : mSize(size) {}

  INativeEvent* GetNativeEvent() const override { return mDummy.GetNativeEvent(); }
  Core::C2DSize GetSize() const override { return mSize; }

 private:
  CDummyEvent mDummy;
  Core::C2DSize mSize;
};

// The widget's new position in its parent's coordinates.
class CPositionEvent : public IPositionEvent {
 public:
  explicit CPositionEvent(const Core::C2DPoint& position) : mPosition(position) {}

  INativeEvent* GetNativeEvent() const override { return mDummy.GetNativeEvent(); }
  Core::C2DPoint GetPosition() const override { return mPosition; }

 private:
  CDummyEvent mDummy;
  Core::C2DPoint mPosition;
};

class COpenEvent : public IWindowCreateEvent {
 public:
  explicit COpenEvent(const Core::C2DRectangle& rectangle) : mRectangle(rectangle) {}

  INativeEvent* GetNativeEvent() const override { return mDummy.GetNativeEvent(); }
  // The rectangle the native object is created with.
  Core::C2DRectangle GetRectangle() const { return mRectangle; }

 private:
  CDummyEvent mDummy;
  Core::C2DRectangle mRectangle;
};

}  // namespace Orvel::GUI
