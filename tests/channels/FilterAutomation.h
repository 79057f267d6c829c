#pragma once
// Drives the input parameters of a filter block by block, as the plug-in engine does.
#include "dsp/filter/IFilter.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/streams/IAudioStreams.h"

namespace ChannelsTest {

using namespace Orvel::Audio::DSP;

// Parameter values of one filter driven block by block, as the engine does: the changed values go
// into the next set, the block gets per-sample increments, then the next set is committed.
class CAutomation {
 public:
  explicit CAutomation(IFilter& filter) : mFilter(filter) {
    mVariations.Setup(filter, 1);
    const IConstParamInfos& infos = filter.GetInputParamsInfos();
    for (int i = 0; i < infos.GetCount(); ++i) {
      mVariations.GetCurrent().Params().Set(i, infos.Get(i).GetDefault());
      mVariations.GetNext().Params().Set(i, infos.Get(i).GetDefault());
    }
  }
  void Set(int index, double value) {
    mVariations.GetNext().Params().Set(index, value);
    mVariations.GetNext().Dirty(kParamsKind).Get(index).SetDirty();
    mChanged = true;
  }
  // The values taken at once, as when a preset is loaded: all of them, or those set since.
  void Apply(bool all = true) {
    CFilterProperties& next = mVariations.GetNext();
    for (int i = 0; all && i < next.Params().GetCount(); ++i) next.Dirty(kParamsKind).Get(i).SetDirty();
    mFilter.ApplyProperties(next);
    for (int i = 0; i < next.Params().GetCount(); ++i) {
      mVariations.GetCurrent().Params().Set(i, next.Params().Get(i));
    }
    next.ClearDirtyFlags();
    mChanged = false;
  }
  // A silent block goes through ProcessSilent; its answer is returned (true for every other block).
  bool Run(IAudioStreams& inputs, IAudioStreams& outputs, int n, bool silent = false) {
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = n;
    if (mChanged) {
      mVariations.ComputeIncrements(n);
      context.variations = &mVariations;
    }
    bool computed = true;
    if (silent) {
      computed = mFilter.ProcessSilent(context);
    } else {
      mFilter.Process(context);
    }
    if (mChanged) {
      mVariations.CommitNextValues();
      for (int i = 0; i < mVariations.GetNext().Params().GetCount(); ++i) {
        mVariations.GetNext().Params().Set(i, mVariations.GetCurrent().Params().Get(i));
      }
    }
    mChanged = false;
    return computed;
  }

 private:
  IFilter& mFilter;
  CFilterPropertiesVariations mVariations;
  bool mChanged = false;
};

// Variations a test fills by hand: current and next sets shaped after the filter, and increment vectors
// of the parameters for the orders.
class CHandVariations : public IConstFilterPropertiesVariations {
 public:
  CHandVariations(const IFilter& filter, int orders) : mList(orders) {
    mCurrent.SetupFrom(filter);
    mNext.SetupFrom(filter);
  }
  const IConstFilterProperties& GetCurrentProperties() const override { return mCurrent; }
  const IConstFilterProperties& GetNextProperties() const override { return mNext; }
  const IIncrementsList& GetVariations(int kind) const override {
    if (kind == kParamsKind) return mList;
    return mEmpty;
  }

 protected:
  CFilterProperties mCurrent, mNext;
  CFilterPropertiesVariations::IncrementsList mList, mEmpty;
};

}  // namespace ChannelsTest
