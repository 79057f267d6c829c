#include "plugin/model/CGlobalModelAutoLoadSaveUtility.h"

#include <cstring>

#include "SkinEngine/model/ISkinModel.h"
#include "core/loop/IThreadInvoker.h"
#include "core/serialization/ISerializable.h"
#include "core/xml/CXmlDataObject.h"

namespace {

constexpr const char* kRoot = "Global";

Orvel::Serialization::ISerializable* StateOf(Orvel::AppEngine::ISkinModel* model) {
  return dynamic_cast<Orvel::Serialization::ISerializable*>(model);
}

}  // namespace

// The save posted to the model's thread. It outlives the store while posted: a save that runs after the store has
// gone finds none and does nothing. Its owner pointer is used on the model's thread only.
class CGlobalModelAutoLoadSaveUtility::CPostedSave : public Orvel::Core::ICommand {
 public:
  explicit CPostedSave(CGlobalModelAutoLoadSaveUtility* owner) : mOwner(owner) {}

  bool Post(Orvel::System::IThreadInvoker& invoker) {
    mQueued.fetch_add(1);
    if (invoker.InvokeAsync(this, false)) return true;
    mQueued.fetch_sub(1);
    return false;
  }
  void Execute() override {
    CGlobalModelAutoLoadSaveUtility* owner = mOwner;
    const int left = mQueued.fetch_sub(1) - 1;
    if (owner != nullptr) {
      owner->Save();
    } else if (left == 0) {
      delete this;
    }
  }
  void Release() {
    mOwner = nullptr;
    if (mQueued.load() == 0) delete this;
  }

 private:
  ~CPostedSave() override = default;

  CGlobalModelAutoLoadSaveUtility* mOwner;
  std::atomic<int> mQueued{0};
};

CGlobalModelAutoLoadSaveUtility::CGlobalModelAutoLoadSaveUtility(Orvel::AppEngine::ISkinModel* model, const char* file,
                                                                 const char* key)
    : mModel(model), mFile(file), mKey(key), mPosted(new CPostedSave(this)) {
  if (mModel == nullptr) return;
  if (Orvel::Serialization::ISerializable* state = StateOf(mModel)) {
    Orvel::Serialization::CXmlDataObject document(kRoot, 0);
    if (document.LoadFromFile(mFile.GetText()) && std::strcmp(document.GetRootName(), kRoot) == 0) {
      document.ReadObject(mKey.GetText(), *state);
    }
  }
  mModel->GetPersistentChangedEvent().AddListener(&mSaveCommand);
}

CGlobalModelAutoLoadSaveUtility::~CGlobalModelAutoLoadSaveUtility() {
  if (mModel != nullptr) mModel->GetPersistentChangedEvent().RemoveAllListener(&mSaveCommand);
  // A change whose posted save has not run yet would otherwise be lost with the model.
  Save();
  mPosted->Release();
}

void CGlobalModelAutoLoadSaveUtility::OnPersistentChanged() {
  if (mSavePending.exchange(true)) return;
  Orvel::System::IThreadInvoker* invoker = mModel != nullptr ? mModel->GetThreadInvoker() : nullptr;
  if (invoker == nullptr || !mPosted->Post(*invoker)) Save();
}

void CGlobalModelAutoLoadSaveUtility::Save() {
  if (!mSavePending.exchange(false) || mModel == nullptr) return;
  Orvel::Serialization::ISerializable* state = StateOf(mModel);
  if (state == nullptr) return;
  Orvel::Serialization::CXmlDataObject document(kRoot, 0);
  if (document.WriteObject(mKey.GetText(), *state)) document.SaveToFile(mFile.GetText());
}
