#pragma once
// A fake filter (delay of 128 samples, one host output, one editor output, one output curve), a
// host-like parameter collection whose values are not clamped, fake process-wide settings, and an
// engine with trivial state operations.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/ValueVector.h"
#include "core/events/CEventProvider.h"
#include "datamodel/objects/CParamsValues.h"
#include "dsp/filter/CBaseCoreDSPFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/CProcessInfo.h"
#include "dsp/streams/CAudioStreams.h"
#include "math/functions/CConstant.h"
#include "plugin/engine/CAudioPluginInternalsBase.h"
#include "plugin/engine/IParamChangeCount.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"

namespace EngineTest {

using namespace Orvel;
using namespace Orvel::Audio;
using DataModel::Objects::CParamInfo;

// Serves as the reported latency, the reported tail and the ring buffer size alike, so these
// cannot drift apart.
constexpr int kLatency = 128;
constexpr double kRate = 44100.0;

struct FilterOptions {
  int inputParams = 2;
  int outputParams = 1;
  int guiOutputParams = 1;
  int outputCurves = 1;
  // For input curves and input custom properties the filter only sizes its info lists; the entries
  // stay as default-constructed.
  int inputCurves = 0;
  int inputCustomProperties = 0;
  // One output custom property per value, published by reference (the values outlive the filter).
  std::vector<const DataModel::Objects::IDynamicPropertyValue*> outputCustomValues;
};

// Output = input delayed by kLatency. Counts what the engine asks of it.
class CFakeFilter : public DSP::CBaseCoreDSPFilter {
 public:
  explicit CFakeFilter(FilterOptions options = {}, std::atomic<int>* deletions = nullptr)
      : mProcessInfo(1, 1, nullptr, nullptr),
        mProduct("Fake Vendor", "Fake", "1.0", "", "", 3),
        mOutputValues(options.outputParams),
        mGUIValues(options.guiOutputParams),
        mDeletions(deletions) {
    mInputParamsInfos.SetSize(options.inputParams);
    for (int i = 0; i < options.inputParams; ++i) {
      // With the default two inputs the names are In0 and In1. A CRawParam made from such an info
      // starts at the info's default.
      mInputParamsInfos.GetVector()[i] = CParamInfo(
          DataModel::Objects::kParamTypeReal, ("In" + std::to_string(i)).c_str(), "dB", "", nullptr, -40.0, 40.0, 0.0);
    }
    mOutputParamsInfos.SetSize(options.outputParams);
    for (int i = 0; i < options.outputParams; ++i) {
      mOutputParamsInfos.GetVector()[i] =
          CParamInfo(DataModel::Objects::kParamTypeReal, "Level", "", "", nullptr, 0.0, 1.0, 0.0);
    }
    mGUIOutputParamsInfos.SetSize(options.guiOutputParams);
    for (int i = 0; i < options.guiOutputParams; ++i) {
      mGUIOutputParamsInfos.GetVector()[i] =
          CParamInfo(DataModel::Objects::kParamTypeReal, "Meter", "", "", nullptr, -100.0, 0.0, -100.0);
    }
    mInputCurvesInfos.SetSize(options.inputCurves);
    mInputCustomPropertiesInfos.SetSize(options.inputCustomProperties);
    mOutputCurvesInfos.SetSize(options.outputCurves);
    mCurves.SetCount(options.outputCurves);
    // Every slot is filled from the one mCurve, so the published curves all have the same level.
    for (int i = 0; i < options.outputCurves; ++i) mCurves.Set(i, mCurve);
    mCurvesDirty.SetSize(options.outputCurves);
    const int customs = static_cast<int>(options.outputCustomValues.size());
    mOutputCustomPropertiesInfos.SetSize(customs);
    mCustomValues.SetCount(customs);
    // Each pointer is dereferenced here, so the list must hold no null entries.
    for (int i = 0; i < customs; ++i) mCustomValues.Set(i, *options.outputCustomValues[static_cast<size_t>(i)]);
    mCustomDirty.SetSize(customs);
  }
  CFakeFilter(const CFakeFilter&) = delete;
  ~CFakeFilter() override {
    // The counter is written during destruction, so it has to outlive the filter. Tests can pass
    // null when they don't care about deletions.
    if (mDeletions != nullptr) ++*mDeletions;
  }

