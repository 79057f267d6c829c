/*
 * Shows the file or folder chooser in a modal window and turns clicks, keys and typing into calls
 * on the chooser model. RunChooserWindow puts the answer, the panel and the window on its stack,
 * builds the controls and loops until the answer has ended or the window is gone. Within the
 * panel, user actions change the model first, and Reload then copies its state back into the list
 * and the field. Follow and Confirm end the answer with a path; Cancel and a closed window end it
 * as cancelled. The first ending counts.
 */
#include "gui/dialogs/CFileDialogWindow.h"

#include <algorithm>

#include "core/files/FileSystem.h"
#include "datamodel/objects/CCaptureString.h"
#include "graphics/region/ISimple2DRegion.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/controls/CButton.h"
#include "gui/controls/ControlLook.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/menu/CDropDownListWidgetBase.h"
#include "gui/text/CTextEditBoxBase.h"
#include "gui/window/CWindow.h"
#include "platform/runloop/CRunLoop.h"
#include "platform/windowing/CGuiPump.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/windowing/WindowUtils.h"
#include "platform/windowing/events/KeyCodes.h"

#include "gui/dialogs/DialogColors.h"

namespace Orvel::GUI::Dialogs {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;
using System::CFolderListing;

namespace {

constexpr int kWidth = 520;
constexpr int kMargin = 12;
const C2DRectangle kUpRect(kMargin, 12, 60, 25);
const C2DRectangle kFolderRect(84, 12, kWidth - 84 - kMargin, 25);
const C2DRectangle kListRect(kMargin, 46, kWidth - 2 * kMargin, 270);
const C2DRectangle kNameLabelRect(kMargin, 326, 60, 24);
const C2DRectangle kNameRect(76, 326, kWidth - 76 - kMargin, 24);
const C2DRectangle kTypeLabelRect(kMargin, 358, 60, 25);
const C2DRectangle kTypeRect(76, 358, 220, 25);
// The file dialog's type row ends at 383 and its buttons span 395 to 420, which leaves the 12
// pixel margin below. A folder dialog has no name or type row, so its buttons move up to 331,
// under the list that ends at 316.
constexpr int kFileHeight = 432;
constexpr int kFolderHeight = 368;

// Places are counted from the right edge in steps of 88, a width of 80 plus a gap of 8: place 0
// starts at x 428, place 1 at 340.
C2DRectangle ButtonRect(int fromRight, int height) {
  return C2DRectangle(kWidth - kMargin - 80 - fromRight * 88, height - 37, 80, 25);
}

std::string DefaultTitle(const CFileDialogRequest& request, CChooserPanel::EMode mode) {
  if (request.title) return ControlLook::MakeValidUtf8(request.title->c_str());
  if (mode == CChooserPanel::EMode::kFolder) return "Choose Folder";
  return request.kind == CFileDialogRequest::EKind::kSave ? "Save" : "Open";
}

// Only the title and start folder pass to the model in folder mode, so file types, the default
// extension and the confirmation cannot affect it. The owner is not copied either;
// RunChooserWindow takes it from the caller's request.
CFileDialogRequest FolderRequest(const CFileDialogRequest& request) {
  CFileDialogRequest folder;
  folder.title = request.title;
  folder.folder = request.folder;
  return folder;
}

}  // namespace

class CChooserPanel::CGraphics final : public IWidgetGraphics {
 public:
  explicit CGraphics(CChooserPanel& panel) : mPanel(panel) {}

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& clip) override {
    surface.SetFillColor(kDialogBackground);
    surface.FillRectangle(clip.GetBounds());
    // A folder dialog's path field stands where a file dialog shows its folder.
    if (mPanel.mMode == EMode::kFolder) return;
    // The current folder (its bytes shown with replacement marks where they are no UTF-8).
    // A long one loses its start, so that the folders nearest the files stay readable.
    const std::string folder = ControlLook::ShortenPathFromStart(
        surface, ControlLook::MakeValidUtf8(mPanel.mModel.GetFolder().c_str()), kFolderRect.width);
    ControlLook::DrawTitle(surface, folder.c_str(), kFolderRect, Graphics::CTextFormat::kLeft, true);
    ControlLook::DrawTitle(surface, "Name:", kNameLabelRect, Graphics::CTextFormat::kLeft, true);
    ControlLook::DrawTitle(surface, "Type:", kTypeLabelRect, Graphics::CTextFormat::kLeft, true);
  }
  bool HitTest(const C2DPoint& /*point*/) override { return true; }
  bool IsTransparent() const override { return false; }
  void SetSize(const C2DSize& /*size*/) override {}

