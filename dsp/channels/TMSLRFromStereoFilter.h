#pragma once
// Left/right or mid/side processing of a two-channel filter, chosen by a "Stereo Mode" parameter
// of its own (0 left/right, 1 mid/side) in front of (or behind) the inner filter's parameters,
// which are relabelled "(1)" and "(2)".
#include "datamodel/objects/CEnumToText.h"
#include "dsp/channels/TMidSideFromStereoFilterBase.h"

namespace Orvel::Audio::DSP {

template <class F>
class TMSLRFromStereoFilter : public TMidSideFromStereoFilterBase<F> {
  using Base = TMidSideFromStereoFilterBase<F>;

 public:
  explicit TMSLRFromStereoFilter(bool extraLast = false) : Base("(1)", "(2)", extraLast) { DescribeMode(); }
  TMSLRFromStereoFilter(const TMSLRFromStereoFilter& other) : IFilter(), Base(other) { DescribeMode(); }
  ~TMSLRFromStereoFilter() override = default;

  IFilter* Clone() const override { return new TMSLRFromStereoFilter(*this); }

  // Orders beyond the two the state keeps are ignored.
  void UpdateMatrix(const IConstDoubleValues& values, int order) override {
    const int index = Base::GetModeIndex();
    if (order < 0 || order > Base::kMaxOrder || index >= values.GetCount()) return;
    const double value = values.Get(index);
    Base::mState[order] = order == 0 ? value - 1.0 : value;
  }

 private:
  void DescribeMode() {
    Base::ExtraInfos().Set(
        0, DataModel::Objects::CParamInfo(0, "Stereo Mode", "", "Left-Right or Mid-Side",
                                          new DataModel::Objects::CEnumToText("Stereo;Mid-Side", 0), 0.0, 1.0, 0.0));
  }
};

}  // namespace Orvel::Audio::DSP
