#pragma once
// The "Control Input" or "Control Output" tab of the settings dialog: a scrollable table with one row per
// parameter in which its MIDI control-change assignment is edited in place (automation for outputs, MIDI,
// channel, controller number with a "Learn" button, response, minimum and maximum), an "All Parameters " row
// that sets a column in every row, and, for the current preset, a "Use global setting" switch that greys the
// whole table. The table is built when the pane's view is made and torn down when it goes. GUI thread only.
#include <list>
#include <memory>
#include <vector>

#include "core/containers/IVector.h"
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "gui/native/CLightWidgetAdapter.h"
#include "gui/panes/CScrollablePane.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "plugin/gui/SettingsPaneParams.h"
#include "plugin/midi/IMIDICCMessage.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::DataModel::Objects {
class CCaptureParam;
class CCaptureParamLink;
class CMultipleCaptureParamLink;
}  // namespace Orvel::DataModel::Objects
namespace Orvel::Layout {
class CGroupLayoutCell;
}

namespace Orvel::Audio::Plugin {

class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget {
 public:
  using CParams =
      Containers::IConstVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>>;

  // Setting i belongs to parameter i; only the first min(settings, parameters) rows are shown. Nothing is owned;
  // the message (the GUI mirror of the last control change), the lists and the flag outlive the pane. Without
  // the flag there is no "Use global setting".
  CMIDICCSettingsPane(IConstMIDICCMessage& message, const CParams* parameters,
                      Containers::IVector<IMIDICCSetting>* settings, BoolValue* useGlobal);
  CMIDICCSettingsPane(const CMIDICCSettingsPane&) = delete;
  CMIDICCSettingsPane& operator=(const CMIDICCSettingsPane&) = delete;
  ~CMIDICCSettingsPane() override;

  // The dialog marks its "Control Output" pane before the pane is made.
  void SetOutputPane(bool output) { mOutput = output; }
  bool IsOutputPane() const { return mOutput; }

  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  void OnClose(const GUI::IEvent& event) override;

  // What the table shows, for the dialog's callers and tests; empty until the pane is made.
  struct CRow {
    GUI::IWidget* automation = nullptr;  // output pane only
    GUI::IWidget* midi = nullptr;
    GUI::IWidget* channel = nullptr;
    GUI::IWidget* number = nullptr;
    GUI::IWidget* learn = nullptr;
    GUI::IWidget* curve = nullptr;
    GUI::ILightWidget* min = nullptr;
    GUI::ILightWidget* max = nullptr;
    GUI::ILightWidget* name = nullptr;
    DataModel::Objects::CCaptureParam* learnParam = nullptr;
  };
  int GetRowCount() const { return static_cast<int>(mRows.size()); }
  const CRow& GetRow(int index) const { return mRows[static_cast<size_t>(index)]; }
  // The "All Parameters " row: its check boxes, channel field and response list (null where absent).
  const CRow& GetMasterRow() const { return mMaster; }
  GUI::IWidget* GetUseGlobalBox() const { return mUseGlobalBox; }
  int GetColumnCount() const { return mColumnCount; }
  GUI::CLightWidgetAdapter& GetContentView() { return mContent; }

 protected:
  bool DoCreate(GUI::IWidget& parent) override;

 private:
  friend struct CMIDICCSettingsPaneTestAccess;
  const DataModel::Objects::IConstParamInfo& ParamInfo(int index) const;
  int ParamCount() const;
  void BuildContent();
  void Teardown();
  // Keeps the object until the pane closes.
  template <class T>
  T* Keep(T* object);
  template <class T>
  T* KeepWidget(T* widget);
  MIDIParamWrapper* EnableParam(Core::IEnable& target);

  IConstMIDICCMessage& mMessage;
  const CParams* mParams = nullptr;
  Containers::IVector<IMIDICCSetting>* mSettings;
  BoolValue* mUseGlobal;
  bool mOutput = false;
  bool mBuilt = false;
  GUI::CLightWidgetAdapter mContent;

  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> mLearnLinks;
  std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> mMultiLinks;
  std::vector<std::unique_ptr<GUI::CWidget>> mWidgets;
  // Destroyed front to back, after the links and widgets that use them.
  std::list<std::shared_ptr<void>> mObjects;
  std::unique_ptr<CMIDICCSettingsPaneParams> mPaneParams;
  std::unique_ptr<Layout::CGroupLayoutCell> mLayout;

  std::vector<CRow> mRows;
  CRow mMaster;
  GUI::IWidget* mUseGlobalBox = nullptr;
  int mColumnCount = 0;
  // The heading texts in column order, the first line then the second ("" for a one-line or empty heading).
  std::vector<std::pair<const char*, const char*>> mHeadings;
};

}  // namespace Orvel::Audio::Plugin