 private:
  CChooserPanel& mPanel;
};

class CChooserPanel::CFilter final : public Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler {
 public:
  explicit CFilter(CChooserPanel& panel) : mPanel(panel) {}
  IDropDownListEventsHandler* GetEventsHandler() override { return this; }
  void OnBeginSelection() override {}
  void OnItemSelected(int index) override { mPanel.SelectFilter(index); }
  void OnEndSelection() override {}

 private:
  CChooserPanel& mPanel;
};

// The method is a template argument, so each button gets its own command type that needs to hold
// nothing but the panel.
template <void (CChooserPanel::*Action)()>
class CChooserPanel::CAction final : public Core::ICommand {
 public:
  explicit CAction(CChooserPanel& panel) : mPanel(panel) {}
  void Execute() override { (mPanel.*Action)(); }

 private:
  CChooserPanel& mPanel;
};

CChooserPanel::CChooserPanel(const CFileDialogRequest& request, EMode mode, CChooserAnswer& answer)
    : mMode(mode),
      mModel(mode == EMode::kFolder ? FolderRequest(request) : request),
      mAnswer(answer),
      mGraphics(std::make_unique<CGraphics>(*this)),
      mList(std::make_unique<CFolderListWidget>()),
      mUp(std::make_unique<Widgets::CButton>()),
      mOk(std::make_unique<Widgets::CButton>()),
      mCancel(std::make_unique<Widgets::CButton>()),
      mFieldText(std::make_unique<DataModel::Objects::CCaptureText>()),
      mField(std::make_unique<Widgets::CTextEditBoxBase>(*mFieldText)),
      mFieldChanged(this, &CChooserPanel::OnFieldChanged) {
  SetSize(C2DSize(kWidth, mode == EMode::kFolder ? kFolderHeight : kFileHeight));
  // The filter exists in file mode only, so mFilter is null in a folder dialog and must be tested
  // before use.
  if (mode == EMode::kFile) mFilter = std::make_unique<CFilter>(*this);
}

CChooserPanel::~CChooserPanel() {
  // The events hold raw pointers to listeners that are declared after the controls and so are
  // destroyed before them; they are unregistered here while both sides still exist. Which button
  // an action belongs to is not recorded, so each is removed from all three.
  for (const auto& action : mActions) {
    mUp->GetClickEvent()->RemoveAllListener(action.get());
    mOk->GetClickEvent()->RemoveAllListener(action.get());
    mCancel->GetClickEvent()->RemoveAllListener(action.get());
  }
  mList->SetHandler(nullptr);
  mFieldText->GetValueChangedEvent().RemoveAllListener(&mFieldChanged);
  mField.reset();
}

