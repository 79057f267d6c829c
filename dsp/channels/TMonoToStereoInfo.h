#pragma once
// The info list of a two-channel filter built from its mono filter's list: the infos of a range
// appear twice, all left copies (" (L)") then all right copies (" (R)"). Infos before the range
// stay in front, those after it move behind the right copies. Copied once; later changes of the
// source are not followed.
#include <algorithm>

#include "core/containers/TDynamicCollection.h"
#include "dsp/channels/ChannelInfoNames.h"

namespace Orvel::Audio::DSP {

// C: info class with CopyFrom(const I&) and SetName(const char*); I: its read-only interface.
template <class C, class I, class VI = Containers::IConstVector<I>>
class TMonoToStereoInfo : public CoreUtilities::TDynamicCollection<C, I, VI> {
  using Base = CoreUtilities::TDynamicCollection<C, I, VI>;

 public:
  // last -1 stands for the source's last info. A range outside the source is clipped to it.
  explicit TMonoToStereoInfo(const VI& source, int first = 0, int last = -1) {
    const int n = source.GetCount();
    if (last == -1 || last > n - 1) last = n - 1;
    first = std::clamp(first, 0, n);
    if (last < first - 1) last = first - 1;
    mFirst = first;
    mLast = last;
    const int duplicated = last - first + 1;
    Base::SetSize(n + duplicated, true);
    for (int i = 0; i < first; ++i) Base::mVector[i].CopyFrom(source.Get(i));
    int k = first;
    for (int i = first; i <= last; ++i) CopyNamed(k++, source.Get(i), " (L)");
    for (int i = first; i <= last; ++i) CopyNamed(k++, source.Get(i), " (R)");
    for (int i = last + 1; i < n; ++i) Base::mVector[k++].CopyFrom(source.Get(i));
  }
  TMonoToStereoInfo(const TMonoToStereoInfo&) = delete;
  TMonoToStereoInfo& operator=(const TMonoToStereoInfo&) = delete;

  int GetFirst() const { return mFirst; }
  int GetLast() const { return mLast; }

 private:
  void CopyNamed(int index, const I& source, const char* suffix) {
    C& element = Base::mVector[index];
    element.CopyFrom(source);
    element.SetName(ChannelInfoNames::WithSuffix(source.GetName(), suffix).c_str());
  }

  int mFirst = 0;
  int mLast = -1;
};

}  // namespace Orvel::Audio::DSP
