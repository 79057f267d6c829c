#pragma once
// Controls in a tree of views without a window, a check box that logs its clicks, a button that logs
// its default changes, and input sent through the native dispatcher.
#include <string>
#include <vector>

#include "gui/controls/CButton.h"
#include "gui/controls/CCheckBoxBase.h"
#include "gui/events/CInputEvents.h"
#include "gui/events/InputDispatch.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/views/CViewNode.h"
#include "platform/runloop/CRunLoop.h"

namespace OrvelTest {

using Log = std::vector<std::string>;

class CLogCommand : public Orvel::Core::ICommand {
 public:
  CLogCommand(Log* log, std::string entry) : mLog(log), mEntry(std::move(entry)) {}
  void Execute() override { mLog->push_back(mEntry); }

 private:
  Log* mLog;
  std::string mEntry;
};

// Logs "A+" and "A-" for SetDefault(true) and (false).
class CRecordingButton : public Orvel::GUI::Widgets::CButton {
 public:
  CRecordingButton(Log* log, std::string name) : mLog(log), mName(std::move(name)) {}
  void SetDefault(bool isDefault) override {
    mLog->push_back(mName + (isDefault ? "+" : "-"));
    CButton::SetDefault(isDefault);
  }

 private:
  Log* mLog;
  std::string mName;
};

// Logs "handler:1" (the state it reads) and, from its click event, "event:1".
class CTestCheckBox : public Orvel::GUI::Widgets::CCheckBoxBase {
 public:
  explicit CTestCheckBox(Log* log) : mHandler(this, log), mEvent(this, log) { GetClickEvent()->AddListener(&mEvent); }
  ~CTestCheckBox() override { GetClickEvent()->RemoveAllListener(&mEvent); }

 protected:
  Orvel::GUI::IButtonEventsHandler* GetEventsHandler() override { return &mHandler; }

 private:
  struct CHandler : Orvel::GUI::IButtonEventsHandler {
    CHandler(CTestCheckBox* box, Log* log) : box(box), log(log) {}
    void OnClick() override { log->push_back(std::string("handler:") + (box->IsChecked() ? "1" : "0")); }
    CTestCheckBox* box;
    Log* log;
  };
  struct CEventListener : Orvel::Core::ICommand {
    CEventListener(CTestCheckBox* box, Log* log) : box(box), log(log) {}
    void Execute() override { log->push_back(std::string("event:") + (box->IsChecked() ? "1" : "0")); }
    CTestCheckBox* box;
    Log* log;
  };
  CHandler mHandler;
  CEventListener mEvent;
};

// A content widget at the root of a tree of views that no window shows.
class CTestTree {
 public:
  CTestTree() : root(Orvel::Core::C2DRectangle(0, 0, 300, 200)) {
    loop.BindToCurrentThread();
    content.SetSize(Orvel::Core::C2DSize(300, 200));
    content.Create(&root);
  }
  // Creates the control at position under the content.
  template <class Control>
  bool Add(Control& control, Orvel::Core::C2DPoint position) {
    control.SetPosition(position);
    return control.Create(content);
  }

  Orvel::GUI::CRunLoop loop;
  Orvel::GUI::CViewNode root;
  Orvel::GUI::CCustomWidget content;
};

// A left click at point (the widget's coordinates) through the native dispatcher.
inline void ClickAt(Orvel::GUI::CWidget& widget, Orvel::Core::C2DPoint down, Orvel::Core::C2DPoint up) {
  using namespace Orvel::GUI;
  CInputState state;
  CDummyEvent native;
  CInputMessage message;
  message.native = &native;
  message.clickCount = 1;
  message.kind = EInputKind::kLeftDown;
  message.position = down;
  DispatchInput(message, state, *widget.GetMouseTarget(), *widget.GetKeyboardTarget());
  message.kind = EInputKind::kLeftUp;
  message.position = up;
  DispatchInput(message, state, *widget.GetMouseTarget(), *widget.GetKeyboardTarget());
}

inline void ClickAt(Orvel::GUI::CWidget& widget, Orvel::Core::C2DPoint point) {
  ClickAt(widget, point, point);
}

// A key going down with the modifiers (ModifierFlag bits).
inline Orvel::GUI::CInputMessage KeyMessage(std::uint8_t key, std::uint32_t modifiers = 0) {
  Orvel::GUI::CInputMessage message;
  message.kind = Orvel::GUI::EInputKind::kKeyDown;
  message.key = key;
  message.modifiers = modifiers;
  return message;
}

}  // namespace OrvelTest
