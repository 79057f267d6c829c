#pragma once
// Parameters and strings for the native parameter widgets, and a text field driven through its own
// targets in a tree of views without a server: the focus, typed characters, Return and Escape.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/objects/CParamValueToText.h"
#include "gui/events/CDummyEvent.h"
#include "gui/events/InputDispatch.h"
#include "gui/text/CTextEditBoxBase.h"

namespace OrvelTest {

// A real parameter on [min, max] holding value, formatted with one decimal as the plug-in's gains are.
inline std::unique_ptr<Orvel::DataModel::Objects::CCaptureParam> MakeParam(double min, double max, double value,
                                                                           const char* name = "Gain",
                                                                           const char* unit = "dB") {
  auto param = std::make_unique<Orvel::DataModel::Objects::CCaptureParam>();
  param->GetInfo().SetName(name);
  param->GetInfo().SetUnit(unit);
  param->GetInfo().SetValueToText(new Orvel::DataModel::Objects::CParamValueToText("%.1f", false, "{value}"), true);
  param->GetInfo().SetMin(min);
  param->GetInfo().SetMax(max);
  param->SetValue(value);
  return param;
}

// A parameter whose value reads as NaN, as a broken source would give it.
class CNaNParam final : public Orvel::DataModel::Objects::CCaptureParam {
 public:
  double GetValue() const override { return std::numeric_limits<double>::quiet_NaN(); }
};

// Every text a string took, in order.
class CStringObserver {
 public:
  explicit CStringObserver(Orvel::DataModel::Objects::CCaptureString& string) : mString(string) {
    string.GetValueChangedEvent().AddListener(&mOnValue);
  }
  ~CStringObserver() { mString.GetValueChangedEvent().RemoveAllListener(&mOnValue); }
  CStringObserver(const CStringObserver&) = delete;
  CStringObserver& operator=(const CStringObserver&) = delete;
  std::vector<std::string> seen;

 private:
  void OnValue() { seen.emplace_back(mString.GetValue() ? mString.GetValue() : "(null)"); }
  Orvel::DataModel::Objects::CCaptureString& mString;
  Orvel::Core::TCommand<CStringObserver> mOnValue{this, &CStringObserver::OnValue};
};

// A key release as the platform reports it (the field fires Return on the release).
class CKeyReleaseEvent final : public Orvel::GUI::CDummyEvent {
 public:
  int GetSelector() const override { return 3; }  // KeyRelease
};

// Drives a text field's own targets the way the dispatcher of a focused window does.
class CFieldDriver {
 public:
  explicit CFieldDriver(Orvel::GUI::Widgets::CTextEditBoxBase& box) : mBox(box) {}
  void Focus() { mBox.GetKeyboardTarget()->OnFocus(mEvent); }
  void Blur() { mBox.GetKeyboardTarget()->OnLostFocus(mEvent); }
  void Key(std::uint8_t key, std::int32_t character = -1, bool down = true) {
    Orvel::GUI::CInputMessage message;
    message.kind = down ? Orvel::GUI::EInputKind::kKeyDown : Orvel::GUI::EInputKind::kKeyUp;
    message.native = down ? static_cast<Orvel::GUI::INativeEvent*>(&mEvent) : &mRelease;
    message.key = key;
    message.character = character;
    Orvel::GUI::DispatchInput(message, mState, *mBox.GetMouseTarget(), *mBox.GetKeyboardTarget());
  }
  void Type(const std::string& text) {
    for (char c : text) Key(Orvel::GUI::KeyCodes::kCharacter, static_cast<unsigned char>(c));
  }
  // The caret to the end of the text.
  void End() { Key(Orvel::GUI::KeyCodes::kDown); }
  void Backspaces(int count) {
    for (int i = 0; i < count; ++i) Key(Orvel::GUI::KeyCodes::kBackspace);
  }
  // Down (the window's default handling writes the text), then up (the field's return event).
  void Return() {
    Key(Orvel::GUI::KeyCodes::kReturn, '\r', true);
    Key(Orvel::GUI::KeyCodes::kReturn, '\r', false);
  }

 private:
  Orvel::GUI::Widgets::CTextEditBoxBase& mBox;
  Orvel::GUI::CDummyEvent mEvent;
  CKeyReleaseEvent mRelease;
  Orvel::GUI::CInputState mState;
};

}  // namespace OrvelTest