  IFilter* Clone() const override { return nullptr; }
  const DSP::IConstFilterProductInfo& GetProductInfo() const override { return mProduct; }
  const DSP::IProcessInfo& GetProcessInfo() const override { return mProcessInfo; }
  const DSP::IConstDoubleValues& GetOutputParamsValues() const override { return mOutputValues; }
  const DSP::IConstDoubleValues& GetGUIOutputParamsValues() const override { return mGUIValues; }
  const DSP::IConstCurveValues& GetOutputCurvesValues() const override { return mCurves; }
  DSP::IDirtyFlags& GetOutputCurvesDirty() override { return mCurvesDirty; }
  const DSP::IConstCustomPropertyValues& GetOutputCustomPropertiesValues() const override { return mCustomValues; }
  DSP::IDirtyFlags& GetOutputCustomPropertiesDirty() override { return mCustomDirty; }
  // Computes nothing and only counts the call; the values a refresh sees are the ones last given
  // to SetOutputValue and SetGUIValue.
  void ComputeOutputs() override { computeCount.fetch_add(1); }
  void UpdateOutputCurves() override { updateCount.fetch_add(1); }

  void SetOutputValue(int i, double v) { mOutputValues.Set(i, v); }
  // A new output curve value; the engine publishes it at its next refresh.
  void SetOutputCurve(double level) {
    mCurve.SetValue(level);
    // Only the first slot's flag is raised. The check covers a filter built with outputCurves = 0,
    // which has no flag to index.
    if (mCurvesDirty.GetCount() > 0) mCurvesDirty.Get(0).SetDirty();
  }
  void SetGUIValue(int i, double v) { mGUIValues.Set(i, v); }

  // Each Init with what it was given; the values of every application of properties.
  std::vector<DSP::CFilterConfig> inits;
  // This list, inits and blocks are not atomic, so read them only while no other thread is driving
  // the filter. For a concurrent look at the applied values there is firstApplied.
  std::vector<std::vector<double>> applied;
  int blocks = 0;
  std::atomic<int> computeCount{0};
  std::atomic<int> updateCount{0};
  // The first parameter's last applied value, readable from any thread.
  std::atomic<double> firstApplied{0.0};

 protected:
  void Prepare(const DSP::CFilterConfig& config, double) override {
    inits.push_back(config);
    mLatency = kLatency;
    mTailLength = kLatency;
    // The history is empty until this runs, and ProcessBlock indexes it without a check, so
    // Prepare has to come before the first block with streams.
    mHistory.assign(kLatency, 0.0f);
    mPosition = 0;
  }
  // The write position is left alone: with the whole ring silent, any starting slot gives the same
  // 128 zero samples.
  void Reset() override { std::fill(mHistory.begin(), mHistory.end(), 0.0f); }
  // Adds one entry to applied per call, even when the values equal the previous ones, so the
  // list's size is the number of applications.
  void SetProperties(const DSP::IConstDoubleValues& values) override {
    std::vector<double> copy;
    for (int i = 0; i < values.GetCount(); ++i) copy.push_back(values.Get(i));
    applied.push_back(copy);
    if (values.GetCount() > 0) firstApplied.store(values.Get(0));
  }
  // Handles the first stream of each side only. The position persists between calls, so the delay
  // is the same however the audio is cut into blocks.
  void ProcessBlock(const DSP::IAudioStreams& inputs, DSP::IAudioStreams& outputs, int n,
                    const DSP::IConstFilterPropertiesVariations*) override {
    // Counted before the stream check, so a call without inputs or outputs still shows up.
    ++blocks;
    if (inputs.GetCount() < 1 || outputs.GetCount() < 1) return;
    const float* in = inputs.Get(0).GetConstSamples();
    float* out = outputs.Get(0).GetSamples();
    const int a = inputs.Get(0).GetStride();
    const int b = outputs.Get(0).GetStride();
    for (int k = 0; k < n; ++k) {
      // The input sample is read before the output is written, so both streams may share one
      // buffer.
      const float x = in[k * a];
      // The slot is read before it is overwritten, so it still holds the sample from one full turn
      // ago. A sample stored in slot 0 at k = 0 comes out at k = 128, after the position has gone
      // through 1 to 127 and wrapped. Storing first would remove the delay.
      out[k * b] = mHistory[mPosition];
      mHistory[mPosition] = x;
      mPosition = (mPosition + 1) % kLatency;
    }
  }

