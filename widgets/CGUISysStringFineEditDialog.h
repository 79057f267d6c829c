#pragma once
// The small floating window in which the user types a writable string: the string twin of the
// parameter fine-edit dialog. Every keystroke writes the string; Escape puts back the text the
// string had when the dialog opened. GUI thread only.
#include <string>

#include "gui/native/CIsolationWidget.h"
#include "widgets/CFineEditDialogBase.h"
#include "widgets/CGUISysStringEditBox.h"

namespace Orvel::DataModel::GUIWidgets {

class CGUISysStringFineEditDialog : public CFineEditDialogBase {
 public:
  // The string is not owned and must outlive the dialog.
  explicit CGUISysStringFineEditDialog(Objects::ICaptureString& string);
  ~CGUISysStringFineEditDialog() override;
  CGUISysStringFineEditDialog(const CGUISysStringFineEditDialog&) = delete;
  CGUISysStringFineEditDialog& operator=(const CGUISysStringFineEditDialog&) = delete;

  bool CreateNativeWindow(GUI::WindowSystem::WindowHandle parent) { return CreatePanel(parent); }
  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  void OnClose(const GUI::IEvent& event) override;

  CGUISysStringEditBox& GetEditBox() { return mEditBox; }

 protected:
  bool DoCreate(GUI::WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent); }
  bool OnWindowKey(const GUI::CInputMessage& message) override;

 private:
  class CBackground final : public GUI::CCustomWidget {
   public:
    void OnDraw(const GUI::CWidgetDrawContext& context) override;
  };

  bool Refuse();

  CBackground mContent;
  CGUISysStringEditBox mEditBox;
  Objects::ICaptureString* mString;
  std::string mOpeningText;
};

}  // namespace Orvel::DataModel::GUIWidgets
