#pragma once
// The "General" tab of the settings dialog: the skin file with its "Browse..." button, the "Use global skin" box
// that greys both while it is ticked (preset mode only) and the output data refresh rate (global mode only). It
// edits the given objects in place. GUI thread only.
#include <memory>
#include <vector>

#include "core/commands/TCommand.h"
#include "datamodel/objects/CCaptureString.h"
#include "gui/controls/CButton.h"
#include "gui/layout/CGroupLayoutCell.h"
#include "gui/light/CTextLightWidget.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/panes/CScrollablePane.h"
#include "gui/text/CTextEditBoxBase.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "plugin/gui/SettingsPaneParams.h"
#include "widgets/CGUISysParamCheckBox.h"
#include "widgets/CGUISysParamTextEditBox.h"

namespace Orvel::Audio::Plugin {

class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
 public:
  // Nothing given is owned; all of it must outlive the pane. A null value gives neither its row nor its widgets.
  CGeneralSettingsPane(DataModel::Objects::CCaptureText& skinPath, BoolValue* useGlobalSkin, DoubleValue* refreshRate);
  CGeneralSettingsPane(const CGeneralSettingsPane&) = delete;
  CGeneralSettingsPane& operator=(const CGeneralSettingsPane&) = delete;
  ~CGeneralSettingsPane() override;

  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  void OnClose(const GUI::IEvent& event) override;

  // The file chooser for skins; a confirmed file becomes the path and joins the files the user picked.
  void Browse();

  GUI::Widgets::CTextEditBoxBase& GetPathField() { return mPathField; }
  GUI::Widgets::CButton& GetBrowseButton() { return mBrowseButton; }
  // Null in the mode without them.
  DataModel::GUIWidgets::CGUISysParamCheckBox* GetGlobalSkinBox() { return mGlobalSkinBox.get(); }
  DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshField() { return mRefreshField.get(); }
  GUI::CLightWidgetAdapter& GetContentView() { return mContent; }

 protected:
  bool DoCreate(GUI::IWidget& parent) override;

 private:
  GUI::LightWidgets::CTextLightWidget* AddLabel(const char* text);
  void TearDown();
  // A greyed field shows a grey face, not only grey text.
  void OnPathFieldEnabled();

  Core::TCommand<CGeneralSettingsPane> mBrowseCommand{this, &CGeneralSettingsPane::Browse};
  Core::TCommand<CGeneralSettingsPane> mPathEnabledCommand{this, &CGeneralSettingsPane::OnPathFieldEnabled};
  GUI::CLightWidgetAdapter mContent;
  GUI::Widgets::CTextEditBoxBase mPathField;
  GUI::Widgets::CButton mBrowseButton;
  // The switch link and the two parameters; the widgets below are deleted before it.
  std::unique_ptr<CGeneralSettingsPaneParams> mParams;
  std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> mGlobalSkinBox;
  std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> mRefreshField;
  std::unique_ptr<Layout::CGroupLayoutCell> mLayout;
};

}  // namespace Orvel::Audio::Plugin
