/*
 * Splits a two-channel process call into a left run and then a right run, each with a context
 * narrowed to its own stream. Configuration, properties and resets go to both filters alike, while
 * the descriptions of the inputs come from the left one alone, which serves because both have the
 * type F. Outputs travel the other way: their info lists are made from the left filter at
 * construction, and their values and dirty flags are reached through muxes over vectors the two
 * filters hand out. Those bindings point into this very object, which shapes its copying and its
 * member order, and UpdateOutputCurves renews the ones that may have moved.
 */
#pragma once
// Two instances of a one-channel filter shown as one two-channel filter: channel 0 goes through the
// left filter, channel 1 through the right one. Every output list appears twice, " (L)" then " (R)";
// both filters share one set of input controls (see TFullStereoFromMonoFilter for one set each).
#include <algorithm>

#include "core/containers/TVectorMux.h"
#include "datamodel/objects/CParamsValues.h"
#include "dsp/channels/ChannelInfoLists.h"
#include "dsp/info/COutputDataSync.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/properties/IConstFilterPropertiesVariations.h"
#include "dsp/streams/CAudioStreams.h"
#include "dsp/streams/IAudioStreams.h"

namespace Orvel::Audio::DSP {

// F must be default constructible and copyable, since the private constructor contains both ways
// of making a channel whichever one is taken at run time.
template <class F>
class TStereoFromMonoFilter : public virtual IFilter {
 public:
  TStereoFromMonoFilter() : TStereoFromMonoFilter(nullptr, nullptr, nullptr) {}
  // The source's filters are copied and its channel counts and process info taken over, but lists
  // and muxes are built anew over the new filters: the source's muxes point at vectors of the
  // source's own filters.
  TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
      : TStereoFromMonoFilter(&other.mLeft, &other.mRight, &other) {}
  // Memberwise assignment would leave the muxes bound to the other object's filters, and dangling
  // once that object is gone.
  TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;
  ~TStereoFromMonoFilter() override = default;

  // The caller owns the new object. A derived class has to override this, or its clones lose the
  // derived part, including its ChannelVariations.
  IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }
  const IConstFilterProductInfo& GetProductInfo() const override { return mLeft.GetProductInfo(); }
  void Init(const CFilterConfig& config, double sampleRate) override {
    mLeft.Init(config, sampleRate);
    mRight.Init(config, sampleRate);
  }
  void Suspend() override {}

  const IConstParamInfos& GetInputParamsInfos() const override { return mLeft.GetInputParamsInfos(); }
  const IConstStringInfos& GetInputStringsInfos() const override { return mLeft.GetInputStringsInfos(); }
  const IConstCurveInfos& GetInputCurvesInfos() const override { return mLeft.GetInputCurvesInfos(); }
  const IConstSurfaceInfos& GetInputSurfacesInfos() const override { return mLeft.GetInputSurfacesInfos(); }
  const IConstCustomPropertyInfos& GetInputCustomPropertiesInfos() const override {
    return mLeft.GetInputCustomPropertiesInfos();
  }
  void ApplyProperties(const IConstFilterProperties& properties) override {
    mLeft.ApplyProperties(properties);
    mRight.ApplyProperties(properties);
  }

  const IProcessInfo& GetProcessInfo() const override { return mProcessInfo; }
  const IIOConfiguration& GetIOConfiguration() const override { return mProcessInfo; }
  // -1 is a special value that outranks any length, so it is tested before the maximum is taken:
  // with 100 on the left and -1 on the right the result is -1, where std::max alone would give
  // 100.
  int GetTailLength() const override {
    const int left = mLeft.GetTailLength();
    if (left == -1) return -1;
    const int right = mRight.GetTailLength();
    return right == -1 ? -1 : std::max(left, right);
  }
  int GetLatency() const override { return std::max(mLeft.GetLatency(), mRight.GetLatency()); }

