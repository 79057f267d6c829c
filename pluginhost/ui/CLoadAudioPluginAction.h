#pragma once
// The skin action that hosts a VST plug-in: it follows the skin property that holds the plug-in, publishes the
// plug-in's state through skin parameters, shows the plug-in's editor in a window of its own, offers the menu that
// loads, copies, pastes and removes plug-ins, and drives the skin's mapping controls from hosted parameters.
// Everything runs on the GUI thread: the hosted parameters' reports from the plug-in's own threads are delivered here.
#include <cstdint>
#include <memory>
#include <vector>

#include "SkinEngine/model/InterfaceIds.h"
#include "SkinEngine/model/factory/ICustomAction.h"
#include "core/commands/TCommand.h"
#include "core/ownership/IRefCountItem.h"
#include "core/string/CCharString.h"
#include "plugin/hosting/IAudioPlugin.h"
#include "pluginhost/ui/CHostedEditorWindow.h"
#include "pluginhost/ui/CHostedEventsWake.h"
#include "pluginhost/ui/CHostedParamsMapping.h"
#include "pluginhost/ui/CHostedPluginClipboard.h"
#include "pluginhost/ui/CHostedPluginLoader.h"
#include "pluginhost/ui/CHostedUndoTracking.h"
#include "pluginhost/ui/CParameterListener.h"
#include "pluginhost/ui/LoadPluginSkinObjects.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
class ISkinModel;
class ISkinUI;
}  // namespace Orvel::AppEngine
namespace Orvel::GUI {
class CPopupMenu;
}
namespace Orvel::System {
class IClipboard;
}

namespace Orvel::Audio::PluginHost {
class CParamsMappingTable;
class CPluginEditorWindow;
class IAudioPluginPropertyValue;
}  // namespace Orvel::Audio::PluginHost

namespace Orvel::Audio::PluginHost {

class CLoadAudioPluginAction : public AppEngine::ICustomAction {
 public:
  using Param = AppEngine::SkinObject::Param;
  using ConstParam = AppEngine::SkinObject::ConstParam;
  using String = AppEngine::SkinObject::String;
  using CustomProperty = AppEngine::SkinObject::CustomProperty;

  // The position that means "none set": the window is centred.
  static constexpr double kNoPosition = CHostedEditorWindow::kNoPosition;

  // The mapping's listeners, by their old names.
  using CParamLearner = CHostedParamsMapping::CParamLearner;
  using CMappedParameter = CHostedParamsMapping::CMappedParameter;

  // None of the references is owned. changeReport and preferences may be null.
  CLoadAudioPluginAction(AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                         Core::ICommand* changeReport, AppEngine::ISkinModel* preferences);
  CLoadAudioPluginAction(const CLoadAudioPluginAction&) = delete;
  CLoadAudioPluginAction& operator=(const CLoadAudioPluginAction&) = delete;
  // Memory only: the owner disconnects first.
  ~CLoadAudioPluginAction() override;

  // The element's attributes, with their two defaults.
  void ReadAttributes(const Containers::IConstNamedAttributes& attributes);

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  // True when the plug-in property, the sample rate and "alive" were found.
  bool Connect(AppEngine::IAppModelConnect& model) override;
  void Disconnect() override;
  // The action's menu.
  void Execute() override;

  // Loading, replacing and unloading.
  void LoadPluginFile(const char* path, int32_t shellId);
  void ChoosePluginFile();
  void CopyPlugin();
  bool CanPastePlugin() const;
  void PastePlugin();
  void RemovePlugin();
  void ToggleEditor();
  void CenterEditor();
  void ToggleBypass();
  void ToggleTrackUndo();
  void ShowEditor(bool show, bool writeParam);
  void ShowEditorOrReportError(bool show, bool writeParam);

  // Mapping and learning.
  bool ToggleMapping(CParamsMappingTable& table, int paramIndex);
  bool MapParameter(int paramIndex);
  void MapParameterCommand(int paramIndex);
  void MapAllParameters();
  void ToggleLearnMode();

  // Null: the system clipboard. Not owned.
  void SetClipboard(System::IClipboard* clipboard) { mClipboard.SetClipboard(clipboard); }
  // False: every plug-in is refused as one that cannot be loaded, with the reason in the alerts.
  void SetHostingAllowed(bool allowed) { mLoader.SetHostingAllowed(allowed); }
  bool IsHostingAllowed() const { return mLoader.IsHostingAllowed(); }

