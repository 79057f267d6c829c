#pragma once
// The info list of a two-channel filter relabelled for a filter that routes its channels through a
// matrix: in every name the first "(L)" becomes the left text, or else the first "(R)" the right text.
#include <string>

#include "core/containers/TDynamicCollection.h"
#include "dsp/channels/ChannelInfoNames.h"

namespace Orvel::Audio::DSP {

template <class C, class I, class VI = Containers::IConstVector<I>>
class TStereoToMidSideInfo : public CoreUtilities::TDynamicCollection<C, I, VI> {
  using Base = CoreUtilities::TDynamicCollection<C, I, VI>;

 public:
  TStereoToMidSideInfo(const VI& source, const char* leftText, const char* rightText)
      : mLeftText(leftText != nullptr ? leftText : ""), mRightText(rightText != nullptr ? rightText : "") {
    const int n = source.GetCount();
    Base::SetSize(n, true);
    for (int i = 0; i < n; ++i) {
      C& element = Base::mVector[i];
      element.CopyFrom(source.Get(i));
      element.SetName(
          ChannelInfoNames::WithMarkerReplaced(source.Get(i).GetName(), mLeftText.c_str(), mRightText.c_str()).c_str());
    }
  }
  TStereoToMidSideInfo(const TStereoToMidSideInfo&) = delete;
  TStereoToMidSideInfo& operator=(const TStereoToMidSideInfo&) = delete;

  const char* GetLeftText() const { return mLeftText.c_str(); }
  const char* GetRightText() const { return mRightText.c_str(); }

 private:
  std::string mLeftText;
  std::string mRightText;
};

}  // namespace Orvel::Audio::DSP