  // A context with fewer streams than the filter has channels is left alone.
  void Process(const CProcessContext& context) override {
    // Both sides are tested before either channel runs, so a block is processed for both channels
    // or for neither.
    if (!HasStreams(context.inputs, mInputsCount) || !HasStreams(context.outputs, mOutputsCount)) {
      ApplyFinal(context);
      return;
    }
    // Streams were found above for every side with channels.
    IAudioStreams* const ins = mInputsCount != 0 ? context.inputs : nullptr;
    // A side without channels passes the test above even with a null pointer or an empty set, so
    // its pointer is forced to null here and Get is not called on it in the loop.
    IAudioStreams* const outs = mOutputsCount != 0 ? context.outputs : nullptr;
    for (int channel = 0; channel < 2; ++channel) {
      // These wrappers live on the stack for one pass of the loop, so a channel filter must not
      // keep the pointers it finds in its context after Process returns.
      CAudioStreamToStreams inputs(ins != nullptr ? &ins->Get(channel) : nullptr);
      CAudioStreamToStreams outputs(outs != nullptr ? &outs->Get(channel) : nullptr);
      // A fresh copy per channel keeps the caller's context untouched and lets the right channel
      // start from the original rather than from the left one's streams and variations.
      CProcessContext channelContext = context;
      channelContext.inputs = &inputs;
      channelContext.outputs = &outputs;
      channelContext.variations = ChannelVariations(context, channel);
      Channel(channel).Process(channelContext);
    }
  }
  bool ProcessSilent(const CProcessContext& context) override {
    // Only the outputs are required here: no input stream is read, and the channel contexts keep
    // the caller's inputs pointer as it is.
    if (!HasStreams(context.outputs, mOutputsCount)) {
      ApplyFinal(context);
      return false;
    }
    bool computed = false;
    for (int channel = 0; channel < 2; ++channel) {
      CAudioStreamToStreams outputs(mOutputsCount != 0 ? &context.outputs->Get(channel) : nullptr);
      CProcessContext channelContext = context;
      channelContext.outputs = &outputs;
      channelContext.variations = ChannelVariations(context, channel);
      // The call stands before the || on purpose: with the operands swapped, a left channel that
      // returned true would short-circuit the right one, which would then miss the block and its
      // property changes.
      computed = Channel(channel).ProcessSilent(channelContext) || computed;
    }
    return computed;
  }
  void ResetState() override {
    mLeft.ResetState();
    mRight.ResetState();
  }
  Serialization::ISerializable* GetInternalState() override { return nullptr; }
  // Both channels' pacing as one: due when either is (null when neither filter paces its outputs).
  IOutputDataSync* GetOutputDataSync() override { return mOutputDataSync.GetOutputDataSync(); }
  void ComputeOutputs() override {
    mLeft.ComputeOutputs();
    mRight.ComputeOutputs();
  }
  // Rebinding comes after both updates; done earlier, it could bind vectors that a filter then
  // replaces, and readers of the muxes would see the old curves.
  void UpdateOutputCurves() override {
    mLeft.UpdateOutputCurves();
    mRight.UpdateOutputCurves();
    BindValues();
  }

