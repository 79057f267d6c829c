#pragma once
// A hosted plug-in's editor: opened inside a native view of ours, idled, and followed in size. Everything but the
// plug-in's own requests runs on the editor's thread (the one that opens, idles and closes it), and so do the size
// changes and their event, whichever thread the plug-in asks from.
#include <atomic>
#include <cstdint>
#include <thread>

#include "core/events/CEventProvider.h"
#include "plugin/hosting/IPluginEditor.h"
#include "vst/abi/VstAbi.h"

namespace Orvel::Audio::VSTHost {

class CVSTEditorAdapter : public virtual Plugin::IPluginEditor {
 public:
  explicit CVSTEditorAdapter(Vst::AEffect* effect);
  CVSTEditorAdapter(const CVSTEditorAdapter&) = delete;
  CVSTEditorAdapter& operator=(const CVSTEditorAdapter&) = delete;
  ~CVSTEditorAdapter() override;

  Core::C2DSize GetSize() const override { return mSize; }
  Core::IEventProvider& GetSizeChangedEvent() override { return mSizeChangedEvent; }
  // Always true; the size follows what the plug-in reports before and after opening.
  bool Open(Core::WindowId parent) override;
  void Close() override;
  // effIdle and effEditIdle, then the plug-in's rectangle while it does not report resizes itself.
  void Idle() override;

  // On the editor's thread.
  void SetSize(Core::C2DSize size);
  // For the host callback, from any thread: the plug-in's own resize request, applied at once on the editor's
  // thread, else at its next Open or Idle (the last request wins); and its promise to make them.
  void RequestSize(Core::C2DSize size);
  void StopSizePolling() { mPollSize.store(false); }
  bool IsPollingSize() const { return mPollSize.load(); }

 private:
  void UpdateFromRect();
  void TakeThread() { mThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }
  void ApplyRequestedSize();

  std::atomic<bool> mPollSize{true};
  std::atomic<std::thread::id> mThread{std::this_thread::get_id()};
  // Width and height of the last request from another thread, one word so that no pair is ever torn.
  std::atomic<uint64_t> mRequestedSize{0};
  std::atomic<bool> mSizeRequested{false};
  Vst::AEffect* mEffect;
  Core::CEventProvider mSizeChangedEvent;
  Core::C2DSize mSize;
  Core::WindowId mParent = Core::WindowId::kNone;
};

}  // namespace Orvel::Audio::VSTHost
