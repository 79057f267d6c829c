#pragma once
// The adapters of a run of VST parameters, as the vectors the engine and the editor bind to: the writable form
// for the input parameters, the read-only form for the filter's output parameters.
#include <memory>
#include <vector>

#include "core/containers/IVector.h"
#include "core/events/IPendingEvents.h"
#include "plugin/engine/IParamChangeCount.h"
#include "vst/params/CVSTParamAdapter.h"

namespace OrvelExt::VSTPlugin {

class CVSTParamAdapters : public virtual Orvel::Core::IPendingEvents {
 public:
  // One adapter per info, VST index firstIndex + i, setting i of settings when there is one.
  CVSTParamAdapters(Vst::CEffectBase* effect, const Orvel::Containers::IConstVector<IConstParamInfo>& infos,
                    Orvel::Containers::IVector<Orvel::Audio::Plugin::IMIDICCSetting>* settings, int firstIndex);
  ~CVSTParamAdapters() override = default;
  CVSTParamAdapters(const CVSTParamAdapters&) = delete;
  CVSTParamAdapters& operator=(const CVSTParamAdapters&) = delete;

  int Count() const { return static_cast<int>(mAdapters.size()); }
  // Null outside 0..Count()-1.
  CVSTParamAdapter* Find(int index) const {
    return index >= 0 && index < Count() ? mAdapters[static_cast<size_t>(index)].get() : nullptr;
  }
  CVSTParamAdapter& At(int index) const { return *mAdapters[static_cast<size_t>(index)]; }
  [[gnu::hot]] bool DeliverPendingEvents() override {
    // Every idle tick asks; walking each adapter only after a raise keeps a quiet tick to one load (a plain read
    // first: a quiet tick neither locks nor dirties the line).
    if (!mRaised.load(std::memory_order_acquire) || !mRaised.exchange(false, std::memory_order_acq_rel)) return false;
    bool delivered = false;
    for (const auto& adapter : mAdapters) delivered = adapter->DeliverPendingEvents() || delivered;
    return delivered;
  }
  bool SetPendingMark(Orvel::Core::CPendingMark* mark, Orvel::Core::CPendingMark::Bits bits) override {
    mSharedMark.Set(mark, bits);
    return true;
  }

 private:
  std::vector<std::unique_ptr<CVSTParamAdapter>> mAdapters;
  std::atomic<bool> mRaised{false};
  Orvel::Core::CPendingMarkLink mSharedMark;
};

class CVSTParamsAdapter : public CVSTParamAdapters,
                          public virtual Orvel::Containers::IVector<ICaptureParam>,
                          public Orvel::Audio::Plugin::IParamChangeCount {
 public:
  CVSTParamsAdapter(Vst::CEffectBase* effect, const Orvel::Containers::IConstVector<IConstParamInfo>& infos,
                    Orvel::Containers::IVector<Orvel::Audio::Plugin::IMIDICCSetting>* settings, int firstIndex);
  const std::atomic<unsigned>& GetParamChangeCount() const override { return mChangeCount; }
  int GetCount() const override { return Count(); }
  const ICaptureParam& Get(int index) const override { return At(index); }
  ICaptureParam& Get(int index) override { return At(index); }

 private:
  std::atomic<unsigned> mChangeCount{0};
};

class CConstVSTParamsAdapter : public CVSTParamAdapters,
                               public virtual Orvel::Containers::IConstVector<IConstCaptureParam> {
 public:
  using CVSTParamAdapters::CVSTParamAdapters;
  int GetCount() const override { return Count(); }
  const IConstCaptureParam& Get(int index) const override { return At(index); }
};

// Host reports of every adapter of the collection (switched off while a state loads).
void SetHostReportsEnabled(CVSTParamAdapters& adapters, bool enabled);

}  // namespace OrvelExt::VSTPlugin
