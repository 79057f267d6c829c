#include "plugin/editor/CEditorState.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/files/CFilePath.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "core/threads/CCriticalSection.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "plugin/editor/CEditorSkinLoader.h"

namespace Orvel::Audio::Plugin {

// The one pending host load: what every load not yet applied on the GUI thread left there, in posting order.
struct CEditorState::CTempState {
  struct CValues {
    Serialization::CMemDataObject values;
    bool partial = false;
  };
  // Shared with a save from another thread that replays them meanwhile; never changed once made.
  std::vector<std::shared_ptr<const CValues>> values;
  // A load already read changed the skin choice of the open skin.
  bool reload = false;
  bool partial = false;
  // Counts every change of the skin part, so that a read started from it knows whether it still holds.
  unsigned long generation = 0;
  std::unique_ptr<AppEngine::CSkinModel::CState> skin;
  // Host loads from another thread whose skin model suspension and resumption wait for the GUI thread.
  int brackets = 0;

  bool IsEmpty() const { return values.empty() && !reload && skin == nullptr && brackets == 0; }
};

// Holds nothing: the pending load is found there when it runs, so a dropped post loses nothing.
class CEditorState::CApplyPendingCommand final : public Core::ICommand {
 public:
  explicit CApplyPendingCommand(CEditorState& editorState) : mEditorState(editorState) {}
  void Execute() override { mEditorState.ApplyPending(); }

 private:
  CEditorState& mEditorState;
};

namespace {

// Long enough for the GUI thread's ordinary work under the lock, far below what a host waits for a state load.
constexpr auto kLoadLockWait = std::chrono::milliseconds(40);

// Long enough for the GUI thread's ordinary work under the lock; a save then writes the settled part instead.
constexpr auto kSaveLockWait = std::chrono::milliseconds(20);

// The editor whose host load runs on this thread, and whether it goes to the GUI thread whole.
thread_local const CEditorState* tLoad = nullptr;
thread_local bool tLoadDeferred = false;
// The load's bracket waits in the pending load (else it was suspended at once).
thread_local bool tBracketPending = false;

// The lock within wait, polled: a thread that keeps it across a box is never waited for.
bool TryLockWithin(System::CCriticalSection& lock, std::chrono::milliseconds wait) {
  if (lock.TryLock()) return true;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (lock.TryLock()) return true;
  }
  return false;
}

// The values of a load as a later reader replays them.
class CReplayReader final : public Serialization::IReadDataStream {
 public:
  CReplayReader(const Serialization::CMemDataObject& values, bool partial) : mValues(values), mPartial(partial) {}
  bool IsPartial() const override { return mPartial; }
  bool ReadBool(const char* key, bool& value) const override { return mValues.ReadBool(key, value); }
  bool ReadInt(const char* key, int& value) const override { return mValues.ReadInt(key, value); }
  bool ReadFloat(const char* key, float& value) const override { return mValues.ReadFloat(key, value); }
  bool ReadDouble(const char* key, double& value) const override { return mValues.ReadDouble(key, value); }
  bool ReadString(const char* key, char*& text) const override { return mValues.ReadString(key, text); }
  bool ReadData(const char* key, unsigned char*& bytes, int& size) const override {
    return mValues.ReadData(key, bytes, size);
  }
  bool ReadObject(const char* key, Serialization::IDeSerialize& target) const override {
    return mValues.ReadObject(key, target);
  }

 private:
  const Serialization::CMemDataObject& mValues;
  bool mPartial;
};

// The skin's "state" read into a record, with no skin touched; a complete read that has none empties it.
class CStateDeSerializer final : public Serialization::IDeSerialize {
 public:
  explicit CStateDeSerializer(AppEngine::CSkinModel::CState& state) : mState(state) {}
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    if (!reader.ReadObject("state", mState) && !reader.IsPartial()) mState.Clear();
    return true;
  }

 private:
  AppEngine::CSkinModel::CState& mState;
};

