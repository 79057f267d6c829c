#pragma once
// Lets the host open the plug-in's editor object inside a window of its own (on Linux an X11 window id), learn
// its size and follow its size changes.
#include <atomic>

#include "core/commands/TCommand.h"
#include "core/events/IPendingEvents.h"
#include "core/windowing/WindowId.h"
#include "platform/runloop/CModalFiber.h"
#include "vst/base/CEffectBase.h"

namespace Orvel::Audio::Plugin {
class IPluginGUI;
}

namespace OrvelExt::VSTPlugin {

class CVSTPlug;

class VSTPlugEditor : public Vst::CEditorBase {
 public:
  // The editor object stays the engine's. When the host asks for the size before opening the editor, the editor
  // is opened once in placeholder (not owned) when given, else in a hidden window of its own, so the size is the
  // skin's; the host's open then re-parents it.
  VSTPlugEditor(Vst::CEffectBase* effect, Orvel::Audio::Plugin::IPluginGUI* editor,
                Orvel::Core::WindowId placeholder = Orvel::Core::WindowId::kNone);
  ~VSTPlugEditor() override;
  VSTPlugEditor(const VSTPlugEditor&) = delete;
  VSTPlugEditor& operator=(const VSTPlugEditor&) = delete;

  bool getRect(Vst::ERect** rect) override;
  bool open(void* parent) override;
  void close() override;
  // The notifications the engine holds for the editor's views, delivered at each idle call before the GUI work
  // (not owned; null: none). Set before the host sees the editor.
  void SetPendingEvents(Orvel::Core::IPendingEvents* pending) { mPending = pending; }
  // The editor's GUI work runs here, on the host's thread.
  void idle() override;
  void cancelPendingDialogs() override;

  // Opened at least once (the flag never goes back).
  bool IsOpened() const { return mOpened; }
  // Open in the host's window: only then do size changes reach the host.
  bool IsInHostWindow() const { return mInHostWindow; }
  // A menu or dialog opened inside one of the host's calls that still waits for its answer.
  bool HasPendingDialog() const { return mFiber.IsPending(); }
  // Idle calls that found another one running and returned at once (tests, figures).
  long GetSkippedIdles() const { return mSkippedIdles.load(); }
  const Orvel::GUI::CModalFiber& GetFiber() const { return mFiber; }

 private:
  void OnGUISizeChanged();
  void OpenInHostWindow(Orvel::Core::WindowId parent);

  Orvel::Audio::Plugin::IPluginGUI* mEditor;
  Orvel::Core::IPendingEvents* mPending = nullptr;
  bool mOpened = false;
  bool mInHostWindow = false;
  Vst::ERect mRect{};
  Orvel::Core::ICommand* mSizeSubscription = nullptr;
  Orvel::Core::WindowId mPlaceholder;
  Orvel::Core::WindowId mPendingParent = Orvel::Core::WindowId::kNone;
  // The size request, the open and the idle calls run on it: a menu or dialog opened inside them waits
  // there and the call returns; the following idle calls drive it.
  Orvel::GUI::CModalFiber mFiber;
  std::atomic<bool> mInIdle{false};
  std::atomic<long> mSkippedIdles{0};
};

}  // namespace OrvelExt::VSTPlugin
