/*
 * Loads, swaps and releases three skin models: the plug-in's own, a shared one and a global one.
 * Public methods test what they can on the caller's thread, then run a lambda on the model thread
 * and wait; the Do methods run there and alone change the model pointers. The global and shared
 * models come first, because the plug-in's own model is loaded with pointers to both, and release
 * goes in the reverse order. Changes in the plug-in's own and the shared model reach this object's
 * events through listener commands.
 */
#include "plugin/model/CAudioPluginModel.h"

#include <sys/stat.h>

#include <memory>

#include "SkinEngine/model/CAppNamedObjectsMTProxyFactory.h"
#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/plugin/LoadPluginModel.h"
#include "core/files/FileSystem.h"
#include "core/log/CMemMessageLog.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "plugin/hosting/IPreferencesConnect.h"
#include "plugin/model/CGlobalModelAutoLoadSaveUtility.h"
#include "plugin/model/CSharedModels.h"
#include "plugin/model/ModelNames.h"
#include "plugin/paths/IAudioPluginDataPath.h"

namespace Orvel::Audio::Plugin {

namespace {

// Wraps a callable as a command by reference, without a copy, so the callable must outlive
// Execute.
template <class F>
class CCallCommand : public Core::ICommand {
 public:
  explicit CCallCommand(F& f) : mF(f) {}
  void Execute() override { mF(); }