  const IConstParamInfos& GetOutputParamsInfos() const override { return mOutputParamsInfos; }
  const IConstDoubleValues& GetOutputParamsValues() const override { return mOutputParamsValues; }
  const IConstParamInfos& GetGUIOutputParamsInfos() const override { return mGUIOutputParamsInfos; }
  const IConstDoubleValues& GetGUIOutputParamsValues() const override { return mGUIOutputParamsValues; }
  const IConstStringInfos& GetOutputStringsInfos() const override { return mOutputStringsInfos; }
  const IConstStringValues& GetOutputStringsValues() const override { return mOutputStringsValues; }
  IDirtyFlags& GetOutputStringsDirty() override { return mOutputStringsDirty; }
  const IConstCurveInfos& GetOutputCurvesInfos() const override { return mOutputCurvesInfos; }
  const IConstCurveValues& GetOutputCurvesValues() const override { return mOutputCurvesValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return mOutputCurvesDirty; }
  const IConstSurfaceInfos& GetOutputSurfacesInfos() const override { return mOutputSurfacesInfos; }
  const IConstSurfaceValues& GetOutputSurfacesValues() const override { return mOutputSurfacesValues; }
  IDirtyFlags& GetOutputSurfacesDirty() override { return mOutputSurfacesDirty; }
  const IConstCustomPropertyInfos& GetOutputCustomPropertiesInfos() const override {
    return mOutputCustomPropertiesInfos;
  }
  const IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const override {
    return mOutputCustomPropertiesValues;
  }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return mOutputCustomPropertiesDirty; }
  const ILegacyPresets& GetLegacyPresets() const override { return mLeft.GetLegacyPresets(); }

  // Changes made through these accessors reach one channel only, whereas ApplyProperties gives
  // both filters the same set.
  F& GetLeftFilter() { return mLeft; }
  F& GetRightFilter() { return mRight; }
  const F& GetLeftFilter() const { return mLeft; }
  const F& GetRightFilter() const { return mRight; }

 protected:
  // Any index other than 0 selects the right filter; there is no range check.
  F& Channel(int channel) { return channel == 0 ? mLeft : mRight; }
  // The variations a channel filter is given for the block.
  virtual const IConstFilterPropertiesVariations* ChannelVariations(const CProcessContext& context, int) {
    // By default both channels follow the same variations and the index is ignored. An override
    // can give each channel its own, but ApplyFinal does not ask it: skipped blocks use the
    // context's variations.
    return context.variations;
  }

 private:
  // Each channel a copy of the one given, or made in place: a channel made first and copied after costs twice.
  TStereoFromMonoFilter(const F* left, const F* right, const TStereoFromMonoFilter* source)
      : mLeft(left != nullptr ? F(*left) : F()),
        mRight(right != nullptr ? F(*right) : F()),
        mOutputParamsInfos(mLeft.GetOutputParamsInfos()),
        mGUIOutputParamsInfos(mLeft.GetGUIOutputParamsInfos()),
        mOutputStringsInfos(mLeft.GetOutputStringsInfos()),
        mOutputCurvesInfos(mLeft.GetOutputCurvesInfos()),
        mOutputSurfacesInfos(mLeft.GetOutputSurfacesInfos()),
        mOutputCustomPropertiesInfos(mLeft.GetOutputCustomPropertiesInfos()),
        mOutputStringsValues(&mLeft.GetOutputStringsValues(), &mRight.GetOutputStringsValues()),
        mOutputCurvesValues(&mLeft.GetOutputCurvesValues(), &mRight.GetOutputCurvesValues()),
        mOutputSurfacesValues(&mLeft.GetOutputSurfacesValues(), &mRight.GetOutputSurfacesValues()),
        mOutputCustomPropertiesValues(&mLeft.GetOutputCustomPropertiesValues(),
                                      &mRight.GetOutputCustomPropertiesValues()),
        mOutputStringsDirty(&mLeft.GetOutputStringsDirty(), &mRight.GetOutputStringsDirty()),
        mOutputCurvesDirty(&mLeft.GetOutputCurvesDirty(), &mRight.GetOutputCurvesDirty()),
        mOutputSurfacesDirty(&mLeft.GetOutputSurfacesDirty(), &mRight.GetOutputSurfacesDirty()),
        mOutputCustomPropertiesDirty(&mLeft.GetOutputCustomPropertiesDirty(), &mRight.GetOutputCustomPropertiesDirty()),
        mInputsCount(source != nullptr ? source->mInputsCount : 2 * mLeft.GetProcessInfo().GetInputs().GetCount()),
        mOutputsCount(source != nullptr ? source->mOutputsCount : 2 * mLeft.GetProcessInfo().GetOutputs().GetCount()),
        mProcessInfo(source != nullptr ? source->mProcessInfo : MakeProcessInfo(mLeft, mInputsCount, mOutputsCount)),
        mOutputDataSync(mLeft, mRight) {
    // The two parameter value muxes are missing from the initializer list, so this call gives them
    // their first vectors.
    BindValues();
  }

  // Static because it runs inside the initializer list, before the object is complete; all it
  // needs comes in as arguments. A mono filter with one input and one output arrives here with
  // counts of 2 and 2, and both channels of a side get the same name and description, without a
  // left or right suffix.
  static CProcessInfo MakeProcessInfo(const F& mono, int inputs, int outputs) {
    CProcessInfo info(inputs, outputs);
    const IIOConfiguration& monoInfo = mono.GetProcessInfo();
    // Get(0) needs at least one entry; a filter without inputs, such as a generator, has a count
    // of 2 * 0 = 0 and nothing to name.
    if (monoInfo.GetInputs().GetCount() > 0) {
      const IInputInfo& first = monoInfo.GetInputs().Get(0);
      for (int i = 0; i < inputs; ++i)
        info.Inputs().GetVector()[i] = CInputInfo(first.GetName(), first.GetDescription());
    }
    if (monoInfo.GetOutputs().GetCount() > 0) {
      const IOutputInfo& first = monoInfo.GetOutputs().Get(0);
      for (int i = 0; i < outputs; ++i) {
        info.Outputs().GetVector()[i] = COutputInfo(first.GetName(), first.GetDescription());
      }
    }
    return info;
  }

  // The channel filters may hand out other vectors after they updated their outputs.
  void BindValues() {
    // The left vector goes first throughout, matching the info lists, where the left entries
    // precede the right ones. String values and dirty flags are not renewed here, so F has to keep
    // handing out the same objects for those.
    mOutputParamsValues.SetVectors(&mLeft.GetOutputParamsValues(), &mRight.GetOutputParamsValues());
    mGUIOutputParamsValues.SetVectors(&mLeft.GetGUIOutputParamsValues(), &mRight.GetGUIOutputParamsValues());
    mOutputCurvesValues = CurveValues(&mLeft.GetOutputCurvesValues(), &mRight.GetOutputCurvesValues());
    mOutputSurfacesValues = SurfaceValues(&mLeft.GetOutputSurfacesValues(), &mRight.GetOutputSurfacesValues());
    mOutputCustomPropertiesValues =
        CustomValues(&mLeft.GetOutputCustomPropertiesValues(), &mRight.GetOutputCustomPropertiesValues());
  }

  static bool HasStreams(const IAudioStreams* streams, int channels) {
    // Surplus streams are accepted: for 2 channels a null pointer or 1 stream fails, while 2 or 4
    // pass. Testing for zero channels first is what lets a null pointer through for a side that
    // has none.
    return channels == 0 || (streams != nullptr && streams->GetCount() >= channels);
  }
  // A block the channels cannot run still hands them its final properties.
  void ApplyFinal(const CProcessContext& context) {
    // Without this, property changes that fall in a skipped block would be lost to the filters.
    // Null variations mean there is nothing to apply.
    if (context.variations != nullptr) ApplyProperties(context.variations->GetNextProperties());
  }

  using StringValues = Containers::TConstValueVectorMux<const char*>;
  using CurveValues = Containers::TConstValueVectorMux<const Math::IFunction&>;
  using SurfaceValues = Containers::TConstValueVectorMux<const Math::IBinaryFunction&>;
  using CustomValues = Containers::TConstValueVectorMux<const DataModel::Objects::IDynamicPropertyValue&>;
  using DirtyFlags = Containers::TVectorMux<Core::IDirty>;

  // The filters must stay declared ahead of the lists, muxes and data sync: members are
  // initialised in declaration order, and the later ones call into these two. Destruction runs in
  // reverse, so the filters also outlive whatever points at them.
  F mLeft;
  F mRight;
  CStereoParamInfos mOutputParamsInfos;
  CStereoParamInfos mGUIOutputParamsInfos;
  CStereoStringInfos mOutputStringsInfos;
  CStereoCurveInfos mOutputCurvesInfos;
  CStereoSurfaceInfos mOutputSurfacesInfos;
  CStereoCustomPropertyInfos mOutputCustomPropertiesInfos;
  CConstParamsValuesMux mOutputParamsValues;
  CConstParamsValuesMux mGUIOutputParamsValues;
  StringValues mOutputStringsValues;
  CurveValues mOutputCurvesValues;
  SurfaceValues mOutputSurfacesValues;
  CustomValues mOutputCustomPropertiesValues;
  DirtyFlags mOutputStringsDirty;
  DirtyFlags mOutputCurvesDirty;
  DirtyFlags mOutputSurfacesDirty;
  DirtyFlags mOutputCustomPropertiesDirty;
  // Both counts have to precede mProcessInfo, whose initializer reads them.
  int mInputsCount;
  int mOutputsCount;
  CProcessInfo mProcessInfo;
  // Over this object's own filters, a copy's too.
  COutputDataSyncMux mOutputDataSync;
};

}  // namespace Orvel::Audio::DSP