// A state written as the skin window writes its own.
class CSkinPartWriter final : public Serialization::ISerialize {
 public:
  explicit CSkinPartWriter(const AppEngine::CSkinModel::CState& state) : mState(state) {}
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    writer.WriteInt("version", AppEngine::CGUISkinWindow::kStateVersion);
    writer.WriteObject("state", mState);
    return true;
  }

 private:
  const AppEngine::CSkinModel::CState& mState;
};

// A full read that sets the skin choice and the flag leaves nothing of the values read before it.
bool ReplacesEarlierValues(const Serialization::IReadDataStream& reader) {
  if (reader.IsPartial()) return false;
  int version = 0;
  bool useDefault = false, changed = false;
  char* file = nullptr;
  const bool hasFile = reader.ReadString("skinFile", file) && file != nullptr;
  delete[] file;
  return reader.ReadInt("version", version) && version > 0 && reader.ReadBool("useDefault", useDefault) &&
         (useDefault || hasFile) && reader.ReadBool("changedSincePresetLoaded", changed);
}

}  // namespace

CEditorState::CEditorState(CEditorSkinLoader& skinLoader, AppEngine::CGUISkinWindow& skinWindow,
                           GUI::CRunLoopThreadInvoker& handOff, System::CCriticalSection& lock)
    : mSkinLoader(skinLoader), mSkinWindow(skinWindow), mHandOff(handOff), mLock(lock) {}

CEditorState::~CEditorState() = default;

void CEditorState::SetChangedSincePresetLoaded(bool changed) {
  if (mChangedSincePresetLoaded.exchange(changed) == changed) return;
  mModifiedChangedEvent.Notify();
}

bool CEditorState::SerializeTo(Serialization::IWriteDataStream& writer) {
  WriteState(writer);
  return true;
}

bool CEditorState::WriteState(Serialization::IWriteDataStream& writer) {
  // Never waits for the GUI thread: a box or an open may keep the lock for as long as a person takes.
  if (!TryLockWithin(mLock, kSaveLockWait)) return WriteSettled(writer);
  Core::CAutoLock lock(mLock);
  mLock.Unlock();  // the one TryLockWithin took; the guard holds it now
  return WriteLocked(writer);
}

bool CEditorState::WriteLocked(Serialization::IWriteDataStream& writer) {
  // What is pending is part of the state already: a save right after a load holds that load.
  if (mSkinWindow.IsCreated())
    FoldPendingValues();
  else
    SettlePending();
  CChoice choice;
  choice.useDefault = mSkinLoader.IsUsingGlobalSkin();
  choice.path = mSkinLoader.GetSkinPath();
  choice.changed = mChangedSincePresetLoaded;
  WriteChoice(writer, choice);
  AppEngine::CSkinModel::CState pending;
  bool hasPending = false, partial = false;
  {
    std::lock_guard<std::mutex> guard(mPendingLock);
    if (mPending != nullptr && mPending->skin != nullptr) {
      hasPending = true;
      partial = mPending->partial;
      pending.MergeFrom(*mPending->skin, false);
    }
  }
  // Where the skin may be read, the save also brings the settled part up to date.
  const bool record = IsOnGUIThreadOrClosed();
  if (!hasPending && !record) return writer.WriteObject("skin", mSkinWindow);
  AppEngine::CSkinModel::CState state;
  mSkinWindow.CopyStateTo(state);
  if (record) RecordSkin(&state);
  if (hasPending) {
    if (!partial) state.Clear();
    state.MergeFrom(pending, partial);
  }
  return writer.WriteObject("skin", CSkinPartWriter(state));
}

bool CEditorState::WriteSettled(Serialization::IWriteDataStream& writer) {
  CChoice choice;
  std::vector<std::shared_ptr<const CTempState::CValues>> values;
  AppEngine::CSkinModel::CState state;
  {
    std::lock_guard<std::mutex> guard(mPendingLock);
    choice = mSettledChoice;
    choice.changed = mChangedSincePresetLoaded;
    const bool full = mPending != nullptr && mPending->skin != nullptr && !mPending->partial;
    if (!full) state.MergeFrom(mSettledSkin, false);
    if (mPending != nullptr) {
      if (mPending->skin != nullptr) state.MergeFrom(*mPending->skin, mPending->partial);
      // Whoever takes the lock next reads them too, in order.
      values = mPending->values;
    }
  }
  for (const auto& read : values) ReadChoice(CReplayReader(read->values, read->partial), choice);
  WriteChoice(writer, choice);
  return writer.WriteObject("skin", CSkinPartWriter(state));
}

