#pragma once
// A hosted plug-in's editor: opened inside a native view of ours, idled, and followed in size.
#include <atomic>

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

  // For the host callback: the plug-in's own resize request, and its promise to make them.
  void SetSize(Core::C2DSize size);
  void StopSizePolling() { mPollSize.store(false); }
  bool IsPollingSize() const { return mPollSize.load(); }

 private:
  void UpdateFromRect();

  std::atomic<bool> mPollSize{true};
  Vst::AEffect* mEffect;
  Core::CEventProvider mSizeChangedEvent;
  Core::C2DSize mSize;
  Core::WindowId mParent = Core::WindowId::kNone;
};

}  // namespace Orvel::Audio::VSTHost
