/*
 * Supplies a small filter whose output can be worked out by hand, for tests of code that wraps
 * mono filters. Init sizes the delay line, ApplyProperties takes parameter values at once, and
 * both processing calls go through Run, which also follows a block's variations. Init must come
 * before any block with samples, because the delay line's length is the divisor of its ring
 * position. Public counters and switches let a test see which calls arrived and choose some of the
 * answers.
 */
#pragma once
// A one-channel filter written straight on the interface: output = input delayed by a fixed number
// of samples times a "Gain" parameter that ramps per sample through a block's increments, plus an
// "Offset" parameter added to every sample. It records what reaches it.
#include <cstdlib>
#include <vector>

#include "core/containers/CDirty.h"
#include "core/containers/TDynamicCollection.h"
#include "datamodel/objects/CCurveInfo.h"
#include "datamodel/objects/CParamInfo.h"
#include "datamodel/objects/CParamsValues.h"
#include "datamodel/objects/CStringInfo.h"
#include "datamodel/objects/CSurfaceInfo.h"
#include "dsp/filter/IFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"

namespace ChannelsTest {

using namespace Orvel::Audio::DSP;
namespace Objects = Orvel::DataModel::Objects;

// An empty value list for the kinds of output this filter has no values for. Get aborts because no
// index is valid and V may be a reference, for which there is nothing to return.
template <class V>
class TNoValues : public virtual Orvel::Containers::IConstValueVector<V> {
 public:
  int GetCount() const override { return 0; }
  V Get(int) const override { std::abort(); }
};

class CFakeMono : public virtual IFilter {
 public:
  // Read in Init, so a new value reaches an existing filter only at its next Init.
  static inline int sDelay = 3;
  // Read when a filter is constructed, clones included; afterwards the member tail can be set for
  // each filter.
  static inline int sTail = 10;

  // The value lists are sized to match the infos below: one output parameter and two for the GUI.
  CFakeMono() : mInfo(1, 1), mProduct("Corvane Audio", "Fake", "1.0", "", "", 9), mOutputValues(1), mGUIValues(2) {
    mInputs.SetSize(2);
    mInputs.GetVector()[0] = Objects::CParamInfo(2, "Gain", "", "", nullptr, 0.0, 4.0, 1.0);
    mInputs.GetVector()[1] = Objects::CParamInfo(2, "Offset", "", "", nullptr, -1.0, 1.0, 0.0);
    mOutputs.SetSize(1);
    mOutputs.GetVector()[0] = Objects::CParamInfo(2, "Level", "", "", nullptr, 0.0, 1.0, 0.0);
    mGUIOutputs.SetSize(2);
    mGUIOutputs.GetVector()[0] = Objects::CParamInfo(2, "Peak", "", "", nullptr, 0.0, 1.0, 0.0);
    mGUIOutputs.GetVector()[1] = Objects::CParamInfo(2, "Peak Hold", "", "", nullptr, 0.0, 1.0, 0.0);
    mCurves.SetSize(2);
    mCurves.GetVector()[0] = Objects::CCurveInfo("Frequency Response (Gain)");
    mCurves.GetVector()[1] = Objects::CCurveInfo("Spectrum");
  }
  // Copies the descriptions and the current parameter values. The delay line, latency, counters
  // and test switches start afresh, so a clone needs its own Init before it can process, and its
  // tail is sTail again.
  CFakeMono(const CFakeMono& other)
      : IFilter(),
        mInfo(1, 1),
        mProduct(other.mProduct),
        mOutputValues(other.mOutputValues),
        mGUIValues(other.mGUIValues),
        mGain(other.mGain),
        mOffset(other.mOffset) {
    mInputs.CopyFrom(other.mInputs);
    mOutputs.CopyFrom(other.mOutputs);
    mGUIOutputs.CopyFrom(other.mGUIOutputs);
    mCurves.CopyFrom(other.mCurves);
  }