void CEditorState::WriteChoice(Serialization::IWriteDataStream& writer, const CChoice& choice) const {
  writer.WriteInt("version", kStateVersion);
  writer.WriteBool("useDefault", choice.useDefault);
  if (!choice.useDefault) {
    System::CFilePath path(choice.path.c_str());
    const std::string data = mSkinLoader.GetDataFolder();
    if (data.empty())
      path.Normalize();
    else
      path.MakeRelative(data.c_str());
    writer.WriteString("skinFile", path.GetText());
  }
  writer.WriteBool("changedSincePresetLoaded", choice.changed);
}

void CEditorState::ReadChoice(const Serialization::IReadDataStream& reader, CChoice& choice) const {
  const bool partial = reader.IsPartial();
  int version = 0;
  reader.ReadInt("version", version);
  bool useDefault = choice.useDefault;
  const bool hasUseDefault = reader.ReadBool("useDefault", useDefault);
  if (hasUseDefault || partial) {
    choice.useDefault = useDefault;
    if (!useDefault) {
      char* file = nullptr;
      if (reader.ReadString("skinFile", file) && file != nullptr) {
        System::CFilePath path;
        path.Adopt(file);
        path.Normalize();
        const std::string data = mSkinLoader.GetDataFolder();
        if (!data.empty()) path.MakeAbsolute(data.c_str());
        // Checked when it loads: a path outside the allowed places runs the fall-back chain there.
        choice.path = path.GetText() != nullptr ? path.GetText() : "";
      } else {
        delete[] file;
      }
    } else {
      mSkinLoader.FindGlobalSkinPath(choice.path);
    }
  } else if (choice.useDefault) {
    mSkinLoader.FindGlobalSkinPath(choice.path);
  }
  if (version > 0 || partial) reader.ReadBool("changedSincePresetLoaded", choice.changed);
}

bool CEditorState::ReadValues(const Serialization::IReadDataStream& reader) {
  CChoice choice;
  choice.useDefault = mSkinLoader.IsUsingGlobalSkin();
  choice.path = mSkinLoader.GetSkinPath();
  choice.changed = mChangedSincePresetLoaded;
  const bool oldUseDefault = choice.useDefault;
  const std::string oldPath = choice.path;
  ReadChoice(reader, choice);
  mSkinLoader.SetUsingGlobalSkin(choice.useDefault);
  mSkinLoader.SetSkinPath(choice.path.c_str());
  SetChangedSincePresetLoaded(choice.changed);
  RecordChoice();
  if (!mSkinWindow.IsCreated()) return false;
  return oldUseDefault != mSkinLoader.IsUsingGlobalSkin() || oldPath != mSkinLoader.GetSkinPath();
}

void CEditorState::RecordChoice() {
  CChoice choice;
  choice.useDefault = mSkinLoader.IsUsingGlobalSkin();
  choice.path = mSkinLoader.GetSkinPath();
  std::lock_guard<std::mutex> guard(mPendingLock);
  mSettledChoice = std::move(choice);
}

void CEditorState::RecordSkin(const AppEngine::CSkinModel::CState* current) {
  RecordChoice();
  // Off the GUI thread with a skin open only the GUI thread reads the skin.
  if (!IsOnGUIThreadOrClosed()) return;
  AppEngine::CSkinModel::CState state;
  if (current == nullptr) mSkinWindow.CopyStateTo(state);
  std::lock_guard<std::mutex> guard(mPendingLock);
  mSettledSkin.Clear();
  mSettledSkin.MergeFrom(current != nullptr ? *current : state, false);
}