// Creates the child controls inside the panel, connects them and fills them from the model. It can
// stop halfway with false; RunChooserWindow then closes the window, and the destructor copes with
// actions that were never added.
bool CChooserPanel::Build(Core::ViewHandle parentView) {
  if (!Create(parentView)) return false;
  const int height = GetSize().height;
  const auto place = [this](CWidget& widget, const C2DRectangle& rect) {
    widget.SetPosition(C2DPoint(rect.x, rect.y));
    widget.SetSize(C2DSize(rect.width, rect.height));
    return widget.CreateInWidget(*this);
  };
  if (!place(*mUp, kUpRect) || !place(*mList, kListRect) || !place(*mCancel, ButtonRect(1, height)) ||
      !place(*mOk, ButtonRect(0, height)))
    return false;
  mUp->SetTitle("Up");
  mCancel->SetTitle("Cancel");
  mOk->SetTitle(mMode == EMode::kFolder ? "Choose" : "OK");
  mOk->SetDefault(true);
  // mActions owns the commands and the events get plain pointers. Growth of the vector moves only
  // the unique_ptrs, so the pointers already registered stay valid.
  mActions.push_back(std::make_unique<CAction<&CChooserPanel::GoUp>>(*this));
  mUp->GetClickEvent()->AddListener(mActions.back().get());
  mActions.push_back(std::make_unique<CAction<&CChooserPanel::Confirm>>(*this));
  mOk->GetClickEvent()->AddListener(mActions.back().get());
  mActions.push_back(std::make_unique<CAction<&CChooserPanel::Cancel>>(*this));
  mCancel->GetClickEvent()->AddListener(mActions.back().get());
  if (mFilter) {
    mFilter->SetFont(ControlLook::GetControlFont());
    if (!place(*mFilter, kTypeRect)) return false;
    for (int i = 0; i < mModel.GetFilterCount(); ++i) mFilter->AddItem(mModel.GetFilterText(i).c_str());
    mFilter->SelectItem(mModel.GetSelectedFilter());
  }
  if (!place(*mField, mMode == EMode::kFolder ? kFolderRect : kNameRect)) return false;
  mField->SetFont(ControlLook::GetControlFont());
  mField->UseDialogColors();
  mFieldText->GetValueChangedEvent().AddListener(&mFieldChanged);
  mList->SetHandler(this);
  // In a folder dialog Return chooses (a double click enters a folder).
  mList->SetActivateOnReturn(mMode == EMode::kFile);
  Reload();
  return true;
}

void CChooserPanel::Reload() {
  const CFolderListing& listing = mModel.GetListing();
  std::vector<CFolderListWidget::CRow> rows;
  rows.reserve(listing.GetCount());
  // Row i must stay entry i of the listing, because the row handlers and Confirm use the list's
  // index directly on the model. Entries that cannot be chosen are therefore disabled and not left
  // out.
  for (std::size_t i = 0; i < listing.GetCount(); ++i) {
    const CFolderListing::EKind kind = listing.GetEntry(i).kind;
    CFolderListWidget::CRow row;
    row.text = mModel.GetDisplayName(i);
    row.folder = kind == CFolderListing::EKind::kFolder;
    // Only what can be chosen or entered is enabled: folders, and regular files in a file dialog.
    row.enabled = row.folder || (mMode == EMode::kFile && kind == CFolderListing::EKind::kFile);
    rows.push_back(std::move(row));
  }
  mList->SetRows(std::move(rows));
  SyncField();
  Invalidate();
}

// The text shown may differ from the model's bytes, since invalid UTF-8 is replaced for display.
// mSyncing makes OnFieldChanged ignore this write; otherwise the replacement marks would become
// the model's name, and the file with the original bytes could not be found. Clearing mFieldEdited
// marks the text as the model's own again.
void CChooserPanel::SyncField() {
  const std::string& shown = mMode == EMode::kFolder ? mModel.GetFolder() : mModel.GetName();
  mSyncing = true;
  mFieldText->SetValue(ControlLook::MakeValidUtf8(shown.c_str()).c_str());
  mSyncing = false;
  mFieldEdited = false;
}

void CChooserPanel::OnFieldChanged() {
  // Only what the user typed: the model keeps the exact bytes of a name or folder it set itself.
  if (mSyncing) return;
  mFieldEdited = true;
  // In a folder dialog the typed path is only flagged as edited here; Confirm reads it from the
  // field.
  if (mMode == EMode::kFile) mModel.SetName(mFieldText->GetValue());
}

