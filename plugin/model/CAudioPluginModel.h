#pragma once
// The engine's own model: the plug-in model file bound to the engine's objects, plus the process's shared and
// global models. Every skin model lives on the process-wide model thread; each call that touches one runs there
// while its caller waits (at once when the caller is that thread, in place once that thread has stopped).
#include <atomic>
#include <string>

#include "core/commands/TCommand.h"
#include "core/events/CMTEventProvider.h"
#include "core/loop/CMessageLoop.h"
#include "core/string/CCharString.h"
#include "core/threads/CCriticalSection.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/engine/IEngineModel.h"
#include "plugin/model/IAudioPluginModel.h"
#include "plugin/model/TSingletonInstance.h"

namespace Orvel::AppEngine {
class CSkinModel;
}

namespace Orvel::Audio::Plugin {

// The handle every plug-in model holds on the process's model thread.
using CModelThreadHandle = Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>;

class CAudioPluginModel : public virtual IAudioPluginModel, public virtual IEngineModel {
 public:
  CAudioPluginModel();
  CAudioPluginModel(const CAudioPluginModel&) = delete;
  CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
  // Unloads the plug-in model and lets go of the shared and global ones, then of the model thread (the last handle
  // stops it).
  ~CAudioPluginModel() override;

  // A record: the global model, the shared model (each once), then the plug-in model (again on every call).
  // Null: every model let go.
  void Connect(const IPluginGUIConnections* connections) override;
  void LoadGlobalModel();
  void LoadSharedModel();
  void ReloadModel();

  // True without a plug-in model.
  bool IsEnabled() const override;
  Core::IEventProvider* GetEnableChangedEvent() override { return &mEnableEvent; }
  void SetEnabled(bool enabled) override;

  const AppEngine::ISkinModel* GetModel() const override;
  AppEngine::ISkinModel* GetModel() override;
  const AppEngine::ISkinModel* GetSharedModel() const override;
  AppEngine::ISkinModel* GetSharedModel() override;
  const AppEngine::ISkinModel* GetGlobalModel() const override;
  AppEngine::ISkinModel* GetGlobalModel() override;
  Core::IEventProvider& GetPersistentValuesChangedEvent() override { return mPersistentEvent; }
  Core::IEventProvider& GetFlaggedPersistentValuesChangedEvent() override { return mFlaggedEvent; }
  IAudioPluginModel* GetPluginModel() override { return this; }
  // Through proxies over the plug-in model's named objects, built for the one call.
  void ConnectPreferences(IPreferencesConnect& value) override;

  // The plug-in model's persistent state as one object named after the model (or "model"). Always true.
  bool Serialize(Serialization::IWriteDataStream& writer) const override;
  // A complete stream without that object returns the persistent values to their defaults. Always true.
  bool DeSerialize(const Serialization::IReadDataStream& reader) override;

  // The data folder's model files; empty without a data path.
  void GetModelFilePath(Core::CCharString& path) const;
  void GetSharedModelFilePath(Core::CCharString& path) const;
  void GetGlobalModelFilePath(Core::CCharString& path) const;

 private:
  template <class F>
  void RunOnModelThread(F&& f) const;
  System::CMessageLoopThread& ModelThread() const { return mModelThread.Get(); }

  // Model thread.
  void DoLoadModel(const std::string& path);
  void DoUnloadModel();
  void DoAcquireShared(const std::string& path);
  void DoReleaseShared();
  void DoAcquireGlobal(const std::string& path);
  void DoReleaseGlobal();

  void OnPersistentChanged() { mPersistentEvent.Notify(); }
  void OnFlaggedChanged() { mFlaggedEvent.Notify(); }
  void OnEnableChanged() { mEnableEvent.Notify(); }

  // Written on the model thread, read anywhere.
  std::atomic<AppEngine::CSkinModel*> mModel{nullptr};
  std::atomic<AppEngine::CSkinModel*> mSharedModel{nullptr};
  std::atomic<AppEngine::CSkinModel*> mGlobalModel{nullptr};
  CGUIConnections mConnections;
  mutable CModelThreadHandle mModelThread;
  std::string mModelPath;
  std::string mSharedModelPath;
  std::string mGlobalModelPath;
  System::CMTEventProvider mPersistentEvent;
  Core::TCommand<CAudioPluginModel> mPersistentCommand{this, &CAudioPluginModel::OnPersistentChanged};
  System::CMTEventProvider mFlaggedEvent;
  Core::TCommand<CAudioPluginModel> mFlaggedCommand{this, &CAudioPluginModel::OnFlaggedChanged};
  System::CMTEventProvider mEnableEvent;
  Core::TCommand<CAudioPluginModel> mEnableCommand{this, &CAudioPluginModel::OnEnableChanged};
};

}  // namespace Orvel::Audio::Plugin
