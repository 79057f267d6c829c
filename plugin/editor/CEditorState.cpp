#include "plugin/editor/CEditorState.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "SkinEngine/ui/CGUISkinWindow.h"
#include "core/files/CFilePath.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "core/threads/CCriticalSection.h"
#include "platform/runloop/CRunLoopThreadInvoker.h"
#include "plugin/editor/CEditorSkinLoader.h"

namespace Orvel::Audio::Plugin {

struct CEditorState::CTempState {
  bool reload = false;
  bool partial = false;
  // False when the GUI thread's own read had no "skin": the skin keeps its state then.
  bool apply = true;
  AppEngine::CSkinModel::CState skinState;
};

// Owns its state, so a post the invoker drops frees it.
class CEditorState::CApplyTempStateCommand final : public Core::ICommand {
 public:
  CApplyTempStateCommand(CEditorState& editorState, std::unique_ptr<CTempState> state)
      : mEditorState(editorState), mState(std::move(state)) {}
  void Execute() override { mEditorState.ApplyTempState(*mState); }

 private:
  CEditorState& mEditorState;
  std::unique_ptr<CTempState> mState;
};

namespace {

// Long enough for the GUI thread's ordinary work under the lock, far below what a host waits for a state load.
constexpr auto kLoadLockWait = std::chrono::milliseconds(40);

// The editor whose load on this thread goes to the GUI thread.
thread_local const CEditorState* tDeferredLoad = nullptr;

// A read of the editor's part as the GUI thread replays it: the values read off the host's thread.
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
  bool ReadObject(const char* key, Serialization::IDeSerialize& target) const override;

 private:
  const Serialization::CMemDataObject& mValues;
  bool mPartial;
};

bool CReplayReader::ReadObject(const char* key, Serialization::IDeSerialize& target) const {
  // The skin's part: its stored object read back with the load's partial flag.
  struct CInner final : public Serialization::IDeSerialize {
    CInner(Serialization::IDeSerialize& target, bool partial) : target(target), partial(partial) {}
    bool DeSerialize(const Serialization::IReadDataStream& reader) override {
      const auto* values = dynamic_cast<const Serialization::CMemDataObject*>(&reader);
      return values != nullptr ? target.DeSerialize(CReplayReader(*values, partial)) : target.DeSerialize(reader);
    }
    Serialization::IDeSerialize& target;
    bool partial;
  } inner(target, mPartial);
  return mValues.ReadObject(key, inner);
}

// The skin's "state" as read, with no skin touched.
class CSkinPartCopy final : public Serialization::IDeSerialize, public Serialization::ISerialize {
 public:
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    hasState = reader.ReadObject("state", state);
    return true;
  }
  bool Serialize(Serialization::IWriteDataStream& writer) const override {
    return !hasState || writer.WriteObject("state", state);
  }

 private:
  AppEngine::CSkinModel::CState state;
  bool hasState = false;
};

// Reads the skin window's "state" into a record instead of onto the skin.
class CStateDeSerializer final : public Serialization::IDeSerialize {
 public:
  CStateDeSerializer(AppEngine::CGUISkinWindow& window, AppEngine::CSkinModel::CState& state)
      : mWindow(window), mState(state) {}
  bool DeSerialize(const Serialization::IReadDataStream& reader) override {
    return mWindow.ReadStateFrom(reader, mState);
  }

 private:
  AppEngine::CGUISkinWindow& mWindow;
  AppEngine::CSkinModel::CState& mState;
};

}  // namespace

void CEditorState::SetChangedSincePresetLoaded(bool changed) {
  if (changed == mChangedSincePresetLoaded) return;
  mChangedSincePresetLoaded = changed;
  mModifiedChangedEvent.Notify();
}

bool CEditorState::SerializeTo(Serialization::IWriteDataStream& writer) {
  Core::CAutoLock lock(mLock);
  WriteState(writer);
  return true;
}

bool CEditorState::WriteState(Serialization::IWriteDataStream& writer) {
  writer.WriteInt("version", kStateVersion);
  writer.WriteBool("useDefault", mSkinLoader.IsUsingGlobalSkin());
  if (!mSkinLoader.IsUsingGlobalSkin()) {
    System::CFilePath path(mSkinLoader.GetSkinPath());
    const std::string data = mSkinLoader.GetDataFolder();
    if (data.empty())
      path.Normalize();
    else
      path.MakeRelative(data.c_str());
    writer.WriteString("skinFile", path.GetText());
  }
  writer.WriteBool("changedSincePresetLoaded", mChangedSincePresetLoaded);
  return writer.WriteObject("skin", mSkinWindow);
}

