/*
 * Shows doubled input lists built from the left channel filter, and narrows what comes in to one
 * channel at a time. Property sets pass through a temporary adapter, block variations through one
 * member adapter that both channels share, so channel 0 has to be served before channel 1 in each
 * block.
 */
#pragma once
// The two-channel filter of TStereoFromMonoFilter with one set of input controls per channel: the
// input lists are shown twice (" (L)" then " (R)") and each channel filter gets only its own part
// of every property set and of every block's variations. Input custom properties are not doubled.
#include "dsp/channels/TStereoFromMonoFilter.h"
#include "dsp/properties/CFilterPropertiesAdapter.h"
#include "dsp/properties/CFilterPropertiesVariationsAdapter.h"

namespace Orvel::Audio::DSP {

template <class F>
class TFullStereoFromMonoFilter : public TStereoFromMonoFilter<F> {
  using Base = TStereoFromMonoFilter<F>;

 public:
  // The base, and the left filter with it, is constructed before the members, so its lists can be
  // read here.
  TFullStereoFromMonoFilter()
      : Base(),
        mInputParamsInfos(Mono().GetInputParamsInfos()),
        mInputStringsInfos(Mono().GetInputStringsInfos()),
        mInputCurvesInfos(Mono().GetInputCurvesInfos()),
        mInputSurfacesInfos(Mono().GetInputSurfacesInfos()) {}
  // The lists are built again over this copy's own left filter instead of being copied from
  // `other`. IFilter is a virtual base, so the most derived class has to initialise it.
  TFullStereoFromMonoFilter(const TFullStereoFromMonoFilter& other)
      : IFilter(),
        Base(other),
        mInputParamsInfos(Mono().GetInputParamsInfos()),
        mInputStringsInfos(Mono().GetInputStringsInfos()),
        mInputCurvesInfos(Mono().GetInputCurvesInfos()),
        mInputSurfacesInfos(Mono().GetInputSurfacesInfos()) {}
  ~TFullStereoFromMonoFilter() override = default;

  IFilter* Clone() const override { return new TFullStereoFromMonoFilter(*this); }
  void Init(const CFilterConfig& config, double sampleRate) override {
    Base::Init(config, sampleRate);
    mVariations.Reserve(config.variationsOrder);
  }

  const IConstParamInfos& GetInputParamsInfos() const override { return mInputParamsInfos; }
  const IConstStringInfos& GetInputStringsInfos() const override { return mInputStringsInfos; }
  const IConstCurveInfos& GetInputCurvesInfos() const override { return mInputCurvesInfos; }
  const IConstSurfaceInfos& GetInputSurfacesInfos() const override { return mInputSurfacesInfos; }
  void ApplyProperties(const IConstFilterProperties& properties) override {
    CFilterPropertiesAdapter channelProperties(&properties);
    for (int channel = 0; channel < 2; ++channel) {
      // One adapter serves both passes, so its windows must be moved before each channel reads it.
      channelProperties.SetWindowsForFilter(Base::Channel(channel), channel);
      Base::Channel(channel).ApplyProperties(channelProperties);
    }
  }

 protected:
  const IConstFilterPropertiesVariations* ChannelVariations(const CProcessContext& context, int channel) override {
    if (context.variations == nullptr) return nullptr;
    // Attached once per block, on channel 0; asking for channel 1 first would leave the adapter on
    // whatever was attached earlier.
    if (channel == 0) mVariations.Attach(*context.variations);
    mVariations.SetWindowsForFilter(Base::Channel(channel), channel);
    // Both channels get the same address: the call for channel 1 moves the windows under the
    // pointer handed out for channel 0, which must be finished with by then.
    return &mVariations;
  }

 private:
  const F& Mono() const { return Base::GetLeftFilter(); }

  CStereoParamInfos mInputParamsInfos;
  CStereoStringInfos mInputStringsInfos;
  CStereoCurveInfos mInputCurvesInfos;
  CStereoSurfaceInfos mInputSurfacesInfos;
  CFilterPropertiesVariationsAdapter mVariations;
};

}  // namespace Orvel::Audio::DSP