  // What the menu and the tests read.
  const Core::CCharString& GetId(int field) const { return mIds[field]; }
  const std::vector<Core::CCharString>& GetMappingParamIds() const { return mMappingParamIds; }
  const std::vector<Core::CCharString>& GetMappingNameIds() const { return mMappingNameIds; }
  const std::vector<Core::CCharString>& GetMappingEnabledIds() const { return mMappingEnabledIds; }
  const Core::CCharString& GetDisplayPrefix() const { return mDisplayPrefix; }
  int GetPluginPropertyIndex() const { return mSkin.pluginPropertyIndex; }
  int GetMappingControlsCount() const { return mMapping.GetMappingControlsCount(); }
  const Param* GetMappingControl(int index) const { return mSkin.mappingParams[static_cast<size_t>(index)]; }
  int GetMappedCount() const { return mMapping.GetMappedCount(); }
  int GetLearnersCount() const { return mMapping.GetLearnersCount(); }
  bool IsLearning() const { return mMapping.IsLearning(); }
  bool IsTrackingUndo() const { return mUndo.IsTracking(); }
  int GetGestureCount() const { return mUndo.GetGestureCount(); }
  // The loaded plug-in, or null.
  Plugin::IAudioPlugin* GetLoadedPlugin() const;
  CPluginEditorWindow* GetEditorWindow() const { return mEditor.GetWindow(); }
  bool IsEditorOpen() const;

  // The identifier fields, in attribute order.
  enum EId {
    kPluginProperty,
    kSampleRate,
    kMaxBlockSize,
    kNameString,
    kErrorParam,
    kBypassParam,
    kLoadedParam,
    kShowEditorParam,
    kHPositionParam,
    kVPositionParam,
    kTrackUndoParam,
    kFolderString,
    kMappingProperty,
    kMessageString,
    kIdCount
  };

 protected:
  // Shows the menu and runs the chosen entry; the index chosen or -1. Tests list the menu instead.
  virtual int PopupMenu(GUI::CPopupMenu& menu);
  // Builds the whole menu; the entries live in holder, which must outlive the menu.
  class CMenuEntries;
  void FillMenu(GUI::CPopupMenu& menu, CMenuEntries& entries);

 private:
  void OnPluginPropertyChanged();
  void UnloadPlugin();
  void OnBypassParamChanged();
  IAudioPluginPropertyValue* GetPropertyValue() const;

  friend class CHostedEditorWindow;
  friend class CHostedParamsMapping;
  friend class CHostedPluginClipboard;
  friend class CHostedPluginLoader;

  Core::CCharString mIds[kIdCount];
  std::vector<Core::CCharString> mMappingParamIds;
  std::vector<Core::CCharString> mMappingNameIds;
  std::vector<Core::CCharString> mMappingEnabledIds;
  Core::CCharString mDisplayPrefix;

  using Listener = Core::TCommand<CLoadAudioPluginAction>;
  Listener mPluginPropertyListener{this, &CLoadAudioPluginAction::OnPluginPropertyChanged};
  Listener mBypassListener{this, &CLoadAudioPluginAction::OnBypassParamChanged};

  Core::IMessageLog* mLog = nullptr;
  LoadPluginSkinObjects mSkin;
  Core::IRefCountItem<Plugin::IAudioPlugin*>* mPlugin = nullptr;
  AppEngine::CGUISkinWindow& mSkinWindow;

  CHostedPluginLoader mLoader;
  CHostedEditorWindow mEditor;
  CHostedParamsMapping mMapping;
  CHostedPluginClipboard mClipboard;
  CHostedUndoTracking mUndo;
  // The loaded plug-in's reports from its own threads, delivered on the GUI thread.
  CHostedEventsWake mRaisedEvents;
};

class CLoadAudioPluginActionFactory : public AppEngine::ICustomActionFactory {
 public:
  // None is owned. A null changeReport runs the skin window's own two change reports; preferences may be null.
  // Without mayHost the actions refuse every plug-in (an instance that one of our own hosts made).
  CLoadAudioPluginActionFactory(AppEngine::CGUISkinWindow& skinWindow, AppEngine::ISkinUI& skinData,
                                Core::ICommand* changeReport, AppEngine::ISkinModel* preferences, bool mayHost = true);
  CLoadAudioPluginActionFactory(const CLoadAudioPluginActionFactory&) = delete;
  CLoadAudioPluginActionFactory& operator=(const CLoadAudioPluginActionFactory&) = delete;
  ~CLoadAudioPluginActionFactory() override;

  // Keeps no log: always null.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return nullptr; }
  // Never null.
  AppEngine::ICustomAction* Create(const Containers::IConstNamedAttributes& attributes) const override;

 protected:
  AppEngine::CGUISkinWindow& mSkinWindow;
  AppEngine::ISkinUI& mSkinData;
  Core::ICommand* mChangeReport;
  AppEngine::ISkinModel* mPreferences;
  bool mMayHost;

 private:
  class CSkinWindowChangeReport;
  std::unique_ptr<Core::ICommand> mOwnChangeReport;
};

// The custom action type's name in skins.
inline constexpr const char* kLoadPluginActionType = "load_plugin_action";

}  // namespace Orvel::Audio::PluginHost