  IFilter* Clone() const override { return new CFakeMono(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override { return mProduct; }
  void Init(const CFilterConfig& config, double) override {
    mLatency = sDelay;
    // One slot more than the latency, so that the newest sample and the one being read out fit
    // together. With no delay there is a single slot, and the sample just written is read back.
    mHistory.assign(static_cast<size_t>(mLatency + 1), 0.0f);
    mPos = 0;
    ++inits;
    // Without this flag the gain and offset survive a new Init.
    if (config.applyDefaults) {
      mGain = 1.0;
      mOffset = 0.0;
    }
  }
  void Suspend() override {}
  const IConstParamInfos& GetInputParamsInfos() const override { return mInputs; }
  const IConstStringInfos& GetInputStringsInfos() const override { return mStrings; }
  const IConstCurveInfos& GetInputCurvesInfos() const override { return mNoCurves; }
  const IConstSurfaceInfos& GetInputSurfacesInfos() const override { return mSurfaces; }
  const IConstCustomPropertyInfos& GetInputCustomPropertiesInfos() const override { return mCustoms; }
  // Takes the set only when one of its own parameters changed, like the filter base.
  void ApplyProperties(const IConstFilterProperties& properties) override {
    // Sets without a changed parameter are ignored and not counted, so applied tells how many sets
    // really took effect.
    if (!AnyDirty(properties, kParamsKind)) return;
    mGain = properties.GetParamsValues().Get(0);
    mOffset = properties.GetParamsValues().Get(1);
    ++applied;
  }
  const IProcessInfo& GetProcessInfo() const override { return mInfo; }
  const IIOConfiguration& GetIOConfiguration() const override { return mInfo; }
  int GetTailLength() const override { return tail; }
  int GetLatency() const override { return mLatency; }
  void Process(const CProcessContext& c) override { Run(c, false); }
  // Runs the delay line with zeros for input, so samples still held in it come out. The answer is
  // whatever the test put in computesSilence, not a finding about the output.
  bool ProcessSilent(const CProcessContext& c) override {
    Run(c, true);
    ++silentBlocks;
    return computesSilence;
  }
  // Clears the delayed samples only; the gain, the offset and the ring position stay.
  void ResetState() override { std::fill(mHistory.begin(), mHistory.end(), 0.0f); }
  Orvel::Serialization::ISerializable* GetInternalState() override { return nullptr; }
  IOutputDataSync* GetOutputDataSync() override { return sync; }
  // Level reports the gain as the last block or property set left it.
  void ComputeOutputs() override { mOutputValues.Set(0, mGain); }
  void UpdateOutputCurves() override {}
  const IConstParamInfos& GetOutputParamsInfos() const override { return mOutputs; }
  const IConstDoubleValues& GetOutputParamsValues() const override { return mOutputValues; }
  const IConstParamInfos& GetGUIOutputParamsInfos() const override { return mGUIOutputs; }
  const IConstDoubleValues& GetGUIOutputParamsValues() const override { return mGUIValues; }
  const IConstStringInfos& GetOutputStringsInfos() const override { return mStrings; }
  const IConstStringValues& GetOutputStringsValues() const override { return mNoTexts; }
  IDirtyFlags& GetOutputStringsDirty() override { return mNoFlags; }
  const IConstCurveInfos& GetOutputCurvesInfos() const override { return mCurves; }
  const IConstCurveValues& GetOutputCurvesValues() const override { return mNoCurveValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return mCurveFlags; }
  const IConstSurfaceInfos& GetOutputSurfacesInfos() const override { return mSurfaces; }
  const IConstSurfaceValues& GetOutputSurfacesValues() const override { return mNoSurfaceValues; }
  IDirtyFlags& GetOutputSurfacesDirty() override { return mNoFlags; }
  const IConstCustomPropertyInfos& GetOutputCustomPropertiesInfos() const override { return mCustoms; }
  const IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const override { return mNoCustomValues; }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return mNoFlags; }
  const ILegacyPresets& GetLegacyPresets() const override { std::abort(); }

  double GetGain() const { return mGain; }
  double GetOffset() const { return mOffset; }

  int tail = sTail;
  // The filter's pacing, none unless a test gives one (not copied with the filter).
  IOutputDataSync* sync = nullptr;
  // The answer ProcessSilent gives; set it to false to play a filter that declines silent blocks.
  bool computesSilence = true;
  int inits = 0;
  int applied = 0;
  int silentBlocks = 0;
  // Parameter increment vectors seen in the last block.
  int lastOrders = -1;

 private:
  // With variations, the gain starts at the current set's value and grows by the first increment
  // vector after each sample. From 1.0 with a step of 0.25, four samples use 1.0, 1.25, 1.5 and
  // 1.75. The offset does not ramp: the block keeps the old one, and the new one counts from the
  // next block.
  void Run(const CProcessContext& c, bool silent) {
    const IConstFilterPropertiesVariations* v = c.variations;
    double step = 0.0;
    // Stays -1 for a block without variations, which sets it apart from variations holding no
    // increment vectors, where it becomes 0.
    lastOrders = -1;
    if (v != nullptr) {
      mGain = v->GetCurrentProperties().GetParamsValues().Get(0);
      lastOrders = v->GetVariations(kParamsKind).GetCount();
      // The first index picks the increment vector, the second the parameter, here Gain. Further
      // vectors are counted in lastOrders but not used.
      if (lastOrders > 0) step = v->GetVariations(kParamsKind).Get(0).Get(0);
    }
    // A missing or empty input reads as zeros, and without an output the delay line still
    // advances.
    const bool hasIn = !silent && c.inputs != nullptr && c.inputs->GetCount() > 0;
    const bool hasOut = c.outputs != nullptr && c.outputs->GetCount() > 0;
    const size_t size = mHistory.size();
    for (int i = 0; i < c.samplesCount; ++i) {
      const float x = hasIn ? c.inputs->Get(0).GetConstSamples()[i * c.inputs->Get(0).GetStride()] : 0.0f;
      mHistory[mPos % size] = x;
      // The size is added before subtracting because the arithmetic is unsigned. With a delay of 3
      // and 4 slots, position 5 writes slot 1 and reads (5 + 4 - 3) % 4 = 2, which was written at
      // position 2.
      const float y = mHistory[(mPos + size - static_cast<size_t>(mLatency)) % size];
      ++mPos;
      if (hasOut) {
        c.outputs->Get(0).GetSamples()[i * c.outputs->Get(0).GetStride()] = static_cast<float>(mGain * y + mOffset);
      }
      // Stepped after the output, so the first sample uses the starting gain.
      mGain += step;
    }
    // Takes the target values exactly, so rounding in the summed steps does not carry over into
    // later blocks.
    if (v != nullptr) {
      mGain = v->GetNextProperties().GetParamsValues().Get(0);
      mOffset = v->GetNextProperties().GetParamsValues().Get(1);
    }
  }

  using ParamInfos =
      Orvel::CoreUtilities::TDynamicCollection<Objects::CParamInfo, Objects::IConstParamInfo, IConstParamInfos>;
  using StringInfos =
      Orvel::CoreUtilities::TDynamicCollection<Objects::CStringInfo, Objects::IConstStringInfo, IConstStringInfos>;
  using CurveInfos =
      Orvel::CoreUtilities::TDynamicCollection<Objects::CCurveInfo, Objects::IConstCurveInfo, IConstCurveInfos>;
  using SurfaceInfos =
      Orvel::CoreUtilities::TDynamicCollection<Objects::CSurfaceInfo, Objects::IConstSurfaceInfo, IConstSurfaceInfos>;
  using CustomInfos =
      Orvel::CoreUtilities::TDynamicCollection<Objects::CCustomPropertyInfo, Objects::IConstCustomPropertyInfo,
                                               IConstCustomPropertyInfos>;
  using Flags = Orvel::CoreUtilities::TDynamicCollection<Orvel::Core::CDirty, Orvel::Core::IDirty, IDirtyFlags>;

  CProcessInfo mInfo;
  CFilterProductInfo mProduct;
  ParamInfos mInputs;
  ParamInfos mOutputs;
  ParamInfos mGUIOutputs;
  StringInfos mStrings;
  CurveInfos mCurves;
  CurveInfos mNoCurves;
  SurfaceInfos mSurfaces;
  CustomInfos mCustoms;
  CParamsValues mOutputValues;
  CParamsValues mGUIValues;
  // Shared by strings, surfaces and custom properties, which have no entries here and so no flags
  // to keep apart.
  Flags mNoFlags;
  // One flag for each of the two curves in mCurves.
  Flags mCurveFlags{2};
  TNoValues<const char*> mNoTexts;
  TNoValues<const Orvel::Math::IFunction&> mNoCurveValues;
  TNoValues<const Orvel::Math::IBinaryFunction&> mNoSurfaceValues;
  TNoValues<const Objects::IDynamicPropertyValue&> mNoCustomValues;
  double mGain = 1.0;
  double mOffset = 0.0;
  int mLatency = 0;
  size_t mPos = 0;
  std::vector<float> mHistory;
};

}  // namespace ChannelsTest
