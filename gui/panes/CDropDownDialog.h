#pragma once
// A modal dialog that asks for one text out of a list: a message line, the drop-down list and the
// "Ok" and "Cancel" buttons, "Ok" being the default. Escape and the close box close it without an
// answer. Items are added before the dialog is made. GUI thread only.
#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "gui/controls/CButton.h"
#include "gui/native/CIsolationWidget.h"
#include "gui/panes/CDropDownList.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "gui/window/CWindow.h"

namespace Orvel::GUI::Dialogs {

class CDropDownDialog : public CWindow, public CWidgetEventsTarget {
 public:
  CDropDownDialog();
  ~CDropDownDialog() override;

  void SetMessage(const char* utf8);
  void AddItem(const char* utf8);
  // A titled, closable window under parent.
  bool CreateNativeWindow(WindowSystem::WindowHandle parent) { return CreateWindow(parent); }
  // Runs the made dialog until it closes: true for "Ok"; index gets the list's index for "Ok" and
  // "Cancel", -1 when the dialog closed otherwise. An installed scripted responder answers instead:
  // first a menu answer picks the list's item (empty: item 0 stays), then a button answer (0 "Ok",
  // 1 "Cancel", anything else closes the dialog).
  bool ShowModal(int& index);

  IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  bool OnOpen(const IWindowCreateEvent& event) override;

  // The parts, for tests and tools.
  Widgets::CDropDownList& GetList() { return mList; }
  Widgets::CButton& GetOkButton() { return mOk; }
  Widgets::CButton& GetCancelButton() { return mCancel; }
  const std::string& GetMessage() const { return mMessage; }

 protected:
  bool DoCreate(WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent); }
  // Return no widget took presses the default button, "Ok".
  bool OnWindowKey(const CInputMessage& message) override;

 private:
  // The message line, drawn in the control font.
  class CLabel final : public CCustomWidget {
   public:
    explicit CLabel(const std::string& text) : mText(text) {}
    void OnDraw(const CWidgetDrawContext& context) override;

   private:
    const std::string& mText;
  };

  void OnOk() { Answer(true); }
  void OnCancel() { Answer(false); }
  void Answer(bool accepted);

  // The window's face behind the parts.
  class CBackground final : public CCustomWidget {
   public:
    void OnDraw(const CWidgetDrawContext& context) override;
  };

  CBackground mContent;
  std::string mMessage;
  CLabel mLabel;
  Widgets::CDropDownList mList;
  Widgets::CButton mOk;
  Widgets::CButton mCancel;
  bool mAccepted = false;
  std::vector<std::string> mItems;
  int mLongest = 0;
  int mSelected = -1;
  Core::TCommand<CDropDownDialog> mOkCommand;
  Core::TCommand<CDropDownDialog> mCancelCommand;
  bool mSubscribed = false;
};

}  // namespace Orvel::GUI::Dialogs
