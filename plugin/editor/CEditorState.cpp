#include "plugin/editor/CEditorState.h"

#include <memory>
#include <string>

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

bool CEditorState::DeSerializeFrom(const Serialization::IReadDataStream& reader) {
  Core::CAutoLock lock(mLock);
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