bool CEditorState::ReadValues(const Serialization::IReadDataStream& reader) {
  const bool partial = reader.IsPartial();
  const bool oldUseDefault = mSkinLoader.IsUsingGlobalSkin();
  const std::string oldPath = mSkinLoader.GetSkinPath();
  int version = 0;
  reader.ReadInt("version", version);
  bool useDefault = mSkinLoader.IsUsingGlobalSkin();
  const bool hasUseDefault = reader.ReadBool("useDefault", useDefault);
  if (hasUseDefault || partial) {
    mSkinLoader.SetUsingGlobalSkin(useDefault);
    if (!useDefault) {
      char* file = nullptr;
      if (reader.ReadString("skinFile", file) && file != nullptr) {
        System::CFilePath path;
        path.Adopt(file);
        path.Normalize();
        const std::string data = mSkinLoader.GetDataFolder();
        if (!data.empty()) path.MakeAbsolute(data.c_str());
        // Checked when it loads: a path outside the allowed places runs the fall-back chain there.
        mSkinLoader.SetSkinPath(path.GetText());
      } else {
        delete[] file;
      }
    } else {
      mSkinLoader.TakeGlobalSkinPath();
    }
  } else if (mSkinLoader.IsUsingGlobalSkin()) {
    mSkinLoader.TakeGlobalSkinPath();
  }
  if (version > 0 || partial) {
    bool changed = mChangedSincePresetLoaded;
    reader.ReadBool("changedSincePresetLoaded", changed);
    SetChangedSincePresetLoaded(changed);
  }
  if (!mSkinWindow.IsCreated()) return false;
  return oldUseDefault != mSkinLoader.IsUsingGlobalSkin() || oldPath != mSkinLoader.GetSkinPath();
}

void CEditorState::ReadState(const Serialization::IReadDataStream& reader) {
  if (ReadValues(reader)) mSkinLoader.LoadSkin();
  reader.ReadObject("skin", mSkinWindow);
}

// Owns the copy of a load the host's thread could not apply; the GUI thread applies it when it runs.
class CEditorState::CDeferredLoadCommand final : public Core::ICommand {
 public:
  CDeferredLoadCommand(CEditorState& editorState, const Serialization::IReadDataStream& reader)
      : mEditorState(editorState), mPartial(reader.IsPartial()) {
    int version = 0;
    if (reader.ReadInt("version", version)) mValues.WriteInt("version", version);
    bool flag = false;
    if (reader.ReadBool("useDefault", flag)) mValues.WriteBool("useDefault", flag);
    char* file = nullptr;
    if (reader.ReadString("skinFile", file) && file != nullptr) mValues.WriteString("skinFile", file);
    delete[] file;
    if (reader.ReadBool("changedSincePresetLoaded", flag)) mValues.WriteBool("changedSincePresetLoaded", flag);
    CSkinPartCopy skin;
    if (reader.ReadObject("skin", skin)) mValues.WriteObject("skin", skin);
  }
  void Execute() override { mEditorState.ApplyDeferredLoad(CReplayReader(mValues, mPartial)); }

 private:
  CEditorState& mEditorState;
  Serialization::CMemDataObject mValues;
  bool mPartial;
};

bool CEditorState::LockForLoad() {
  if (tDeferredLoad == this) return false;
  if (mLock.TryLock()) return true;
  const auto deadline = std::chrono::steady_clock::now() + kLoadLockWait;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (mLock.TryLock()) return true;
  }
  // Never opened: nothing parks with the lock, and there is no GUI thread to hand the load to.
  if (mHandOff.GetThread() == nullptr) {
    mLock.Lock();
    return true;
  }
  tDeferredLoad = this;
  return false;
}

bool CEditorState::IsLoadDeferred() const {
  return tDeferredLoad == this;
}

void CEditorState::EndDeferredLoad() {
  if (tDeferredLoad == this) tDeferredLoad = nullptr;
}

void CEditorState::ApplyDeferredLoad(const Serialization::IReadDataStream& reader) {
  Core::CAutoLock lock(mLock);
  if (!mSkinWindow.IsCreated()) {
    ReadState(reader);
    return;
  }
  // Already on the GUI thread's loop, outside the host's call: the skin follows at once.
  CTempState state;
  state.reload = ReadValues(reader);
  state.partial = reader.IsPartial();
  CStateDeSerializer skin(mSkinWindow, state.skinState);
  state.apply = reader.ReadObject("skin", skin);
  ApplyTempState(state);
}

bool CEditorState::DeSerializeFrom(const Serialization::IReadDataStream& reader) {
  if (!LockForLoad()) {
    mHandOff.InvokeAsync(new CDeferredLoadCommand(*this, reader), true);
    return true;
  }
  Core::CAutoLock lock(mLock);
  mLock.Unlock();  // the one LockForLoad took; the guard holds it now
  if (!mSkinWindow.IsCreated()) {
    ReadState(reader);
    return true;
  }
  // Even on the GUI thread: a host's chunk load must not run a skin reload (and its boxes) inside the call.
  auto state = std::make_unique<CTempState>();
  state->reload = ReadValues(reader);
  state->partial = reader.IsPartial();
  CStateDeSerializer skin(mSkinWindow, state->skinState);
  const bool hasSkin = reader.ReadObject("skin", skin);
  state->apply = hasSkin || !mSkinWindow.IsGUIThread();
  mHandOff.InvokeAsync(new CApplyTempStateCommand(*this, std::move(state)), true);
  return true;
}

void CEditorState::ApplyTempState(CTempState& state) {
  Core::CAutoLock lock(mLock);
  if (!mSkinWindow.IsCreated()) {
    // Closed before the post ran: the next open loads the skin path and the state kept as the saved one.
    if (state.apply) {
      Serialization::CMemDataObject saved;
      saved.WriteObject("state", state.skinState);
      mSkinWindow.DeSerializeFrom(saved);
    }
    return;
  }
  if (state.reload) mSkinLoader.LoadSkin();
  if (state.apply) mSkinWindow.ApplyState(state.skinState, state.partial);
}

}  // namespace Orvel::Audio::Plugin
