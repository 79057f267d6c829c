#pragma once
// The editor's part of the plug-in's state and what it keeps between openings: which skin the preset uses, the
// preset's modified flag and the skin's persistent objects, with the change reports the host hears. Values apply
// on the caller's thread; widget work always waits for the GUI thread's run loop.
//
// Loads that wait for the GUI thread are one pending load: every save, close and open sees what applying them in
// posting order gives, whatever thread asks and whether or not they ran. A full state replaces what is pending, a
// partial one is read over it; each load reloads the skin at most once. A host state load is bracketed here too (the
// skin model held back while the engine's values change) and makes at most one post to the GUI thread.
//
// A save from another thread never waits for the GUI thread: while that thread keeps the editor's lock (a box
// waits, a slow open runs) it writes the editor's last settled part with what is pending over it.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "SkinEngine/model/CSkinModelState.h"

#include "core/events/CEventProvider.h"

namespace Orvel::AppEngine {
class CGUISkinWindow;
}
namespace Orvel::GUI {
class CRunLoopThreadInvoker;
}
namespace Orvel::Serialization {
class IReadDataStream;
class IWriteDataStream;
}  // namespace Orvel::Serialization
namespace Orvel::System {
class CCriticalSection;
}

namespace Orvel::Audio::Plugin {
class CEditorSkinLoader;

class CEditorState {
 public:
  static constexpr int kStateVersion = 1;

  // None is owned. The skin loader keeps the skin choice; the lock is the editor's.
  CEditorState(CEditorSkinLoader& skinLoader, AppEngine::CGUISkinWindow& skinWindow,
               GUI::CRunLoopThreadInvoker& handOff, System::CCriticalSection& lock);
  ~CEditorState();
  CEditorState(const CEditorState&) = delete;
  CEditorState& operator=(const CEditorState&) = delete;

  bool IsChangedSincePresetLoaded() const { return mChangedSincePresetLoaded; }
  // The modified-changed event fires only on a change.
  void SetChangedSincePresetLoaded(bool changed);
  Core::CEventProvider& GetModifiedChangedEvent() { return mModifiedChangedEvent; }
  // The host hears of every change of the plug-in's settings through it.
  Core::CEventProvider& GetSettingsChangedEvent() { return mSettingsChangedEvent; }
  void NotifySettingsChanged() { mSettingsChangedEvent.Notify(); }

  // Any thread, never waiting for a box or an open: under the lock when it is free within a short wait (always on
  // the GUI thread), else from the last settled part and what is pending.
  bool SerializeTo(Serialization::IWriteDataStream& writer);
  bool WriteState(Serialization::IWriteDataStream& writer);
  // Any thread. Values apply at once; with a skin open, its reload and state follow on the GUI thread. A load
  // the lock is not free for (a box of the GUI thread waits with it held) leaves its values to whoever takes the
  // lock next.
  bool DeSerializeFrom(const Serialization::IReadDataStream& reader);

  // The engine's bracket around a host state load, any thread: on the GUI thread (or with no skin open) the skin
  // model is suspended and resumed at once; from another thread its proxies stop at once and the suspension, the
  // editor part and the resumption run in the load's one post to the GUI thread.
  void BeginStateLoad();
  void EndStateLoad();
  // Reads and applies everything on the calling thread.
  void ReadState(const Serialization::IReadDataStream& reader);
  // With no skin open (before an open, after a close): what is pending goes into the values and the saved state.
  void SettlePendingLoads();
  // GUI thread: what a save from another thread writes while this thread keeps the lock is brought up to date
  // (after a user edit).
  void RecordSettledPart();
  // Skin states held for the GUI thread (0 or 1).
  int GetPendingStateCount() const;

  // Under the lock, where a host state load begins and ends on the GUI thread (or with no skin open).
  void SuspendSkinModel();
  void ResumeSkinModel();

 private:
  struct CTempState;
  class CApplyPendingCommand;
  // The skin choice and the modified flag as the state holds them.
  struct CChoice {
    bool useDefault = true;
    std::string path;
    bool changed = false;
  };
  // True with the lock taken (the caller unlocks); false when the GUI thread keeps it beyond a short wait, and
  // then also for the rest of this thread's load, until EndStateLoad. On the GUI thread, or before any open, it
  // always locks.
  bool LockForLoad();
  bool IsLoadDeferred() const;
  // The calling thread's load suspends and resumes the skin model with the pending load on the GUI thread.
  void AddPendingBracket();
  // The choice a read gives over choice; nothing else changes.
  void ReadChoice(const Serialization::IReadDataStream& reader, CChoice& choice) const;
  void WriteChoice(Serialization::IWriteDataStream& writer, const CChoice& choice) const;
  // Reads the values; true when the open skin must be reloaded.
  bool ReadValues(const Serialization::IReadDataStream& reader);
  // The pending load gets the reader's skin part; from the current state, a partial one starts from what a save
  // writes now (else from nothing, when the lock is not held).
  void ReadSkinPart(const Serialization::IReadDataStream& reader, bool fromCurrent, bool emptyResets);
  // Under the lock: the values of loads the lock was not free for, read in posting order.
  void FoldPendingValues();
  // Under the lock, no skin open.
  void SettlePending();
  // On the GUI thread: the bracket, reloads and skin states in posting order.
  void ApplyPending();
  void PostPending();
  // Under the lock: the settled part takes the skin choice, and the skin's state when the caller may read it.
  void RecordChoice();
  void RecordSkin(const AppEngine::CSkinModel::CState* current = nullptr);
  bool IsOnGUIThreadOrClosed() const;
  bool WriteLocked(Serialization::IWriteDataStream& writer);
  bool WriteSettled(Serialization::IWriteDataStream& writer);

  CEditorSkinLoader& mSkinLoader;
  AppEngine::CGUISkinWindow& mSkinWindow;
  GUI::CRunLoopThreadInvoker& mHandOff;
  System::CCriticalSection& mLock;
  std::atomic<bool> mChangedSincePresetLoaded{false};
  Core::CEventProvider mModifiedChangedEvent;
  Core::CEventProvider mSettingsChangedEvent;
  // Held only to move pending or settled data, never across a reload or a wait.
  mutable std::mutex mPendingLock;
  std::unique_ptr<CTempState> mPending;
  bool mPosted = false;
  // What the state held at the last settled moment under the lock (the skin choice, the skin's state).
  CChoice mSettledChoice;
  AppEngine::CSkinModel::CState mSettledSkin;
  // GUI thread, under the lock: an application runs (maybe waiting for a box inside its reload).
  bool mApplying = false;
};

}  // namespace Orvel::Audio::Plugin