void CChooserPanel::OnRowSelected(int index) {
  // In a folder dialog a selection leaves the path field alone; Confirm asks the list for the
  // selected row.
  if (mMode != EMode::kFile) return;
  mModel.SelectEntry(static_cast<std::size_t>(index));
  SyncField();
  Invalidate();
}

void CChooserPanel::OnRowActivated(int index) {
  std::string path;
  const CFileChooserModel::EAccept answer = mModel.ActivateEntry(static_cast<std::size_t>(index), path);
  // A folder dialog's rows only navigate: a folder is chosen by OK.
  if (answer == CFileChooserModel::EAccept::kChosen && mMode != EMode::kFile) return;
  Follow(answer, std::move(path));
}

// Acts on the model's answer, from OK, Return or a double click alike. Only an accepted choice
// ends the dialog; the other outcomes leave mAnswer open, so the modal loop goes on.
void CChooserPanel::Follow(CFileChooserModel::EAccept answer, std::string path) {
  switch (answer) {
    case CFileChooserModel::EAccept::kChosen: {
      const CFileDialogRequest& request = mModel.GetRequest();
      // The extension comes before the confirmation, so that the question is about the file really
      // chosen: "take" with "preset" is confirmed as "take.preset".
      if (mMode == EMode::kFile) path = WithDefaultExtension(std::move(path), request.defaultExtension);
      // Turned down (a file the user would rather not replace): the dialog stays for another choice.
      if (mMode == EMode::kFile && request.confirm && !request.confirm(path)) break;
      mAnswer.End(EDialogOutcome::kChosen, std::move(path));
      break;
    }
    case CFileChooserModel::EAccept::kNavigated:
      Reload();
      break;
    case CFileChooserModel::EAccept::kRefused:
      // Saying nothing would leave the user guessing why OK did nothing.
      if (!mModel.GetRefusal().empty())
        GUIUtils::ShowErrorMessageBox(
            GetOwnerWindow(), mModel.GetRefusal().c_str(),
            mModel.GetRequest().kind == CFileDialogRequest::EKind::kSave ? "Cannot Save" : "Cannot Open");
      break;
  }
}

void CChooserPanel::Confirm() {
  if (mMode == EMode::kFolder) {
    // Later steps override earlier ones: the current folder, then a typed folder, then the
    // selected row. With "/home" listed, "/tmp" typed and "me" selected, the result is "/home/me".
    std::string folder = mModel.GetFolder();
    const std::string typed = mFieldText->GetValue();
    // Only text the user edited counts, because untouched text may be a display form with replaced
    // bytes. It must also be absolute and name an existing folder; otherwise the current folder
    // stands.
    if (mFieldEdited && !typed.empty() && typed[0] == '/' && System::IsFolder(typed.c_str())) folder = typed;
    const int selected = mList->GetSelected();
    if (selected >= 0 && static_cast<std::size_t>(selected) < mModel.GetListing().GetCount()) {
      const CFolderListing::CEntry entry = mModel.GetListing().GetEntry(static_cast<std::size_t>(selected));
      if (entry.kind == CFolderListing::EKind::kFolder) {
        folder = mModel.GetFolder();
        // The root already ends in a slash, so "me" in "/" gives "/me" and not "//me".
        if (folder.back() != '/') folder += '/';
        folder.append(entry.name);
      }
    }
    mAnswer.End(EDialogOutcome::kChosen, std::move(folder));
    return;
  }
  std::string path;
  const CFileChooserModel::EAccept answer = mModel.Accept(path);
  Follow(answer, std::move(path));
}

void CChooserPanel::GoUp() {
  if (mModel.GoUp()) Reload();
}

void CChooserPanel::SelectFilter(int index) {
  // Choosing the type already in use does not rebuild the list.
  if (index == mModel.GetSelectedFilter()) return;
  mModel.SelectFilter(index);
  Reload();
}

