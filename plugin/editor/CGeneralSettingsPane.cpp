/*
 * Fills a scrolling pane with a column of widgets that edit values owned by the caller. The
 * constructor makes the bound widgets and attaches the listeners. Creating the pane runs the
 * base's DoCreate, whose open event brings OnOpen: it creates the native widgets inside mContent
 * and lays them out, and DoCreate then sets the content again. TearDown drops only the layout and
 * the light widgets, so the native widgets and their parameters last over a close and serve the
 * next open.
 */
#include "plugin/editor/CGeneralSettingsPane.h"

#include <memory>

#include "core/files/FileSystem.h"
#include "graphics/drawers/SimpleDrawers.h"
#include "gui/controls/ControlLook.h"
#include "gui/dialogs/CFileDialog.h"
#include "gui/layout/CLayoutOptions.h"
#include "gui/layout/CWidgetLayoutCell.h"
#include "gui/light/CLightWidgetLayoutCell.h"
#include "gui/light/CLightWidgets.h"
#include "gui/native/ToolkitPalette.h"
#include "plugin/paths/CPickedFiles.h"

namespace Orvel::Audio::Plugin {

namespace {

using GUI::CLightWidgetLayoutCell;
using GUI::CWidgetLayoutCell;
using Layout::CGroupLayoutCell;
using Layout::CLayoutOptions;

constexpr int kPathFieldWidth = 450;
constexpr int kPathFieldHeight = 20;
constexpr int kRefreshFieldWidth = 35;
constexpr Graphics::CRGBColor kPathFieldFace = GUI::Palette::kWell;
constexpr Graphics::CRGBColor kGreyedPathFieldFace = GUI::Palette::kDisabledWell;

CLayoutOptions PaneLeftAligned() {
  CLayoutOptions options;
  options.SetHAlign(Core::Align::kLeft);
  return options;
}

GUI::ILightWidget* MakePaneBackground() {
  return new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(GUI::Palette::kWindow, true), 1);
}

}  // namespace

// The listeners are attached before mParams is made, because its link may grey the path field at
// once and that change has to reach OnPathFieldEnabled.
CGeneralSettingsPane::CGeneralSettingsPane(DataModel::Objects::CCaptureText& skinPath, BoolValue* useGlobalSkin,
                                           DoubleValue* refreshRate)
    : GUI::CWidgetEventsTarget(CScrollablePane::GetWidgetEventsTarget()),
      mContent(MakePaneBackground(), 1),
      mPathField(skinPath) {
  mPathField.SetSize(Core::C2DSize(kPathFieldWidth, kPathFieldHeight));
  mPathField.UseDialogColors();
  mBrowseButton.GetClickEvent()->AddListener(&mBrowseCommand);
  mPathField.GetEnableChangedEvent()->AddListener(&mPathEnabledCommand);
  // The link greys the path field and the button while the flag is set, from the start.
  mParams = std::make_unique<CGeneralSettingsPaneParams>(
      useGlobalSkin, std::vector<Core::IEnable*>{&mPathField, &mBrowseButton}, refreshRate);
  // A missing parameter leaves the widget null, and OnOpen then leaves out its row.
  if (MIDIParamWrapper* flag = mParams->GetUseGlobalSkinParam())
    mGlobalSkinBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*flag);
  if (MIDIParamWrapper* rate = mParams->GetRefreshRateParam()) {
    mRefreshField = std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(*rate);
    // Shown without decimals: a rate of 59.6 appears as 60. The template adds no unit, since
    // OnOpen puts "Hz" beside the field.
    mRefreshField->GetControl().GetConverter().SetFormat("%.0f");
    mRefreshField->GetControl().GetConverter().SetTemplate("{value}");
    mRefreshField->SetSize(Core::C2DSize(kRefreshFieldWidth, mRefreshField->GetSize().height));
    // The dialog's field look, as the path field and the MIDI panes' number fields have it.
    mRefreshField->UseDialogColors();
  }
  // Sets the first face by hand: without the flag, or with it unset, the field stays enabled and
  // need not send an event.
  OnPathFieldEnabled();
}

CGeneralSettingsPane::~CGeneralSettingsPane() {
  // mContent is a member and dies before the scroll pane base, so the base has to let go of it
  // first.
  if (GetContent() == &mContent) SetContent(nullptr, false);
  mBrowseButton.GetClickEvent()->RemoveAllListener(&mBrowseCommand);
  mPathField.GetEnableChangedEvent()->RemoveAllListener(&mPathEnabledCommand);
  TearDown();
  // The widgets go before the parameters and the link they use.
  mGlobalSkinBox.reset();
  mRefreshField.reset();
  mParams.reset();
}

