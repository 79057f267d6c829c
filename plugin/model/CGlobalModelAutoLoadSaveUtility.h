#pragma once
// Keeps a global model's persistent values in a file of the user's preferences, across runs of the host: restores
// them when made and writes them after each change. The model owns it (destroyed with the model, on its thread).
#include <atomic>

#include "core/commands/TCommand.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {
class ISkinModel;
}

class CGlobalModelAutoLoadSaveUtility {
 public:
  // Model thread. The file is an XML document with the root "Global" holding the model's state under key; when it
  // reads, the model takes the state from it. From then on every persistent change asks for a save.
  CGlobalModelAutoLoadSaveUtility(Orvel::AppEngine::ISkinModel* model, const char* file, const char* key);
  CGlobalModelAutoLoadSaveUtility(const CGlobalModelAutoLoadSaveUtility&) = delete;
  CGlobalModelAutoLoadSaveUtility& operator=(const CGlobalModelAutoLoadSaveUtility&) = delete;
  // Model thread: stops following the model and writes a change still waiting for its save.
  ~CGlobalModelAutoLoadSaveUtility();

  // Any thread: marks a save due and, unless one is already due, posts it to the model's thread, so that a burst
  // of changes is written once and no other thread (the audio thread least of all) writes files.
  void OnPersistentChanged();
  // Model thread: writes the state when a save is due; a failed write is dropped (the next change tries again).
  void Save();

  const char* GetFile() const { return mFile.GetText(); }
  const char* GetKey() const { return mKey.GetText(); }

 private:
  class CPostedSave;

  Orvel::AppEngine::ISkinModel* mModel;
  std::atomic<bool> mSavePending{false};
  Orvel::Core::CCharString mFile;
  Orvel::Core::CCharString mKey;
  Orvel::Core::TCommand<CGlobalModelAutoLoadSaveUtility> mSaveCommand{
      this, &CGlobalModelAutoLoadSaveUtility::OnPersistentChanged};
  CPostedSave* mPosted;
};
