#pragma once
// Our file and folder dialogs on screen: a closable panel with Up and the current folder, the folder
// list, the name, the type filter (file dialogs) and OK / Cancel, run modally over a chooser model.
// GUI thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/commands/TCommand.h"
#include "gui/dialogs/CFileChooserModel.h"
#include "gui/dialogs/CFolderListWidget.h"
#include "gui/dialogs/FileDialogRequest.h"
#include "gui/native/CIsolationWidget.h"

namespace Orvel::DataModel::Objects {
class CCaptureText;
}

namespace Orvel::GUI::Widgets {
class CButton;
class CTextEditBoxBase;
}  // namespace Orvel::GUI::Widgets

namespace Orvel::GUI::Dialogs {

// How one run of a chooser panel ends.
struct CChooserAnswer {
  bool ended = false;
  EDialogOutcome outcome = EDialogOutcome::kCancelled;
  std::string path;
  void End(EDialogOutcome how, std::string chosen = std::string()) {
    if (ended) return;
    ended = true;
    outcome = how;
    path = std::move(chosen);
  }
};

class CChooserPanel : public CCustomWidget, private CFolderListWidget::IHandler {
 public:
  enum class EMode { kFile, kFolder };

  // File mode chooses as the request says; folder mode chooses a folder (files shown disabled) and
  // ignores the request's kind, file and types.
  CChooserPanel(const CFileDialogRequest& request, EMode mode, CChooserAnswer& answer);
  ~CChooserPanel() override;

  bool Build(Core::ViewHandle parentView);

  CFileChooserModel& GetModel() { return mModel; }
  CFolderListWidget& GetList() { return *mList; }
  Widgets::CButton& GetUpButton() { return *mUp; }
  Widgets::CButton& GetOkButton() { return *mOk; }
  Widgets::CButton& GetCancelButton() { return *mCancel; }
  // The name field of a file dialog, the path field of a folder dialog.
  Widgets::CTextEditBoxBase& GetField() { return *mField; }

  // What OK does: a file dialog accepts its name (a folder's name enters it); a folder dialog chooses
  // the selected folder, else a folder typed into the path field, else the current one.
  void Confirm();
  void Cancel() { mAnswer.End(EDialogOutcome::kCancelled); }
  void GoUp();
  void SelectFilter(int index);

  IWidgetGraphics* GetGraphics() override;

 private:
  friend EDialogOutcome RunChooserWindow(const CFileDialogRequest& request, EMode mode, std::string& path);
  friend struct CChooserPanelTestAccess;
  class CGraphics;
  class CFilter;
  template <void (CChooserPanel::*Action)()>
  class CAction;

  void OnRowSelected(int index) override;
  void OnRowActivated(int index) override;
  // Ends the dialog with a chosen path, or lists the folder the model entered.
  void Follow(CFileChooserModel::EAccept answer, std::string path);
  // Lists the model's folder again.
  void Reload();
  // The field shows the model's name (file dialog) or folder (folder dialog) again.
  void SyncField();
  void OnFieldChanged();

  EMode mMode;
  CFileChooserModel mModel;
  CChooserAnswer& mAnswer;
  std::unique_ptr<CGraphics> mGraphics;
  std::unique_ptr<CFolderListWidget> mList;
  std::unique_ptr<Widgets::CButton> mUp;
  std::unique_ptr<Widgets::CButton> mOk;
  std::unique_ptr<Widgets::CButton> mCancel;
  std::unique_ptr<CFilter> mFilter;
  // The value outlives the field bound to it.
  std::unique_ptr<DataModel::Objects::CCaptureText> mFieldText;
  std::unique_ptr<Widgets::CTextEditBoxBase> mField;
  Core::TCommand<CChooserPanel> mFieldChanged;
  bool mSyncing = false;
  bool mFieldEdited = false;
  std::vector<std::unique_ptr<Core::ICommand>> mActions;
  // The panel on screen now (innermost run), or null.
  static inline CChooserPanel* sShown = nullptr;
};

// Runs a chooser panel in a modal window of ours; kNotShown when no window can be made.
EDialogOutcome RunChooserWindow(const CFileDialogRequest& request, CChooserPanel::EMode mode, std::string& path);

// The view file dialogs use once InstallDialogWindows has run.
class CFileDialogWindowView final : public IFileDialogView {
 public:
  EDialogOutcome Run(const CFileDialogRequest& request, std::string& path) override {
    return RunChooserWindow(request, CChooserPanel::EMode::kFile, path);
  }
};

}  // namespace Orvel::GUI::Dialogs
