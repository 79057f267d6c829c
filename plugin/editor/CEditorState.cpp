// The editor's part of the plug-in's state: which skin the preset uses, its modified flag and the skin's
// persistent objects. Values apply on the caller's thread; widget work always waits for the GUI thread's run loop.
#include <memory>
#include <string>

#include "core/files/CFilePath.h"
#include "core/serialization/CMemDataObject.h"
#include "core/serialization/IDataStream.h"
#include "plugin/editor/CAudioPluginSkinGUI.h"
#include "plugin/settings/IAudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin {

struct CAudioPluginSkinGUI::CTempState {
  bool reload = false;
  bool partial = false;
  // False when the GUI thread's own read had no "skin": the skin keeps its state then.
  bool apply = true;
  AppEngine::CSkinModel::CState skinState;
};

// Owns its state, so a post the invoker drops frees it.
class CAudioPluginSkinGUI::CApplyTempStateCommand final : public Core::ICommand {
 public:
  CApplyTempStateCommand(CAudioPluginSkinGUI& editor, std::unique_ptr<CTempState> state)
      : mEditor(editor), mState(std::move(state)) {}
  void Execute() override { mEditor.ApplyTempState(*mState); }

 private:
  CAudioPluginSkinGUI& mEditor;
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

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& writer) const {
  return const_cast<CAudioPluginSkinGUI*>(this)->SerializeTo(writer);
}

bool CAudioPluginSkinGUI::SerializeTo(Serialization::IWriteDataStream& writer) {
  Core::CAutoLock lock(mLock);
  WriteState(writer);
  return true;
}

bool CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& writer) {
  writer.WriteInt("version", kStateVersion);
  writer.WriteBool("useDefault", mUseDefault);
  if (!mUseDefault) {
    System::CFilePath path(GetSkinPath());
    const std::string data = GetDataFolder();
    if (data.empty())
      path.Normalize();
    else
      path.MakeRelative(data.c_str());
    writer.WriteString("skinFile", path.GetText());
  }
  writer.WriteBool("changedSincePresetLoaded", mChangedSincePresetLoaded);
  return writer.WriteObject("skin", mSkinWindow);
}

void CAudioPluginSkinGUI::TakeGlobalSkinPath() {
  IAudioPluginDefaultSettings* settings = mConnections.GetDefaultSettings();
  if (settings == nullptr) return;
  std::unique_ptr<char[]> path(settings->GetSkinFile());
  if (path != nullptr && path[0] != '\0')
    mSkinPath = Core::CCharString(path.get());
  else
    mSkinPath = Core::CCharString(GetFactorySkinPath().c_str());
}

bool CAudioPluginSkinGUI::ReadValues(const Serialization::IReadDataStream& reader) {
  const bool partial = reader.IsPartial();
  const bool oldUseDefault = mUseDefault;
  const std::string oldPath = GetSkinPath();
  int version = 0;
  reader.ReadInt("version", version);
  bool useDefault = mUseDefault;
  const bool hasUseDefault = reader.ReadBool("useDefault", useDefault);
  if (hasUseDefault || partial) {
    mUseDefault = useDefault;
    if (!mUseDefault) {
      char* file = nullptr;
      if (reader.ReadString("skinFile", file) && file != nullptr) {
        System::CFilePath path;
        path.Adopt(file);
        path.Normalize();
        const std::string data = GetDataFolder();
        if (!data.empty()) path.MakeAbsolute(data.c_str());
        // Checked when it loads: a path outside the allowed places runs the fall-back chain there.
        mSkinPath = Core::CCharString(path.GetText());
      } else {
        delete[] file;
      }
    } else {
      TakeGlobalSkinPath();
    }
  } else if (mUseDefault) {
    TakeGlobalSkinPath();
  }
  if (version > 0 || partial) {
    bool changed = mChangedSincePresetLoaded;
    reader.ReadBool("changedSincePresetLoaded", changed);
    SetChangedSincePresetLoaded(changed);
  }
  if (!mSkinWindow.IsCreated()) return false;
  return oldUseDefault != mUseDefault || oldPath != GetSkinPath();
}

void CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream& reader) {
  if (ReadValues(reader)) LoadSkin();
  reader.ReadObject("skin", mSkinWindow);
}

bool CAudioPluginSkinGUI::DeSerializeFrom(const Serialization::IReadDataStream& reader) {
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

void CAudioPluginSkinGUI::ApplyTempState(CTempState& state) {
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
  if (state.reload) LoadSkin();
  if (state.apply) mSkinWindow.ApplyState(state.skinState, state.partial);
}

}  // namespace Orvel::Audio::Plugin