 private:
  DSP::CProcessInfo mProcessInfo;
  DSP::CFilterProductInfo mProduct;
  DSP::CParamsValues mOutputValues;
  DSP::CParamsValues mGUIValues;
  // Declared before mCurves, so it is destroyed after the collection that was filled from it.
  Math::CConstantFunction mCurve{1.0};
  Containers::ValueVector<const Math::IFunction&, Core::WrappedPtr<const Math::IFunction>> mCurves;
  CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty, Containers::IVector<Core::IDirty>> mCurvesDirty;
  Containers::ValueVector<const DataModel::Objects::IDynamicPropertyValue&,
                          Core::WrappedPtr<const DataModel::Objects::IDynamicPropertyValue>>
      mCustomValues;
  CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty, Containers::IVector<Core::IDirty>> mCustomDirty;
  std::vector<float> mHistory;
  int mPosition = 0;
  std::atomic<int>* mDeletions;
};

// A host binding's parameter: the value is stored as given (no clamping), gestures are counted.
class CRawParam : public virtual DataModel::Objects::ICaptureParam {
 public:
  explicit CRawParam(const DataModel::Objects::IConstParamInfo& info) : mInfo(info), mValue(info.GetDefault()) {}
  // This class raises none of its three events itself, so a change made through SetValue is seen
  // by polling the value or the change count, not by subscribing.
  Core::IEventProvider& GetValueChangedEvent() const override { return mChanged; }
  double GetValue() const override { return mValue.load(); }
  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const DataModel::Objects::IConstParamInfo& GetInfo() const override { return mInfo; }
  void SetValue(double value) override {
    // The value is stored before the count goes up with release order. A reader that sees the new
    // count through an acquire load therefore also sees the new value.
    mValue.store(value);
    sets.fetch_add(1);
    if (mChangeCount != nullptr) mChangeCount->fetch_add(1, std::memory_order_release);
  }
  // Counted into this from now on.
  void CountChangesIn(std::atomic<unsigned>* count) { mChangeCount = count; }
  void BeginCapture() override {
    // The exchange returns the previous state, so a repeated begin counts once. Begin, begin, end,
    // end gives begins = 1 and ends = 1.
    if (!mCaptured.exchange(true)) begins.fetch_add(1);
  }
  void EndCapture() override {
    if (mCaptured.exchange(false)) ends.fetch_add(1);
  }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mBegun; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mEnded; }
  bool IsCaptured() const override { return mCaptured.load(); }

  std::atomic<int> sets{0};
  std::atomic<int> begins{0};
  std::atomic<int> ends{0};

 private:
  CParamInfo mInfo;
  std::atomic<double> mValue;
  std::atomic<bool> mCaptured{false};
  mutable Core::CEventProvider mChanged;
  mutable Core::CEventProvider mBegun;
  mutable Core::CEventProvider mEnded;
  // Null means changes are not counted. The pointer itself is not atomic, so set it before other
  // threads call SetValue.
  std::atomic<unsigned>* mChangeCount = nullptr;
};

class CRawParams : public virtual Plugin::CAudioPluginInternalsBase::InputParams {
 public:
  explicit CRawParams(const Plugin::CAudioPluginInternalsBase::ParamInfos& infos) {
    // Parameters keep the order of the infos, so an index means the same in both. Each lives on
    // the heap because its atomics make it impossible to move when the vector grows.
    for (int i = 0; i < infos.GetCount(); ++i) mParams.push_back(std::make_unique<CRawParam>(infos.Get(i)));
  }
  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const DataModel::Objects::ICaptureParam& Get(int index) const override { return *mParams[index]; }
  DataModel::Objects::ICaptureParam& Get(int index) override { return *mParams[index]; }
  // Gives the concrete type, so that tests can reach sets, begins and ends. Like Get, it does not
  // check the index.
  CRawParam& At(int index) { return *mParams[index]; }

 private:
  std::vector<std::unique_ptr<CRawParam>> mParams;
};

// The same counting the changes of their values, as a host binding's parameters do.
class CCountedRawParams : public CRawParams, public Plugin::IParamChangeCount {
 public:
  explicit CCountedRawParams(const Plugin::CAudioPluginInternalsBase::ParamInfos& infos) : CRawParams(infos) {
    // All parameters share one counter: setting two of them once each moves it by 2. It tells that
    // something changed, not which one.
    for (int i = 0; i < GetCount(); ++i) At(i).CountChangesIn(&mChanges);
  }
  const std::atomic<unsigned>& GetParamChangeCount() const override { return mChanges; }

 private:
  std::atomic<unsigned> mChanges{0};
};