void CEditorState::RecordSettledPart() {
  // Called from the view's posted calls, whose invoker a reload under the lock cancels: never waits for the lock
  // (a holder records on its own).
  if (!mLock.TryLock()) return;
  Core::CAutoLock lock(mLock);
  mLock.Unlock();  // the one TryLock took; the guard holds it now
  // Not while an application waits for a box inside its reload: the skin is half made there.
  if (!mApplying) RecordSkin();
}

bool CEditorState::IsOnGUIThreadOrClosed() const {
  return !mSkinWindow.IsCreated() || mSkinWindow.IsGUIThread();
}

void CEditorState::ReadState(const Serialization::IReadDataStream& reader) {
  Core::CAutoLock lock(mLock);
  // Loads still pending come first.
  if (mSkinWindow.IsCreated())
    FoldPendingValues();
  else
    SettlePending();
  if (ReadValues(reader)) {
    RecordSkin();
    mSkinLoader.LoadSkin();
  }
  if (GetPendingStateCount() == 0) {
    reader.ReadObject("skin", mSkinWindow);
    RecordSkin();
    return;
  }
  // Over the pending state, so that it never lands on top of this one later.
  ReadSkinPart(reader, true, false);
  if (mSkinWindow.IsCreated() && !mSkinWindow.IsGUIThread())
    PostPending();
  else
    ApplyPending();
}

bool CEditorState::LockForLoad() {
  if (IsLoadDeferred()) return false;
  if (TryLockWithin(mLock, kLoadLockWait)) return true;
  // Never opened: nothing parks with the lock, and there is no GUI thread to hand the load to.
  if (mHandOff.GetThread() == nullptr) {
    mLock.Lock();
    return true;
  }
  if (tLoad == this) tLoadDeferred = true;
  return false;
}

bool CEditorState::IsLoadDeferred() const {
  return tLoad == this && tLoadDeferred;
}

void CEditorState::BeginStateLoad() {
  tLoad = this;
  tLoadDeferred = false;
  tBracketPending = false;
  if (!LockForLoad()) {
    // The GUI thread keeps the lock (a box waits): the load's editor part goes there whole, the engine's not.
    AddPendingBracket();
    return;
  }
  Core::CAutoLock lock(mLock);
  mLock.Unlock();  // the one LockForLoad took; the guard holds it now
  if (IsOnGUIThreadOrClosed()) {
    SuspendSkinModel();
    return;
  }
  // The proxies would otherwise push half-loaded values into the skin before the suspension runs.
  mSkinWindow.GetSkinData().GetSkinModel().SetProxyUpdatesEnabled(false);
  AddPendingBracket();
}

void CEditorState::AddPendingBracket() {
  if (tLoad == this) tBracketPending = true;
  std::lock_guard<std::mutex> guard(mPendingLock);
  if (mPending == nullptr) mPending = std::make_unique<CTempState>();
  ++mPending->brackets;
}

void CEditorState::EndStateLoad() {
  const bool deferred = IsLoadDeferred();
  const bool bracketPending = tLoad == this && tBracketPending;
  if (tLoad == this) {
    tLoad = nullptr;
    tLoadDeferred = false;
    tBracketPending = false;
  }
  // The load's one post: its bracket, its reload and its skin part, in that order on the GUI thread.
  if (bracketPending) {
    PostPending();
    return;
  }
  // Suspended at once (on the GUI thread, or closed): resumed at once when it may be, else there too.
  if (deferred || !LockForLoad()) {
    AddPendingBracket();
    PostPending();
    return;
  }
  Core::CAutoLock lock(mLock);
  mLock.Unlock();  // the one LockForLoad took; the guard holds it now
  if (IsOnGUIThreadOrClosed())
    ResumeSkinModel();
  else
    AddPendingBracket();
  PostPending();
}

void CEditorState::SuspendSkinModel() {
  Core::CAutoLock lock(mLock);
  // A host state load begins here, on the GUI thread (or with no skin open).
  AppEngine::ISkinModel& model = mSkinWindow.GetSkinData().GetSkinModel();
  model.SetEnabled(false);
  model.SetProxyUpdatesEnabled(true);
}

