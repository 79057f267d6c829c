#pragma once
// The modal settings window of the editor, in its "Current Preset Settings" or "Global Settings" form: the tabs
// "General", "Control Input" and "Control Output" (each MIDI tab only with settings to show) over the objects it is
// given, and "Ok" and "Cancel". It applies nothing: DoModal tells the caller whether the user confirmed. It
// remembers the tab shown ("v", "tab"), so that the next opening in the same mode shows it again. Made on the
// caller's stack for one use; GUI thread only.
#include <functional>
#include <memory>

#include "core/commands/TCommand.h"
#include "core/containers/IVector.h"
#include "core/serialization/ISerializable.h"
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/objects/IConstParamInfo.h"
#include "gui/controls/CButton.h"
#include "gui/native/CWidget.h"
#include "gui/panes/CTabWidget.h"
#include "gui/widgets/IWidgetEventsTarget.h"
#include "gui/window/CWindow.h"
#include "plugin/editor/CGeneralSettingsPane.h"
#include "plugin/midi/IMIDICCMessage.h"
#include "plugin/midi/IMIDICCSetting.h"

namespace Orvel::Audio::Plugin {

using SettingsParams =
    Containers::IConstVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>>;

// What a MIDI tab edits: one setting per parameter, the learn mirror and the pane's use-global flag (may be null).
struct CMIDIPaneArgs {
  IConstMIDICCMessage& message;
  const SettingsParams& params;
  Containers::IVector<IMIDICCSetting>& settings;
  BoolValue* useGlobal;
  bool output;
};

// Makes the pane of a MIDI tab (the dialog owns it); null leaves the tab out.
using MIDIPaneMaker = std::function<std::unique_ptr<GUI::CWidget>(const CMIDIPaneArgs& args)>;
// The editor's MIDI CC settings pane.
std::unique_ptr<GUI::CWidget> MakeMIDICCSettingsPane(const CMIDIPaneArgs& args);

class CPluginSettingsDialog : public virtual Serialization::ISerializable,
                              public GUI::CWindow,
                              public GUI::CWidgetEventsTarget {
 public:
  // Fixed for the whole program.
  static constexpr int kTabsWidth = 700;
  static constexpr int kTabsHeight = 540;
  static constexpr int kPaneWidth = 685;
  static constexpr int kPaneHeight = 510;

  // Nothing given is owned; all of it must outlive the dialog. Null values leave their rows out.
  CPluginSettingsDialog(IConstMIDICCMessage& message, DataModel::Objects::CCaptureText& skinPath,
                        const SettingsParams& inputParams, Containers::IVector<IMIDICCSetting>& inputSettings,
                        const SettingsParams& outputParams, Containers::IVector<IMIDICCSetting>& outputSettings,
                        DoubleValue* outputRefreshRate, BoolValue* useGlobalSkin, BoolValue* inputUseGlobal,
                        BoolValue* outputUseGlobal, const MIDIPaneMaker& makePane = MakeMIDICCSettingsPane);
  CPluginSettingsDialog(const CPluginSettingsDialog&) = delete;
  CPluginSettingsDialog& operator=(const CPluginSettingsDialog&) = delete;
  ~CPluginSettingsDialog() override;

  // A titled, closable window (not a panel) owned by parent.
  bool CreateNativeWindow(GUI::WindowSystem::WindowHandle parent) { return CreateWindow(parent); }
  GUI::IWidgetEventsTarget* GetWidgetEventsTarget() override { return this; }
  // Runs until the window closes; true only when "Ok" closed it.
  bool DoModal();

  // "v" 0 and "tab", the tab shown last.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // Selects the stored tab when both values are there; a tab that does not exist leaves the first one.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  // Builds the tabs and buttons; false without a content widget.
  bool OnOpen(const GUI::IWindowCreateEvent& event) override;
  // Takes the tabs away quietly, so that the selected index stays for Serialize.
  void OnClose(const GUI::IEvent& event) override;

  GUI::Widgets::CTabWidget& GetTabs() { return mTabs; }
  CGeneralSettingsPane& GetGeneralPane() { return mGeneralPane; }
  // Null when the maker made none.
  GUI::CWidget* GetInputPane() { return mInputPane.get(); }
  GUI::CWidget* GetOutputPane() { return mOutputPane.get(); }
  // The assignments the MIDI tabs edit.
  Containers::IVector<IMIDICCSetting>& GetInputSettings() { return mInputSettings; }
  Containers::IVector<IMIDICCSetting>& GetOutputSettings() { return mOutputSettings; }
  GUI::Widgets::CButton& GetOkButton() { return mOkButton; }
  GUI::Widgets::CButton& GetCancelButton() { return mCancelButton; }
  bool IsAccepted() const { return mAccepted; }

 protected:
  bool DoCreate(GUI::WindowSystem::WindowHandle parent) override { return CreateNativeWindow(parent); }

 private:
  // The window's face behind the tabs and buttons.
  class CBackground final : public GUI::CCustomWidget {
   public:
    void OnDraw(const GUI::CWidgetDrawContext& context) override;
  };

  void OnOk();
  void OnCancel();
  void Unsubscribe();

  std::unique_ptr<Core::ICommand> mOkCommand;
  std::unique_ptr<Core::ICommand> mCancelCommand;
  CBackground mRoot;
  GUI::Widgets::CTabWidget mTabs;
  CGeneralSettingsPane mGeneralPane;
  std::unique_ptr<GUI::CWidget> mInputPane;
  std::unique_ptr<GUI::CWidget> mOutputPane;
  GUI::Widgets::CButton mOkButton;
  GUI::Widgets::CButton mCancelButton;
  bool mAccepted = false;
  Containers::IVector<IMIDICCSetting>& mInputSettings;
  Containers::IVector<IMIDICCSetting>& mOutputSettings;
};

}  // namespace Orvel::Audio::Plugin