// Process-wide settings without a settings file.
class CFakeStaticSettings : public virtual Plugin::IStaticSettings {
 public:
  CFakeStaticSettings() : mSettings(nullptr) {}
  void Init(const ParamInfos& inputs, const ParamInfos& outputs) override {
    // Only the first call sets the infos. When several engines share this object, later calls are
    // ignored even if they bring other infos.
    if (!mInitialized) mSettings.SetParamInfos(inputs, outputs);
    mInitialized = true;
  }
  Plugin::CAudioPluginDefaultSettings* GetDefaultSettings() override { return &mSettings; }
  const Plugin::IAudioPluginDataPath* GetDataPath() const override { return nullptr; }

 private:
  Plugin::CAudioPluginDefaultSettings mSettings;
  bool mInitialized = false;
};

class CTestEngine : public Plugin::CAudioPluginInternalsBase {
 public:
  CTestEngine(const Plugin::PluginDefinition& definition, Plugin::IStaticSettings* settings)
      : CAudioPluginInternalsBase(definition, settings) {}
  // Disconnects while this class's overrides are still in force; once this destructor has
  // finished, virtual calls would resolve to the base class.
  ~CTestEngine() override { Disconnect(); }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  // The flag is rewritten on each call, so it describes the latest load: a second load after the
  // filter was prepared turns it false. It is also false while filter is null.
  bool LoadDefaultPreset() override {
    // Must come before the filter's own Init.
    defaultsLoadedBeforeFilterInit = filter != nullptr && filter->inits.empty();
    ++defaultPresetLoads;
    return true;
  }
  using CAudioPluginInternalsBase::DeliverPendingEvents;
  using CAudioPluginInternalsBase::OnIdleTimer;
  void PurgeInputObjectsForTest() { PurgeInputObjects(); }

  // A plain pointer for inspection that this class neither sets nor deletes; Rig fills it in after
  // construction.
  CFakeFilter* filter = nullptr;
  int defaultPresetLoads = 0;
  bool defaultsLoadedBeforeFilterInit = false;
};

// Takes an output refresh and keeps what it was given.
class COutputChanges : public Plugin::IOutputChangesReceiver {
 public:
  // Pairs are appended in order of arrival and never cleared here, so the list spans refreshes.
  // Use a fresh object or clear it to look at one refresh alone.
  void OnOutputValue(int index, double value, bool automate) override {
    values.emplace_back(index, value);
    automated += automate ? 1 : 0;
  }
  bool HasRoomForEvent() const override { return true; }
  void OnOutputEvent(const MIDI::IConstMIDIEvent&) override { ++events; }
  void OnOutputChangesEnd() override { ++refreshes; }

  std::vector<std::pair<int, double>> values;
  int automated = 0;
  int events = 0;
  int refreshes = 0;
};

// An engine over a fake filter, connected to raw parameters.
struct Rig {
  explicit Rig(FilterOptions options = {}, Core::ICommand* refresh = nullptr, Plugin::IPluginGUI* editor = nullptr) {
    auto* f = new CFakeFilter(options, &deletions);
    Plugin::PluginDefinition definition;
    definition.filter = f;
    definition.editor = editor;
    engine = std::make_unique<CTestEngine>(definition, &settings);
    engine->filter = f;
    // The engine must exist first, since the parameters are built from the infos it reports. They
    // are then connected by raw pointer, and Rig stays their owner.
    params = std::make_unique<CRawParams>(engine->GetInputParamsInfos());
    engine->ConnectAdapters(params.get(), nullptr, nullptr, refresh);
  }
  // Kept apart from the constructor so that a test can set parameters or inspect the engine before
  // initialization.
  void Init(int maxBlock = 256) { engine->Init(DSP::CFilterConfig{false, maxBlock, 1, -1, -1, -1}, kRate); }

  // One block through the engine's block call; returns whether it carried input changes.
  bool Block(const float* in, float* out, int n) {
    // The cast is there because the stream takes a mutable pointer; CFakeFilter only reads its
    // input. Both buffers need at least n samples, and the stream objects live on the stack just
    // until the call returns.
    DSP::CAudioStream input(const_cast<float*>(in), n), output(out, n);
    DSP::CAudioStreams ins(1, &input, false), outs(1, &output, false);
    Plugin::CEngineBlock block;
    block.inputs = &ins;
    block.outputs = &outs;
    block.samplesCount = n;
    return engine->ProcessBlock(block);
  }

  // Members are destroyed in reverse order, so this counter and the settings, both handed out by
  // pointer, are still alive while the engine is torn down.
  std::atomic<int> deletions{0};
  CFakeStaticSettings settings;
  // Declared before the engine so that the engine (and its timers) goes first.
  std::unique_ptr<CRawParams> params;
  std::unique_ptr<CTestEngine> engine;
};

}  // namespace EngineTest