// The label hangs on the content's root and lasts until TearDown clears that root, so the returned
// pointer is only good for a cell of the current layout.
GUI::LightWidgets::CTextLightWidget* CGeneralSettingsPane::AddLabel(const char* text) {
  auto* label = new GUI::LightWidgets::CTextLightWidget(true);
  // The controls' own font, so that labels and fields match.
  label->GetTextDrawer().SetFont(GUI::ControlLook::GetControlFont());
  label->GetTextDrawer().SetTextColor(GUI::Palette::kText);
  label->GetText().SetValue(text);
  mContent.GetLightWidget()->AddChild(label, 1);
  return label;
}

bool CGeneralSettingsPane::DoCreate(GUI::IWidget& parent) {
  if (!CScrollablePane::DoCreate(parent)) return false;
  // The scroll view's clip is made after the open event: only now can the content move into it.
  SetContent(&mContent, false);
  return true;
}

bool CGeneralSettingsPane::OnOpen(const GUI::IWindowCreateEvent& event) {
  if (!GUI::CWidgetEventsTarget::OnOpen(event)) return false;
  // Clears what an earlier open left, or its labels would appear twice.
  TearDown();
  // The content comes first, as each widget below is created inside it; one that already exists is
  // used again.
  if (!mContent.IsCreated() && !mContent.Create(*this)) return false;
  SetContent(&mContent, false);

  mLayout = std::make_unique<CGroupLayoutCell>(0, 0, 15, 5, 5, Layout::kColumn);
  CGroupLayoutCell& column = *mLayout;
  const auto widgetCell = [](GUI::IWidget& widget) { return new CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kRow); };
  const auto labelCell = [this](const char* text) {
    return new CLightWidgetLayoutCell(AddLabel(text), 0, 0, 0, Layout::kRow);
  };

  if (mGlobalSkinBox != nullptr) {
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kRow);
    if (mGlobalSkinBox->Create(mContent)) row->AddCell(widgetCell(*mGlobalSkinBox), CLayoutOptions(), 1);
    row->AddCell(labelCell("Use global skin"), CLayoutOptions(), 1);
    column.AddCell(row, PaneLeftAligned(), 1);
  }
  column.AddCell(new CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kRow), CLayoutOptions(), 1);
  column.AddCell(labelCell("Skin file path:"), PaneLeftAligned(), 1);
  auto* pathRow = new CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kRow);
  mPathField.SetSize(Core::C2DSize(kPathFieldWidth, kPathFieldHeight));
  if (mPathField.Create(mContent)) pathRow->AddCell(widgetCell(mPathField), CLayoutOptions(), 1);
  if (mBrowseButton.Create(mContent)) {
    mBrowseButton.SetTitle("Browse...");
    pathRow->AddCell(widgetCell(mBrowseButton), CLayoutOptions(), 1);
  }
  column.AddCell(pathRow, PaneLeftAligned(), 1);
  if (mRefreshField != nullptr) {
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kRow);
    row->AddCell(labelCell("Output data refresh rate:"), CLayoutOptions(), 1);
    if (mRefreshField->Create(mContent)) row->AddCell(widgetCell(*mRefreshField), CLayoutOptions(), 1);
    row->AddCell(labelCell("Hz"), CLayoutOptions(), 1);
    column.AddCell(row, PaneLeftAligned(), 1);
  }
  // Layout is switched on once all rows are in. The column's size is read after Layout, because
  // the content takes its size from the finished column.
  column.EnableLayout(true);
  column.Layout(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
  mContent.SetSize(column.GetSize());
  return true;
}

void CGeneralSettingsPane::OnClose(const GUI::IEvent& event) {
  TearDown();
  GUI::CWidgetEventsTarget::OnClose(event);
}

void CGeneralSettingsPane::TearDown() {
  // The cells refer to the light widgets: they go first.
  mLayout.reset();
  if (GUI::ILightWidget* root = mContent.GetLightWidget()) root->RemoveAllChildren();
}

void CGeneralSettingsPane::OnPathFieldEnabled() {
  mPathField.SetBackgroundColor(mPathField.IsEnabled() ? kPathFieldFace : kGreyedPathFieldFace);
}

void CGeneralSettingsPane::Browse() {
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetFileTypes("Skin Files (*.xml)", "*.xml");
  const char* current = mPathField.GetText().GetValue();
  // Only a file that exists is offered as the start; with an empty path, or one whose file is
  // gone, the dialog opens without.
  if (current != nullptr && current[0] != '\0' && System::FileExists(current)) dialog.SetInitialFile(current);
  char* chosen = nullptr;
  if (!dialog.DoModal(this, chosen)) return;
  // The chosen path is an array this method has to free; owner does so on return, so chosen must
  // not be kept any longer.
  const std::unique_ptr<char[]> owner(chosen);
  // Picked here by the user: the editor may load it later, also from a saved state.
  CPickedFiles::GetShared().Add(EPickedKind::kSkin, chosen);
  // Set after the file has joined the picked ones, so that whoever hears the text change finds it
  // there already.
  mPathField.GetText().SetValue(chosen);
}

}  // namespace Orvel::Audio::Plugin