IWidgetGraphics* CChooserPanel::GetGraphics() {
  return mGraphics.get();
}

namespace {

// Return confirms and Escape cancels when no control of the window took the key; the close box
// cancels.
class CChooserWindow final : public CWindow {
 public:
  // The window only refers to the panel, so the panel must outlive it; RunChooserWindow declares
  // the panel first for that reason.
  explicit CChooserWindow(CChooserPanel& panel) : mPanel(panel) {}

 protected:
  bool DoCreate(WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent, kClosablePanelStyle); }
  bool OnWindowKey(const CInputMessage& message) override {
    if (message.kind != EInputKind::kKeyDown) return false;
    if (message.key == KeyCodes::kReturn) {
      mPanel.Confirm();
      return true;
    }
    if (message.key == KeyCodes::kEscape) {
      mPanel.Cancel();
      return true;
    }
    return false;
  }

 private:
  CChooserPanel& mPanel;
};

}  // namespace

// Nested runs are possible, for example when a confirmation opens another chooser. All state is
// therefore local, except sShown, which is saved and put back. The caller's path is written only
// when something was chosen.
EDialogOutcome RunChooserWindow(const CFileDialogRequest& request, CChooserPanel::EMode mode, std::string& path) {
  CRunLoop* loop = CRunLoop::GetCurrent();
  if (loop == nullptr) return EDialogOutcome::kNotShown;
  // The panel keeps a reference to the answer, and the window one to the panel, so this order of
  // declaration destroys them safely in reverse.
  CChooserAnswer answer;
  CChooserPanel panel(request, mode, answer);
  CChooserWindow window(panel);
  window.SetSize(panel.GetSize());
  // The window stays hidden until it has its controls, title and position; ShowOnTop then brings
  // it up.
  window.Show(false);
  if (!window.CreateWithParent(request.owner)) return EDialogOutcome::kNotShown;
  if (!panel.Build(window.GetContentView())) {
    window.Close();
    return EDialogOutcome::kNotShown;
  }
  window.SetContent(&panel, false);
  window.SetTitle(DefaultTitle(request, mode).c_str());
  CenterWindow(window);
  window.ShowOnTop();
  if (mode == CChooserPanel::EMode::kFile && request.kind == CFileDialogRequest::EKind::kSave) {
    // A save names a file: typing replaces the name offered, and Return saves under what was typed.
    panel.GetField().SetFocus(true);
    panel.GetField().SelectAll();
  } else {
    // Choosing among what exists: the arrow keys walk the list, Return takes its selection.
    panel.GetList().SetFocus(true);
  }
  const WindowSystem::WindowHandle own = window.GetNativeHandle();
  // Checked before BeginModal, so that from there on there is a single way out, through EndModal
  // and the restored sShown.
  if (!WindowSystem::IsOwnWindow(own)) {
    window.Close();
    return EDialogOutcome::kNotShown;
  }
  CChooserPanel* const outer = CChooserPanel::sShown;
  CChooserPanel::sShown = &panel;
  WindowSystem::BeginModal(own);
  // Besides an answer, the loop ends when our window object is closed or the native window has
  // died; without those two tests it would wait for an answer that can no longer come.
  WindowSystem::RunModalLoop(*loop,
                             [&] { return answer.ended || !window.IsCreated() || !WindowSystem::IsWindowAlive(own); });
  WindowSystem::EndModal(own);
  CChooserPanel::sShown = outer;
  // Closed by the close box or with its server: cancelled.
  answer.End(EDialogOutcome::kCancelled);
  // The panel lives on this stack, so it is detached before the window closes.
  window.SetContent(nullptr, false);
  window.Close();
  window.FinishClose();
  if (answer.outcome == EDialogOutcome::kChosen) path = answer.path;
  return answer.outcome;
}

}  // namespace Orvel::GUI::Dialogs
