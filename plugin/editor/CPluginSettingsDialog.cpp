/*
 * Runs the settings window from construction to the user's answer. The constructor makes the MIDI
 * panes, OnOpen puts them into tabs above the two buttons, and the button commands record the
 * answer in mAccepted and close the window. A MIDI pane that was not made stays null, and OnOpen
 * and DeSerialize both go by that to know which tabs exist.
 */
#include "plugin/editor/CPluginSettingsDialog.h"

#include "core/serialization/IDataStream.h"
#include "graphics/surface/IDrawSurface.h"
#include "gui/layout/CLayoutOptions.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/native/ToolkitPalette.h"

namespace Orvel::Audio::Plugin {

namespace {

using Layout::CLayoutOptions;

// The cell comes from new and is not kept here; each caller passes it straight to AddCell.
GUI::CWidgetLayoutCell* SettingsDialogCell(GUI::IWidget& widget) {
  return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kRow);
}

}  // namespace

// The base is given the window's own events target. The call is qualified because the override in
// this class returns the dialog itself.
CPluginSettingsDialog::CPluginSettingsDialog(
    IConstMIDICCMessage& message, DataModel::Objects::CCaptureText& skinPath, const SettingsParams& inputParams,
    Containers::IVector<IMIDICCSetting>& inputSettings, const SettingsParams& outputParams,
    Containers::IVector<IMIDICCSetting>& outputSettings, DoubleValue* outputRefreshRate, BoolValue* useGlobalSkin,
    BoolValue* inputUseGlobal, BoolValue* outputUseGlobal, const MIDIPaneMaker& makePane)
    : GUI::CWidgetEventsTarget(CWindow::GetWidgetEventsTarget()),
      mGeneralPane(skinPath, useGlobalSkin, outputRefreshRate),
      mInputSettings(inputSettings),
      mOutputSettings(outputSettings) {
  if (makePane) {
    if (inputSettings.GetCount() > 0)
      mInputPane = makePane(CMIDIPaneArgs{message, inputParams, inputSettings, inputUseGlobal, false});
    if (outputSettings.GetCount() > 0)
      mOutputPane = makePane(CMIDIPaneArgs{message, outputParams, outputSettings, outputUseGlobal, true});
  }
  SetContent(&mRoot, false);
  SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog() {
  // Listeners go first, so a click cannot reach OnOk or OnCancel during the teardown.
  Unsubscribe();
  Close();
  // mRoot is a member and dies before the CWindow base, which must not be left pointing to it.
  SetContent(nullptr, false);
}

void CPluginSettingsDialog::Unsubscribe() {
  // The commands are null if the window was never opened.
  if (mOkCommand != nullptr) mOkButton.GetClickEvent()->RemoveAllListener(mOkCommand.get());
  if (mCancelCommand != nullptr) mCancelButton.GetClickEvent()->RemoveAllListener(mCancelCommand.get());
}

bool CPluginSettingsDialog::DoModal() {
  RunModal();
  // Still false when the window closed without either button, since only OnOk sets it.
  return mAccepted;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& writer) const {
  const int tab = const_cast<GUI::Widgets::CTabWidget&>(mTabs).GetSelectedTab();
  const bool version = writer.WriteInt("v", 0);
  const bool index = writer.WriteInt("tab", tab);
  // Both writes have already run, so a failed "v" does not skip "tab".
  return version && index;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& reader) {
  int version = 0;
  int tab = 0;
  if (!reader.ReadInt("v", version) || !reader.ReadInt("tab", tab)) return false;
  // An index without a tab this time (fewer tabs, or a damaged state) leaves the first tab shown.
  const int tabs = 1 + (mInputPane != nullptr ? 1 : 0) + (mOutputPane != nullptr ? 1 : 0);
  // Counted from the panes, so the check also works before OnOpen has added tabs. With only an
  // output pane there are 2 tabs: a stored 1 selects "Control Output", a stored 2 is ignored.
  if (tab >= 0 && tab < tabs) mTabs.SetSelectedTab(tab);
  return true;
}

bool CPluginSettingsDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
  if (!GUI::CWidgetEventsTarget::OnOpen(event)) return false;
  GUI::IWidget* root = GetContent();
  if (root == nullptr) return false;

  // A local cell: the layout is computed once, below, and the cells do not outlive this call.
  GUI::CWidgetLayoutCell column(root, 4, 4, 4, Layout::kColumn);
  column.SetAutoWidth(true);
  column.SetAutoHeight(true);
  mTabs.SetSize(Core::C2DSize(kTabsWidth, kTabsHeight));
  if (!mTabs.Create(*root)) return false;
  column.AddCell(SettingsDialogCell(mTabs), CLayoutOptions(), 1);
  mGeneralPane.SetSize(Core::C2DSize(kPaneWidth, kPaneHeight));
  // The order of the AddTab calls fixes the index that Serialize stores, with "General" at 0.
  mTabs.AddTab(&mGeneralPane, "General");
  if (mInputPane != nullptr) {
    mInputPane->SetSize(Core::C2DSize(kPaneWidth, kPaneHeight));
    mTabs.AddTab(mInputPane.get(), "Control Input");
  }
  if (mOutputPane != nullptr) {
    mOutputPane->SetSize(Core::C2DSize(kPaneWidth, kPaneHeight));
    mTabs.AddTab(mOutputPane.get(), "Control Output");
  }
  mTabs.SetSize(Core::C2DSize(kTabsWidth, kTabsHeight));

  auto* buttons = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, Layout::kRow);
  // A button that cannot be created is left out, and the dialog still opens.
  if (mOkButton.Create(*root)) {
    mOkButton.SetTitle("Ok");
    buttons->AddCell(SettingsDialogCell(mOkButton), CLayoutOptions(), 1);
  }
  if (mCancelButton.Create(*root)) {
    mCancelButton.SetTitle("Cancel");
    buttons->AddCell(SettingsDialogCell(mCancelButton), CLayoutOptions(), 1);
  }
  CLayoutOptions right;
  right.SetHAlign(Core::Align::kRight);
  column.AddCell(buttons, right, 1);
  column.EnableLayout(true);
  column.Layout(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));

  // The two commands are made together, so one test keeps a second opening from adding the
  // listeners twice.
  if (mOkCommand == nullptr) {
    mOkCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnOk);
    mCancelCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnCancel);
    mOkButton.GetClickEvent()->AddListener(mOkCommand.get());
    mCancelButton.GetClickEvent()->AddListener(mCancelCommand.get());
  }
  return true;
}

void CPluginSettingsDialog::OnClose(const GUI::IEvent& event) {
  // Detached, not destroyed: the panes keep their views until they go with the dialog.
  mTabs.RemoveAllTabs();
  GUI::CWidgetEventsTarget::OnClose(event);
}

void CPluginSettingsDialog::OnOk() {
  // Set before closing, because DoModal reads it once the modal run ends.
  mAccepted = true;
  Close();
}

void CPluginSettingsDialog::OnCancel() {
  mAccepted = false;
  Close();
}

void CPluginSettingsDialog::CBackground::OnDraw(const GUI::CWidgetDrawContext& context) {
  context.surface.SetFillColor(GUI::Palette::kWindow);
  context.surface.FillRectangle(context.dirty);
}

}  // namespace Orvel::Audio::Plugin