void CEditorState::ResumeSkinModel() {
  Core::CAutoLock lock(mLock);
  // A host state load ends here, on the GUI thread (or with no skin open).
  mSkinWindow.GetSkinData().GetSkinModel().SetEnabled(true);
}

void CEditorState::PostPending() {
  // Inside a host load the bracket's end posts once for all of it.
  if (tLoad == this) return;
  {
    std::lock_guard<std::mutex> guard(mPendingLock);
    if (mPending == nullptr || mPending->IsEmpty() || mPosted) return;
    mPosted = true;
  }
  mHandOff.InvokeAsync(new CApplyPendingCommand(*this), true);
}

int CEditorState::GetPendingStateCount() const {
  std::lock_guard<std::mutex> guard(mPendingLock);
  return mPending != nullptr && mPending->skin != nullptr ? 1 : 0;
}

void CEditorState::ReadSkinPart(const Serialization::IReadDataStream& reader, bool fromCurrent, bool emptyResets) {
  const bool partial = reader.IsPartial();
  for (;;) {
    auto state = std::make_unique<AppEngine::CSkinModel::CState>();
    unsigned long generation = 0;
    bool overPending = false;
    if (partial) {
      std::lock_guard<std::mutex> guard(mPendingLock);
      if (mPending != nullptr) generation = mPending->generation;
      if (mPending != nullptr && mPending->skin != nullptr) {
        state->MergeFrom(*mPending->skin, false);
        overPending = true;
      }
    }
    if (partial && !overPending && fromCurrent) mSkinWindow.CopyStateTo(*state);
    CStateDeSerializer part(*state);
    const bool found = reader.ReadObject("skin", part);
    // Without a skin part: a partial read changes nothing, a complete one resets the skin only from a host thread.
    if (!found && (partial || !emptyResets)) return;
    if (!found) state->Clear();
    std::lock_guard<std::mutex> guard(mPendingLock);
    if (mPending == nullptr) mPending = std::make_unique<CTempState>();
    // Another thread's load came between: read again over what it left.
    if (partial && mPending->generation != generation) continue;
    if (!overPending) mPending->partial = partial;
    ++mPending->generation;
    mPending->skin = std::move(state);
    return;
  }
}

void CEditorState::FoldPendingValues() {
  std::vector<std::shared_ptr<const CTempState::CValues>> values;
  {
    std::lock_guard<std::mutex> guard(mPendingLock);
    if (mPending == nullptr || mPending->values.empty()) return;
    values.swap(mPending->values);
  }
  bool reload = false;
  for (const auto& read : values) reload = ReadValues(CReplayReader(read->values, read->partial)) || reload;
  if (!reload) return;
  std::lock_guard<std::mutex> guard(mPendingLock);
  if (mPending == nullptr) mPending = std::make_unique<CTempState>();
  mPending->reload = true;
}

void CEditorState::SettlePending() {
  FoldPendingValues();
  std::unique_ptr<CTempState> pending;
  {
    std::lock_guard<std::mutex> guard(mPendingLock);
    if (mPending == nullptr) return;
    // The next open loads the skin the values name: no reload is owed.
    mPending->reload = false;
    if (mPending->skin == nullptr) {
      if (mPending->values.empty() && mPending->brackets == 0) mPending.reset();
      return;
    }
    pending.swap(mPending);
    // Values read after it was taken, and brackets, stay pending, after it.
    if (!pending->values.empty() || pending->brackets > 0) {
      mPending = std::make_unique<CTempState>();
      mPending->values.swap(pending->values);
      mPending->brackets = pending->brackets;
    }
    // Saves that do not wait for the lock see it from now on in the settled part.
    mSettledSkin.MergeFrom(*pending->skin, pending->partial);
  }
  mSkinWindow.StoreState(*pending->skin, pending->partial);
}

void CEditorState::SettlePendingLoads() {
  Core::CAutoLock lock(mLock);
  if (!mSkinWindow.IsCreated()) {
    SettlePending();
    RecordSkin();
  }
}