 private:
  F& mF;
};

// Only a regular file is read: a folder or a pipe under a model's name must not stall the model thread.
bool IsModelFile(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file passes.
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string PathOf(const Core::CCharString& text) {
  // Building a std::string from a null pointer is undefined, so null text becomes an empty path.
  return text.GetText() != nullptr ? text.GetText() : "";
}

}  // namespace

CAudioPluginModel::CAudioPluginModel() = default;

CAudioPluginModel::~CAudioPluginModel() {
  // The global model goes too: kept past the last handle, it would outlive the model thread it runs on.
  if (mModel.load() != nullptr || mSharedModel.load() != nullptr || mGlobalModel.load() != nullptr) {
    RunOnModelThread([this] {
      DoUnloadModel();
      DoReleaseShared();
      DoReleaseGlobal();
    });
  }
  // Last, since the unloading above still needs the thread.
  mModelThread.Release();
}

template <class F>
void CAudioPluginModel::RunOnModelThread(F&& f) const {
  // The command, and the locals that callers capture by reference, live on waiting stacks. The
  // call must therefore stay synchronous; posted instead, it would run on dangling references.
  CCallCommand<F> command(f);
  ModelThread().InvokeSync(&command, false);
}

void CAudioPluginModel::Connect(const IPluginGUIConnections* connections) {
  // Copied before any loading, because the path getters and the loads read mConnections.
  mConnections.CopyFrom(connections);
  if (connections != nullptr) {
    LoadGlobalModel();
    LoadSharedModel();
    ReloadModel();
    return;
  }
  if (mModel.load() == nullptr && mSharedModel.load() == nullptr && mGlobalModel.load() == nullptr) return;
  RunOnModelThread([this] {
    DoUnloadModel();
    DoReleaseShared();
    DoReleaseGlobal();
  });
}

void CAudioPluginModel::LoadGlobalModel() {
  // A global model already held is kept, even when the connections now name another file.
  if (mGlobalModel.load() != nullptr) return;
  Core::CCharString path;
  GetGlobalModelFilePath(path);
  const std::string file = PathOf(path);
  if (!IsModelFile(file)) return;
  RunOnModelThread([this, &file] { DoAcquireGlobal(file); });
}

void CAudioPluginModel::LoadSharedModel() {
  if (mSharedModel.load() != nullptr) return;
  Core::CCharString path;
  GetSharedModelFilePath(path);
  const std::string file = PathOf(path);
  if (!IsModelFile(file)) return;
  RunOnModelThread([this, &file] { DoAcquireShared(file); });
}

void CAudioPluginModel::ReloadModel() {
  Core::CCharString path;
  GetModelFilePath(path);
  const std::string file = PathOf(path);
  const bool load = IsModelFile(file);
  // A missing file still goes on when a model is loaded, so that the old one is unloaded.
  if (!load && mModel.load() == nullptr) return;
  RunOnModelThread([this, &file, load] {
    // The old model goes before the new one is tried, so a failed load leaves no plug-in model at
    // all.
    DoUnloadModel();
    if (load) DoLoadModel(file);
  });
}

bool CAudioPluginModel::IsEnabled() const {
  if (mModel.load() == nullptr) return true;
  bool enabled = true;
  RunOnModelThread([this, &enabled] {
    // Read again here, since the model may have been unloaded between the caller's check and this
    // call.
    if (AppEngine::CSkinModel* model = mModel.load()) enabled = model->IsEnabled();
  });
  return enabled;
}

void CAudioPluginModel::SetEnabled(bool enabled) {
  if (mModel.load() == nullptr) return;
  RunOnModelThread([this, enabled] {
    if (AppEngine::CSkinModel* model = mModel.load()) model->SetEnabled(enabled);
  });
}

// The pointer is borrowed: the next reload, disconnect or destruction deletes the model behind it.
const AppEngine::ISkinModel* CAudioPluginModel::GetModel() const {
  return mModel.load();
}
AppEngine::ISkinModel* CAudioPluginModel::GetModel() {
  return mModel.load();
}
const AppEngine::ISkinModel* CAudioPluginModel::GetSharedModel() const {
  return mSharedModel.load();
}
AppEngine::ISkinModel* CAudioPluginModel::GetSharedModel() {
  return mSharedModel.load();
}
const AppEngine::ISkinModel* CAudioPluginModel::GetGlobalModel() const {
  return mGlobalModel.load();
}
AppEngine::ISkinModel* CAudioPluginModel::GetGlobalModel() {
  return mGlobalModel.load();
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& writer) const {
  if (mModel.load() == nullptr) return true;
  RunOnModelThread([this, &writer] {
    const AppEngine::CSkinModel* model = mModel.load();
    if (model == nullptr) return;
    // DeSerialize derives its key from the name in the same way; change both together or saved
    // states are no longer found.
    writer.WriteObject(ModelNames::GetStateKey(model->GetName()).c_str(), *model);
  });
  return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& reader) {
  if (mModel.load() == nullptr) return true;
  RunOnModelThread([this, &reader] {
    AppEngine::CSkinModel* model = mModel.load();
    if (model == nullptr) return;
    // After a failed read, a partial stream ends here without a reset.
    if (reader.ReadObject(ModelNames::GetStateKey(model->GetName()).c_str(), *model) || reader.IsPartial()) return;
    // A complete state without the model's values: back to the defaults.
    Serialization::CMemDataObject empty;
    model->DeSerialize(empty);
  });
  return true;
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const {
  const IAudioPluginDataPath* paths = mConnections.GetDataPath();
  path.Assign(paths != nullptr ? paths->GetModelFilePath() : "");
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const {
  const IAudioPluginDataPath* paths = mConnections.GetDataPath();
  path.Assign(paths != nullptr ? paths->GetSharedModelFilePath() : "");
}

void CAudioPluginModel::GetGlobalModelFilePath(Core::CCharString& path) const {
  const IAudioPluginDataPath* paths = mConnections.GetDataPath();
  path.Assign(paths != nullptr ? paths->GetGlobalModelFilePath() : "");
}

void CAudioPluginModel::DoLoadModel(const std::string& path) {
  System::CMessageLoopThread& thread = ModelThread();
  // The log outlives the model it is given to.
  CoreUtilities::CMemMessageLog log;
  auto model = std::make_unique<AppEngine::CSkinModel>(thread.GetTimerSerializer(), &thread, nullptr);
  model->SetMessageLog(&log);
  AppEngine::LoadPluginModel(path.c_str(), *model, mConnections, &log, &mPersistentCommand, &mFlaggedCommand,
                             mSharedModel.load(), mGlobalModel.load());
  // Timers registered during the load start a whole period from now.
  thread.GetTimerSerializer()->ResetCounters();
  // A model whose file has errors is not used; its messages go with it.
  if (log.GetMessageCount(Core::kMessageError) > 0) return;
  model->GetReportedChangedEvent().AddListener(&mFlaggedCommand);
  model->GetPersistentChangedEvent().AddListener(&mPersistentCommand);
  model->GetEnableChangedEvent()->AddListener(&mEnableCommand);
  // The log is a local, so a model that is kept must let go of it before this method returns.
  model->SetMessageLog(nullptr);
  mModelPath = path;
  // Published last, so that other threads see the model only once it is loaded and connected.
  // Ownership passes to mModel, and DoUnloadModel deletes it.
  mModel.store(model.release());
}

void CAudioPluginModel::DoUnloadModel() {
  // Taking the pointer out first means later readers find null while the model is being torn down,
  // and a repeated call does nothing.
  AppEngine::CSkinModel* model = mModel.exchange(nullptr);
  if (model == nullptr) return;
  model->GetPersistentChangedEvent().RemoveAllListener(&mPersistentCommand);
  model->GetEnableChangedEvent()->RemoveAllListener(&mEnableCommand);
  model->GetReportedChangedEvent().RemoveAllListener(&mFlaggedCommand);
  delete model;
  mModelPath.clear();
}

void CAudioPluginModel::DoAcquireShared(const std::string& path) {
  // The caller's check ran before the switch of threads. A second Acquire would add a count that
  // the single Release never gives back.
  if (mSharedModel.load() != nullptr) return;
  bool created = false;
  AppEngine::CSkinModel* model = SharedModels::Acquire(path, ModelThread(), created);
  if (model == nullptr) return;
  // The path is the key that Release needs, kept here because the data path may name another file
  // by then.
  mSharedModelPath = path;
  model->GetPersistentChangedEvent().AddListener(&mPersistentCommand);
  model->GetReportedChangedEvent().AddListener(&mFlaggedCommand);
  mSharedModel.store(model);
}

void CAudioPluginModel::DoReleaseShared() {
  if (AppEngine::CSkinModel* model = mSharedModel.exchange(nullptr)) {
    // Other holders may keep this model alive after the release, so the commands must be removed
    // or it would go on calling into this object.
    model->GetPersistentChangedEvent().RemoveAllListener(&mPersistentCommand);
    model->GetReportedChangedEvent().RemoveAllListener(&mFlaggedCommand);
    SharedModels::Release(mSharedModelPath);
  }
  mSharedModelPath.clear();
}

void CAudioPluginModel::DoAcquireGlobal(const std::string& path) {
  if (mGlobalModel.load() != nullptr) return;
  bool created = false;
  AppEngine::CSkinModel* model = SharedModels::Acquire(path, ModelThread(), created);
  if (model == nullptr) return;
  mGlobalModelPath = path;
  mGlobalModel.store(model);
  // Only the holder whose Acquire loaded the model attaches a store; later holders share it, so
  // one model does not get several stores writing the same file.
  if (!created) return;
  const IAudioPluginDataPath* paths = mConnections.GetDataPath();
  const std::string folder =
      paths != nullptr && paths->GetPreferencesFolder() != nullptr ? paths->GetPreferencesFolder() : "";
  if (folder.empty()) return;
  System::CreateFolder(folder.c_str());
  std::string fileName;
  std::string key;
  ModelNames::GetGlobalStateNames(model->GetName(), path.c_str(), fileName, key);
  // The constructor restores the saved values at once, then follows the model's changes.
  auto* store = new CGlobalModelAutoLoadSaveUtility(model, (folder + "/" + fileName).c_str(), key.c_str());
  // The model now owns the store, which is why no pointer to it is kept here.
  model->AddOwned(new CoreUtilities::TDestroyAdapter<CGlobalModelAutoLoadSaveUtility>(store));
}

void CAudioPluginModel::DoReleaseGlobal() {
  // No listeners were added to the global model, so only its count is given back.
  if (mGlobalModel.exchange(nullptr) != nullptr) SharedModels::Release(mGlobalModelPath);
  mGlobalModelPath.clear();
}

void CAudioPluginModel::ConnectPreferences(IPreferencesConnect& value) {
  AppEngine::ISkinModel* model = GetModel();
  if (model == nullptr) return;
  // A local: the receiver must not keep the factory beyond this call.
  AppEngine::CAppNamedObjectsMTProxyFactory factory(*model, nullptr);
  value.ConnectPreferences(factory, nullptr);
}

}  // namespace Orvel::Audio::Plugin
