#pragma once
// The editor's part of the plug-in's state and what it keeps between openings: which skin the preset uses, the
// preset's modified flag and the skin's persistent objects, with the change reports the host hears. Values apply
// on the caller's thread; widget work always waits for the GUI thread's run loop.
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
               GUI::CRunLoopThreadInvoker& handOff, System::CCriticalSection& lock)
      : mSkinLoader(skinLoader), mSkinWindow(skinWindow), mHandOff(handOff), mLock(lock) {}
  CEditorState(const CEditorState&) = delete;
  CEditorState& operator=(const CEditorState&) = delete;

  bool IsChangedSincePresetLoaded() const { return mChangedSincePresetLoaded; }
  // The modified-changed event fires only on a change.
  void SetChangedSincePresetLoaded(bool changed);
  Core::CEventProvider& GetModifiedChangedEvent() { return mModifiedChangedEvent; }
  // The host hears of every change of the plug-in's settings through it.
  Core::CEventProvider& GetSettingsChangedEvent() { return mSettingsChangedEvent; }
  void NotifySettingsChanged() { mSettingsChangedEvent.Notify(); }

  // Under the editor's lock.
  bool SerializeTo(Serialization::IWriteDataStream& writer);
  bool WriteState(Serialization::IWriteDataStream& writer);
  // Any thread. Values apply at once; with a skin open, its reload and state follow on the GUI thread. A load
  // the lock is not free for (a box of the GUI thread waits with it held) hands a copy of what it read to the
  // GUI thread, which applies it all there.
  bool DeSerializeFrom(const Serialization::IReadDataStream& reader);

  // For a state load off the GUI thread, which never waits for a box: true with the lock taken (the caller
  // unlocks); false when the GUI thread keeps it beyond a short wait, and then also for the rest of this
  // thread's load, until EndDeferredLoad. On the GUI thread, or before any open, it always locks.
  bool LockForLoad();
  bool IsLoadDeferred() const;
  void EndDeferredLoad();
  // Reads and applies everything on the calling thread.
  void ReadState(const Serialization::IReadDataStream& reader);

 private:
  struct CTempState;
  class CApplyTempStateCommand;
  class CDeferredLoadCommand;
  // Reads the values; true when the open skin must be reloaded.
  bool ReadValues(const Serialization::IReadDataStream& reader);
  void ApplyTempState(CTempState& state);
  // On the GUI thread: a deferred load, read and applied there.
  void ApplyDeferredLoad(const Serialization::IReadDataStream& reader);

  CEditorSkinLoader& mSkinLoader;
  AppEngine::CGUISkinWindow& mSkinWindow;
  GUI::CRunLoopThreadInvoker& mHandOff;
  System::CCriticalSection& mLock;
  bool mChangedSincePresetLoaded = false;
  Core::CEventProvider mModifiedChangedEvent;
  Core::CEventProvider mSettingsChangedEvent;
};

}  // namespace Orvel::Audio::Plugin
