#pragma once
// What both fine-edit dialogs are made of besides their field: the window that is its own open and
// close handler, the commands that close it when the field's focus changes, Return is released or the
// window loses the focus, and the liveness flag of a posted close. GUI thread only.
#include <memory>

#include "core/commands/TCommand.h"
#include "gui/text/CTextEditBoxBase.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "gui/window/CWindow.h"

namespace Orvel::DataModel::GUIWidgets {

class CFineEditDialogBase : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  CFineEditDialogBase(const CFineEditDialogBase&) = delete;
  CFineEditDialogBase& operator=(const CFineEditDialogBase&) = delete;

 protected:
  // field is the subclass's member: only referred to here, used once the subclass is built.
  explicit CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& field);
  ~CFineEditDialogBase() override = default;

  // The closing triggers on and off.
  void Subscribe();
  void Unsubscribe();
  // First thing in a subclass's destructor: a close still posted does nothing, the triggers are off, and
  // the window and the field's view go while the field and the content still exist.
  void CloseForDestruction();

 private:
  void OnWindowFocusChanged();

  GUI::Widgets::CTextEditBoxBase& mField;
  Core::TCommand<CFineEditDialogBase> mFocusCommand{this, &CFineEditDialogBase::OnWindowFocusChanged};
  Core::TCommand<CFineEditDialogBase> mCloseCommand{this, &CFineEditDialogBase::Close};
  // Cleared on destruction: a close still posted then does nothing.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Orvel::DataModel::GUIWidgets
