#include "vst/editor/VSTPlugEditor.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "plugin/engine/IPluginGUI.h"

namespace OrvelExt::VSTPlugin {

namespace {

int16_t ToShort(int v) {
  return static_cast<int16_t>(std::clamp(v, 0, 32767));
}

}  // namespace

VSTPlugEditor::VSTPlugEditor(Vst::CEffectBase* effect, Orvel::Audio::Plugin::IPluginGUI* editor,
                             Orvel::Core::WindowId placeholder)
    : CEditorBase(effect), mEditor(editor), mPlaceholder(placeholder) {
  if (mEditor) {
    mSizeSubscription = new Orvel::Core::TCommand<VSTPlugEditor>(this, &VSTPlugEditor::OnGUISizeChanged);
    mEditor->GetSizeChangedEvent().AddListener(mSizeSubscription);
  }
}

VSTPlugEditor::~VSTPlugEditor() {
  // A wait still parked finishes while everything it uses is there.
  mFiber.Cancel();
  if (mEditor && mSizeSubscription)
    mEditor->GetSizeChangedEvent().RemoveListener(mSizeSubscription, true);
  else
    delete mSizeSubscription;
  mSizeSubscription = nullptr;
  mEditor = nullptr;
}

bool VSTPlugEditor::getRect(Vst::ERect** rect) {
  if (!rect) return false;
  // Opened once, so the size is the skin's; the host's own open then re-parents the views. Never again after.
  // A box the skin raises while it loads waits for the idle calls: the size answered then is the empty editor's,
  // and the skin's reaches the host once the editor is in its window.
  if (!mOpened && mEditor && !mFiber.IsPending()) {
    mOpened = true;
    mFiber.Run([this] {
      if (!(mPlaceholder != Orvel::Core::WindowId::kNone ? mEditor->Open(mPlaceholder) : mEditor->OpenHidden()))
        mOpened = false;
      // The host's open came while this waited: the editor moves into its window now.
      const Orvel::Core::WindowId parent = std::exchange(mPendingParent, Orvel::Core::WindowId::kNone);
      if (parent != Orvel::Core::WindowId::kNone) OpenInHostWindow(parent);
    });
  }
  int width = 0, height = 0;
  if (mEditor) mEditor->GetSize(width, height);
  mRect = {0, 0, ToShort(height), ToShort(width)};
  *rect = &mRect;
  return true;
}

bool VSTPlugEditor::open(void* hostWindow) {
  mSystemWindow = hostWindow;
  if (!mEditor) return false;
  // The host hands its window's id in the pointer.
  const Orvel::Core::WindowId parent = Orvel::Core::MakeWindowId(reinterpret_cast<std::uintptr_t>(hostWindow));
  // Already so while the skin loads: a box it raises leaves the rest of the open, the skin's size included, to
  // the idle calls.
  mInHostWindow = true;
  if (mFiber.IsPending()) {
    // The size request's open still waits for an answer; the views must not go from under it.
    mPendingParent = parent;
    return true;
  }
  mFiber.Run([this, parent] { OpenInHostWindow(parent); });
  return mInHostWindow;
}

void VSTPlugEditor::OpenInHostWindow(Orvel::Core::WindowId parent) {
  if (!mEditor->Open(parent)) {
    mInHostWindow = false;
    return;
  }
  mEditor->SetVisible(true);
  mOpened = true;
}

void VSTPlugEditor::close() {
  // The host may destroy its window right after: no size request may reach it from now on.
  mInHostWindow = false;
  mPendingParent = Orvel::Core::WindowId::kNone;
  mFiber.Cancel();
  if (mEditor) mEditor->Close();
}

void VSTPlugEditor::idle() {
  if (!mEditor) return;
  // A second idle call while one runs (another thread's, outside the host contract) returns at once: one round
  // of GUI work at a time.
  if (mInIdle.exchange(true)) {
    ++mSkippedIdles;
    return;
  }
  struct CEnd {
    std::atomic<bool>& flag;
    ~CEnd() { flag.store(false); }
  } end{mInIdle};
  // What the audio thread changed reaches the views' proxies before the timers of this round read them.
  if (mPending) mPending->DeliverPendingEvents();
  if (mFiber.IsPending())
    mFiber.Resume();
  else
    mFiber.Run([this] { mEditor->Idle(); });
}

void VSTPlugEditor::cancelPendingDialogs() {
  mFiber.Cancel();
}

void VSTPlugEditor::OnGUISizeChanged() {
  if (!mInHostWindow || !mEditor) return;
  int width = 0, height = 0;
  mEditor->GetSize(width, height);
  mEffect->sizeWindow(width, height);
}

}  // namespace OrvelExt::VSTPlugin