void CEditorState::ApplyPending() {
  Core::CAutoLock lock(mLock);
  {
    std::lock_guard<std::mutex> guard(mPendingLock);
    mPosted = false;
  }
  // An application already runs here (its reload waiting for a box): it takes what came meanwhile when it goes on.
  if (mApplying) return;
  mApplying = true;
  bool suspended = false;
  for (;;) {
    int brackets = 0;
    {
      std::lock_guard<std::mutex> guard(mPendingLock);
      if (mPending != nullptr) brackets = std::exchange(mPending->brackets, 0);
    }
    // Each load's bracket in turn; the last one's resumption comes after the editor part.
    for (int i = 0; i < brackets; ++i) {
      if (suspended) ResumeSkinModel();
      SuspendSkinModel();
      suspended = true;
    }
    if (!mSkinWindow.IsCreated()) {
      SettlePending();
      {
        std::lock_guard<std::mutex> guard(mPendingLock);
        if (mPending != nullptr && mPending->brackets > 0) continue;
      }
      break;
    }
    FoldPendingValues();
    std::unique_ptr<CTempState> pending;
    bool reload = false;
    {
      std::lock_guard<std::mutex> guard(mPendingLock);
      if (mPending == nullptr) break;
      if (mPending->brackets > 0) continue;
      reload = std::exchange(mPending->reload, false);
      // The skin's part waits for the reload; what comes while a box of that reload waits is read over it.
      if (!reload && mPending->values.empty()) {
        pending.swap(mPending);
        // Saves that do not wait for the lock see it from now on in the settled part.
        if (pending->skin != nullptr) mSettledSkin.MergeFrom(*pending->skin, pending->partial);
      }
    }
    if (reload) {
      RecordSkin();
      mSkinLoader.LoadSkin();
      continue;
    }
    if (pending != nullptr && pending->skin != nullptr) mSkinWindow.ApplyState(*pending->skin, pending->partial);
  }
  if (suspended) ResumeSkinModel();
  RecordSkin();
  mApplying = false;
}

bool CEditorState::DeSerializeFrom(const Serialization::IReadDataStream& reader) {
  if (!LockForLoad()) {
    // The GUI thread keeps the lock (a box waits): the values wait for whoever takes it next, in order.
    auto values = std::make_shared<CTempState::CValues>();
    values->partial = reader.IsPartial();
    int version = 0;
    if (reader.ReadInt("version", version)) values->values.WriteInt("version", version);
    bool flag = false;
    if (reader.ReadBool("useDefault", flag)) values->values.WriteBool("useDefault", flag);
    char* file = nullptr;
    if (reader.ReadString("skinFile", file) && file != nullptr) values->values.WriteString("skinFile", file);
    delete[] file;
    if (reader.ReadBool("changedSincePresetLoaded", flag)) values->values.WriteBool("changedSincePresetLoaded", flag);
    const bool replaces = ReplacesEarlierValues(reader);
    {
      std::lock_guard<std::mutex> guard(mPendingLock);
      if (mPending == nullptr) mPending = std::make_unique<CTempState>();
      if (replaces) mPending->values.clear();
      mPending->values.push_back(std::move(values));
    }
    // Only ever from a host thread, with the editor open or opening: a full state without a skin part resets the
    // skin's values as the same load does when no box waits.
    ReadSkinPart(reader, false, true);
    PostPending();
    return true;
  }
  Core::CAutoLock lock(mLock);
  mLock.Unlock();  // the one LockForLoad took; the guard holds it now
  if (!mSkinWindow.IsCreated()) {
    ReadState(reader);
    return true;
  }
  // Even on the GUI thread: a host's chunk load must not run a skin reload (and its boxes) inside the call.
  FoldPendingValues();
  const bool reload = ReadValues(reader);
  ReadSkinPart(reader, true, !mSkinWindow.IsGUIThread());
  if (reload) {
    std::lock_guard<std::mutex> guard(mPendingLock);
    if (mPending == nullptr) mPending = std::make_unique<CTempState>();
    mPending->reload = true;
  }
  PostPending();
  return true;
}

}  // namespace Orvel::Audio::Plugin
