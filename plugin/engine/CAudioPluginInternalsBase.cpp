/*
 * Runs the life of an engine around an optional filter, editor and model. The constructor builds
 * the input and output collections from the filter's descriptions, subscribes to the default
 * settings and starts a message loop with its timers; ConnectAdapters then gives model and editor
 * one shared table of pointers to it all. Changes made elsewhere raise bits in a pending mark,
 * which DeliverPendingEvents later turns into listener calls. Disconnect undoes the wiring in a
 * fixed order, after which the engine cannot be connected again.
 */
#include "plugin/engine/CAudioPluginInternalsBase.h"
#include "plugin/engine/IParamChangeCount.h"

#include <algorithm>
#include <cstring>

#include "core/commands/TCommand.h"
#include "dsp/info/IIOConfiguration.h"
#include "plugin/collections/DefaultValues.h"
#include "plugin/engine/CNoFilter.h"
#include "plugin/engine/ChannelCounts.h"
#include "plugin/engine/IEngineModel.h"
#include "plugin/engine/IPluginGUI.h"
#include "plugin/hosting/IPreferencesConnect.h"
#include "plugin/settings/CAudioPluginDefaultSettings.h"

namespace Orvel::Audio::Plugin {

namespace {

// A function static, so the reference stays valid for callers that hold on to it.
const DSP::IConstFilterProductInfo& EmptyProductInfo() {
  static const DSP::CFilterProductInfo empty(nullptr, nullptr, nullptr, nullptr, nullptr, 9);
  return empty;
}

// Works without a filter, as the constructor needs the count for its initializers: 0 then gives an
// empty array.
int OutputParamsCount(const DSP::IFilter* filter) {
  return filter != nullptr ? filter->GetOutputParamsInfos().GetCount() : 0;
}

// Writes everything but the editor's part, which changes only on the editor's own thread.
class CWithoutEditorPart final : public Serialization::IWriteDataStream {
 public:
  explicit CWithoutEditorPart(Serialization::IWriteDataStream& to) : mTo(to) {}
  bool WriteBool(const char* key, const bool& value) override { return mTo.WriteBool(key, value); }
  bool WriteInt(const char* key, const int& value) override { return mTo.WriteInt(key, value); }
  bool WriteFloat(const char* key, const float& value) override { return mTo.WriteFloat(key, value); }
  bool WriteDouble(const char* key, const double& value) override { return mTo.WriteDouble(key, value); }
  bool WriteString(const char* key, const char* text) override { return mTo.WriteString(key, text); }
  bool WriteData(const char* key, const unsigned char* bytes, int size) override {
    return mTo.WriteData(key, bytes, size);
  }
  // A skipped editor part is reported as written, since false would look like a failed write to
  // the code that is saving. Only objects are filtered, and only by this exact key.
  bool WriteObject(const char* key, const Serialization::ISerialize& source) override {
    return std::strcmp(key, "GUI") == 0 || mTo.WriteObject(key, source);
  }

 private:
  Serialization::IWriteDataStream& mTo;
};

}  // namespace

// Takes over the definition's filter, editor and model, which are destroyed with the engine; the
// static settings are only pointed at. The filter has to be set first because the parameter infos
// and the counts are read from it.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(const PluginDefinition& definition,
                                                     IStaticSettings* staticSettings)
    : mFilter(definition.filter),
      mEditor(definition.editor),
      mInputParamsInfos(mFilter != nullptr ? &mFilter->GetInputParamsInfos() : nullptr),
      mMIDIController(mInputParamsInfos.GetCount(), OutputParamsCount(mFilter.get())),
      mLastSentCC(new std::atomic<int>[static_cast<size_t>(OutputParamsCount(mFilter.get()))]),
      mLastSentCCCount(OutputParamsCount(mFilter.get())),
      mHistory(this),
      mStaticSettings(staticSettings) {
  ResetLastSentCC();
  SetModel(definition.model);
  std::memcpy(mOptions, definition.options, sizeof(mOptions));
  mMayHostPlugins = definition.mayHostPlugins;
  if (definition.packageInfo != nullptr) {
    const IPackageInfo& p = *definition.packageInfo;
    mPackageInfo = std::make_unique<CPackageInfo>(p.GetCompany(), p.GetProduct(), p.GetFlavour());
  }

  const DSP::IFilter& filter = Described();
  mInputCurves = std::make_unique<CMTInputCurves>(filter.GetInputCurvesInfos(), &mInputObjectsLock);
  mInputStrings = std::make_unique<CMTInputStrings>(filter.GetInputStringsInfos(), &mInputObjectsLock);
  mInputSurfaces = std::make_unique<CMTInputSurfaces>(filter.GetInputSurfacesInfos(), &mInputObjectsLock);
  mInputCustomProperties =
      std::make_unique<CMTInputCustomProperties>(filter.GetInputCustomPropertiesInfos(), &mInputObjectsLock);
  // Has to follow the four input collections, whose counts it adds up to one yes or no.
  mHasInputObjects = CountInputObjects();
  mOutputCurves = std::make_unique<CMTOutputCurves>(filter.GetOutputCurvesInfos(), filter.GetOutputCurvesValues(),
                                                    &mOutputObjectsLock);
  mOutputStrings = std::make_unique<CMTOutputStrings>(filter.GetOutputStringsInfos(), filter.GetOutputStringsValues(),
                                                      &mOutputObjectsLock);
  mOutputSurfaces = std::make_unique<CMTOutputSurfaces>(filter.GetOutputSurfacesInfos(),
                                                        filter.GetOutputSurfacesValues(), &mOutputObjectsLock);
  mOutputCustomProperties = std::make_unique<CMTOutputCustomProperties>(
      filter.GetOutputCustomPropertiesInfos(), filter.GetOutputCustomPropertiesValues(), &mOutputObjectsLock);
  mHasOutputStrings = mOutputStrings->GetCount() > 0;
  mHasOutputCurves = mOutputCurves->GetCount() > 0;
  mHasOutputSurfaces = mOutputSurfaces->GetCount() > 0;
  mHasOutputCustomProperties = mOutputCustomProperties->GetCount() > 0;
  if (mFilter != nullptr) {
    // Outputs that cost work (an analyzer's curves) are computed only while someone reads them.
    DSP::IDirtyFlags& flags = mFilter->GetOutputCurvesDirty();
    // The flags and the curves come from separate lists, so only indices found in both are used.
    const int n = std::min(flags.GetCount(), mOutputCurves->GetCount());
    mCurveReaders.SetSize(n);
    // Packs the curves that have a COutputDirty flag to the front. With three curves of which 0
    // and 2 have one, they land in entries 0 and 1, and the final SetSize(2) drops the unused
    // rest.
    int readers = 0;
    for (int i = 0; i < n; ++i)
      if (auto* flag = dynamic_cast<DSP::COutputDirty*>(&flags.Get(i))) {
        mOutputCurves->GetElement(i).WatchReaders(&mCurveReaderChanges);
        mCurveReaders[readers++] = {&mOutputCurves->GetElement(i), flag};
      }
    mCurveReaders.SetSize(readers);
  }
  mMIDIController.GetLastCCMessage().SetPendingMark(&mPendingMark, kLastMIDIMessageBit);
  mGUIOutputParams.SetupFrom(filter.GetGUIOutputParamsInfos());
  // Set at every output refresh, on the audio thread too; DeliverPendingEvents runs their listeners.
  for (int i = 0; i < mGUIOutputParams.GetCount(); ++i) mGUIOutputParams.GetElement(i).SetEventsDeferred(true);

  SubscribeToDefaultSettings();
  if (mEditor != nullptr) {
    // The relay looks up the state listener when the event fires, so it can be added now, before
    // ConnectAdapters has supplied one.
    mEditorSettingsRelay =
        new Core::TCommand<CAudioPluginInternalsBase>(this, &CAudioPluginInternalsBase::RelayEditorSettingsChanged);
    mEditor->GetSettingsChangedEvent().AddListener(mEditorSettingsRelay);
  }
  if (definition.productInfo != nullptr) {
    mProductInfo = std::make_unique<DSP::CFilterProductInfo>(*definition.productInfo);
  }
  if (mFilter != nullptr) mVariations.SetupWithDefaults(*mFilter, kVariationsOrder);

  mHistory.SetMaxDepth(kHistoryDepth);
  mHistory.SetIncremental(true);
  // What the host or MIDI moves is no gesture's: undo and redo leave it where it is.
  mHistory.SetOutsideChangesKept(true);

  if (CAudioPluginDefaultSettings* settings = GetDefaultSettings()) {
    // The definition's rate goes in as a default only. The rate really used is read back from the
    // settings further down, for the engine's own pacing and for the filter's.
    settings->SetDefaultOutputRefreshRate(definition.outputRefreshRate);
    mStaticSettings->Init(mInputParamsInfos, GetOutputParamsInfos());
    settings->GetInputCCSettings(mMIDIController.GetInputSettings());
    settings->GetOutputCCSettings(mMIDIController.GetOutputSettings());
    mOutputDataSync.SetRefreshRate(settings->GetOutputRefreshRate());
    if (mFilter != nullptr && mFilter->GetOutputDataSync() != nullptr) {
      mFilter->GetOutputDataSync()->SetRefreshRate(settings->GetOutputRefreshRate());
    }
  }

  // Both are remembered from the filter; the second points into it and must be cleared when the
  // filter goes, as Disconnect does.
  mFilterHasState = mFilter != nullptr && mFilter->GetInternalState() != nullptr;
  mFilterSync = mFilter != nullptr ? mFilter->GetOutputDataSync() : nullptr;

  if (mFilter != nullptr) {
    const DSP::IProcessInfo& info = mFilter->GetProcessInfo();
    mInputsCount.SetValue(info.GetInputs().GetCount());
    mOutputsCount.SetValue(info.GetOutputs().GetCount());
  }

  // Purging is needed only where input objects exist, because only they leave retired values
  // behind for it.
  if (HasInputObjects()) {
    mMessageLoop.Start();
    mPurgeTimer = new Core::TCommand<CAudioPluginInternalsBase>(this, &CAudioPluginInternalsBase::PurgeInputObjects);
    mMessageLoop.AddTimer(kPurgeTimerPeriod, mPurgeTimer);
  }
  // The loop already runs if the purge timer was set up, and must not be started twice.
  if (!mMessageLoop.IsRunning()) mMessageLoop.Start();
  mIdleTimer = new Core::TCommand<CAudioPluginInternalsBase>(this, &CAudioPluginInternalsBase::OnIdleTimer);
  mMessageLoop.AddTimer(kIdleTimerPeriod, mIdleTimer);
}

// Registers a source in the first free slot without a lock. The slot number is also the source's
// bit, so slot 3 answers to 1u << 3 = 8. A source that is already registered is left alone, null
// is ignored, and nothing is added after the teardown or when every slot is taken.
void CAudioPluginInternalsBase::AddPendingEvents(Core::IPendingEvents* source) {
  if (source == nullptr || mTornDown) return;
  for (int i = 0; i < kMaxPendingSources; ++i) {
    std::atomic<Core::IPendingEvents*>& slot = mPendingSources[i];
    Core::IPendingEvents* empty = nullptr;
    // Slots fill from the front and are emptied only all together, so a source registered earlier
    // is met before a free slot is.
    if (slot.load() == source) return;
    // The exchange succeeds only on an empty slot. If another thread claims it first, the search
    // goes on with the next one.
    if (!slot.compare_exchange_strong(empty, source)) continue;
    const Core::CPendingMark::Bits bit = 1u << i;
    // A source that accepts the mark raises its bit itself. One that refuses is noted in
    // mUnmarkedSources and asked at every drain instead.
    if (source->SetPendingMark(&mPendingMark, bit))
      mPendingMark.Raise(bit);  // for what it held before it knew of the mark
    else
      mUnmarkedSources.fetch_or(bit, std::memory_order_relaxed);
    return;
  }
}

// Runs the listeners of whatever has been raised since the last call and tells whether anything
// was delivered.
[[gnu::hot]] bool CAudioPluginInternalsBase::DeliverPendingEvents() {
  // A quiet drain reads the one word and leaves.
  if (!mPendingMark.IsRaised() && mUnmarkedSources.load(std::memory_order_relaxed) == 0) return false;
  // Works as a lock that is tried and not waited for: a second thread, or a listener that calls
  // back in, leaves with false. The mark has not been taken at this point, so nothing raised is
  // lost.
  if (mDelivering.exchange(true, std::memory_order_acquire)) return false;
  // The mark is taken before delivery, so a bit raised by a running listener waits for the next
  // drain. If bit 0 is raised and slot 2 is unmarked, 1 | 4 = 5 visits sources 0 and 2.
  const Core::CPendingMark::Bits raised = mPendingMark.Take() | mUnmarkedSources.load(std::memory_order_relaxed);
  const bool delivered = raised != 0 && DeliverRaised(raised);
  mDelivering.store(false, std::memory_order_release);
  return delivered;
}

// Must be entered only while mDelivering is held, as the caller does.
bool CAudioPluginInternalsBase::DeliverRaised(Core::CPendingMark::Bits raised) {
  // In the lines below the call stands to the left of ||. The other way round, the first success
  // would short-circuit the rest and leave their events undelivered, although their bits are
  // already taken.
  bool delivered = false;
  for (int i = 0; i < kMaxPendingSources; ++i) {
    if ((raised & (1u << i)) == 0) continue;
    // The slot can be empty although its bit was raised, since Disconnect clears the slots.
    if (Core::IPendingEvents* source = mPendingSources[i].load())
      delivered = source->DeliverPendingEvents() || delivered;
  }
  if ((raised & kLastMIDIMessageBit) != 0)
    delivered = mMIDIController.GetLastCCMessage().DeliverPendingEvents() || delivered;
  if ((raised & kGUIOutputsBit) != 0) {
    for (int i = 0; i < mGUIOutputParams.GetCount(); ++i)
      delivered = mGUIOutputParams.GetElement(i).DeliverPendingEvents() || delivered;
  }
  if ((raised & kOutputObjectsBit) != 0) {
    NotifyOutputObjects();
    delivered = true;
  }
  return delivered;
}

// Disconnect does nothing here if the derived class has already called it. The relay must leave
// the editor's event while the editor still exists, hence its removal before the resets.
CAudioPluginInternalsBase::~CAudioPluginInternalsBase() {
  Disconnect();
  if (mEditor != nullptr && mEditorSettingsRelay != nullptr)
    mEditor->GetSettingsChangedEvent().RemoveListener(mEditorSettingsRelay, true);
  mEditorSettingsRelay = nullptr;
  // The editor goes before the filter and the model it may still point at.
  mEditor.reset();
  mFilter.reset();
  mModel.reset();
  UnsubscribeFromDefaultSettings();
}

// Takes ownership and destroys the former model. Without the check, setting the current model
// again would delete it and keep a dangling pointer.
void CAudioPluginInternalsBase::SetModel(IEngineModel* model) {
  if (model == mModel.get()) return;
  mModel.reset(model);
}

// Called by a binding once its parameters exist, and may be called again with others. The table is
// filled completely before model and editor see it, and the refresh command is published last.
// After Disconnect the call has no effect.
void CAudioPluginInternalsBase::ConnectAdapters(InputParams* params, const OutputParams* outputParams,
                                                Core::ICommand* stateListener, Core::ICommand* refreshCommand) {
  if (mTornDown) return;
  mInputParams = params;
  // Counting changes is optional for a parameter list; without it mParamChanges stays null.
  const auto* counted = dynamic_cast<const IParamChangeCount*>(params);
  mParamChanges = counted != nullptr ? &counted->GetParamChangeCount() : nullptr;
  mParamsRead = false;
  mOutputParams = outputParams;

  // Model and editor are given the address of this member, so both look at the same table, which
  // lives as long as the engine.
  mConnections.productInfo = &GetProductInfo();
  mConnections.packageInfo = mPackageInfo.get();
  mConnections.processInfo = mFilter != nullptr ? &mFilter->GetProcessInfo() : nullptr;
  mConnections.inputsCount = &mInputsCount;
  mConnections.outputsCount = &mOutputsCount;
  mConnections.inputParams = params;
  mConnections.inputStrings = mInputStrings.get();
  mConnections.inputCurves = mInputCurves.get();
  mConnections.inputSurfaces = mInputSurfaces.get();
  mConnections.inputCustomProperties = mInputCustomProperties.get();
  mConnections.outputStrings = mOutputStrings.get();
  mConnections.outputCurves = mOutputCurves.get();
  mConnections.outputSurfaces = mOutputSurfaces.get();
  mConnections.outputCustomProperties = mOutputCustomProperties.get();
  mConnections.outputParams = outputParams;
  mConnections.guiOutputParams = &mGUIOutputParams;
  mConnections.pluginModel = mModel != nullptr ? mModel->GetPluginModel() : nullptr;
  mConnections.serializable = this;
  mConnections.historyManager = &mHistory;
  mConnections.midiController = &mMIDIController;
  mConnections.defaultSettings = GetDefaultSettings();
  mConnections.midiInputDefault = &mMIDIInputDefault;
  mConnections.midiOutputDefault = &mMIDIOutputDefault;
  mConnections.presetsManager = mPresetsManager;
  mConnections.dataPath = mStaticSettings != nullptr ? mStaticSettings->GetDataPath() : nullptr;
  mConnections.sampleRate = &mSampleRate;
  mConnections.maxBlockSize = &mMaxBlockSize;
  mConnections.flags.option0 = mOptions[0] != 0;
  mConnections.flags.option1 = mOptions[1] != 0;
  mConnections.flags.stateSavingEnabled = mOptions[2] != 0;
  mConnections.flags.option3 = mOptions[3] != 0;
  mConnections.flags.option4 = mOptions[4] != 0;
  mConnections.flags.mayHostPlugins = mMayHostPlugins;

  if (mModel != nullptr) mModel->Connect(&mConnections);
  if (mEditor != nullptr) mEditor->SetConnections(&mConnections);
  // Connecting again (the binding may) must not subscribe a listener twice.
  if (Core::ICommand* previous = mStateListener) {
    ForEachInputObject([previous](auto& object) { object.GetValueChangedEvent().RemoveAllListener(previous); });
  }
  mStateListener = stateListener;
  if (stateListener != nullptr) {
    ForEachInputObject([stateListener](auto& object) { object.GetValueChangedEvent().AddListener(stateListener); });
  }
  mRefreshCommand.store(refreshCommand);
}

// Takes the engine apart in order: first the timers and the loop thread, then the listeners and
// preference links, then the editor's connections, the filter and finally the model's connections.
// A second call returns at once.
void CAudioPluginInternalsBase::Disconnect() {
  if (mTornDown) return;
  if (mPurgeTimer != nullptr) mMessageLoop.RemoveTimer(mPurgeTimer, true);
  mPurgeTimer = nullptr;
  if (mIdleTimer != nullptr) mMessageLoop.RemoveTimer(mIdleTimer, true);
  mIdleTimer = nullptr;
  // Must come before the rest, because the timer commands work on objects that are dismantled
  // below.
  mMessageLoop.Stop();
  for (auto& slot : mPendingSources) slot.store(nullptr);
  mUnmarkedSources.store(0, std::memory_order_relaxed);

  if (Core::ICommand* listener = mStateListener) {
    ForEachInputObject([listener](auto& object) { object.GetValueChangedEvent().RemoveAllListener(listener); });
  }
  // Values reading the model's preferences let go of them before the model goes, the outputs' while the filter
  // that owns them still exists.
  const auto disconnect = [](const DataModel::Objects::IDynamicPropertyValue& value) {
    // Stored values are created non-const; only their preference link changes here.
    auto& stored = const_cast<DataModel::Objects::IDynamicPropertyValue&>(value);
    if (auto* connect = static_cast<IPreferencesConnect*>(stored.GetInterface(IPreferencesConnect::InterfaceId)))
      connect->DisconnectPreferences();
  };
  for (int i = 0; i < mInputCustomProperties->GetCount(); ++i)
    mInputCustomProperties->GetElement(i).VisitCurrentValue(disconnect);
  for (int i = 0; i < mOutputCustomProperties->GetCount(); ++i)
    mOutputCustomProperties->GetElement(i).VisitCurrentValue(disconnect);
  mRefreshCommand.store(nullptr);
  // The editor lets go of the table while the filter data it refers to is still there.
  if (mEditor != nullptr) mEditor->SetConnections(nullptr);

  {
    // A block racing the teardown must not see the filter go.
    Core::CAutoLock block(mBlockLock);
    // Everything that refers to the filter is detached before the reset, all under the one lock,
    // so a block sees either the whole filter or none.
    mInputParamsInfos.SetFilterInfos(nullptr);
    mBypassManager.Init(nullptr, 0, mSampleRate.GetValue());
    // The read marks belong to the filter.
    mCurveReaders.SetSize(0);
    for (int i = 0; i < mOutputCurves->GetCount(); ++i) mOutputCurves->GetElement(i).WatchReaders(nullptr);
    mFilter.reset();
    mFilterSync = nullptr;
  }
  // The purge timer is gone, so values retired since its last run are released here.
  PurgeInputObjects();
  if (mModel != nullptr) mModel->Connect(nullptr);
  // From here on AddPendingEvents and ConnectAdapters refuse to work.
  mTornDown = true;
}

// The definition's own product info wins over the filter's; with neither, an empty one is
// returned, so callers get a valid reference in each case.
const DSP::IConstFilterProductInfo& CAudioPluginInternalsBase::GetProductInfo() const {
  if (mProductInfo != nullptr) return *mProductInfo;
  if (mFilter != nullptr) return mFilter->GetProductInfo();
  return EmptyProductInfo();
}

// Without a filter the counts start from 0 and 0 and are then normalized.
void CAudioPluginInternalsBase::GetChannelCounts(int& inputs, int& outputs) const {
  inputs = 0;
  outputs = 0;
  if (mFilter != nullptr)
    GetDefaultChannelCounts(mFilter->GetProcessInfo(), inputs, outputs);
  else
    NormalizeChannelCounts(inputs, outputs);
}

const CAudioPluginInternalsBase::ParamInfos& CAudioPluginInternalsBase::GetOutputParamsInfos() const {
  return Described().GetOutputParamsInfos();
}

const DSP::IFilter& CAudioPluginInternalsBase::Described() const {
  return mFilter != nullptr ? *mFilter : GetNoFilter();
}

bool CAudioPluginInternalsBase::CountInputObjects() const {
  return mInputStrings->GetCount() > 0 || mInputCurves->GetCount() > 0 || mInputSurfaces->GetCount() > 0 ||
         mInputCustomProperties->GetCount() > 0;
}

// Runs from the timer on the loop, and once more at the end of Disconnect.
void CAudioPluginInternalsBase::PurgeInputObjects() {
  mInputStrings->PurgeRetiredItems();
  mInputCurves->PurgeRetiredItems();
  mInputSurfaces->PurgeRetiredItems();
  mInputCustomProperties->PurgeRetiredItems();
}

CAudioPluginDefaultSettings* CAudioPluginInternalsBase::GetDefaultSettings() const {
  return mStaticSettings != nullptr ? mStaticSettings->GetDefaultSettings() : nullptr;
}

// With state saving off nothing is written, yet the result is true, so the host does not take it
// for a failure.
bool CAudioPluginInternalsBase::SerializeState(Serialization::IWriteDataStream& writer) const {
  return IsStateSavingEnabled() ? Serialize(writer) : true;
}

bool CAudioPluginInternalsBase::DeSerializeState(const Serialization::IReadDataStream& reader) {
  return DeSerialize(reader);
}

// Loads a host's state so that the editor can offer it as an undo step. The state before the load
// is copied first, then the load runs, and the copy is handed to the editor even if the load
// failed. Without an editor no copy is made.
bool CAudioPluginInternalsBase::LoadHostState(const Serialization::IReadDataStream& reader) {
  if (mEditor == nullptr) return DeSerializeState(reader);
  // Taken here, on the loading thread: the editor's thread may make the step only after the load.
  auto before = std::make_unique<Serialization::CStateCopy>();
  CWithoutEditorPart writer(before->GetWriter());
  // Calls Serialize and not SerializeState, so the copy is filled even when state saving is off.
  Serialize(writer);
  const bool loaded = DeSerializeState(reader);
  mEditor->OnHostStateLoaded(std::move(before));
  return loaded;
}

// Parameters exist only once an adapter is connected; before that just the input objects are
// reset.
void CAudioPluginInternalsBase::ResetInputs() {
  if (mInputParams != nullptr) {
    for (int i = 0; i < mInputParams->GetCount(); ++i) {
      DataModel::Objects::ICaptureParam& param = mInputParams->Get(i);
      param.SetValue(param.GetInfo().GetDefault());
    }
  }
  ResetInputObjects();
}

void CAudioPluginInternalsBase::ResetInputObjects() {
  ForEachInputObject([](auto& object) { object.SetValue(DefaultValueOf(object.GetInfo())); });
}

// The flag is set first because the handler checks it. Turning the defaults off leaves the present
// settings as they are.
void CAudioPluginInternalsBase::SetMIDIInputDefault(bool useDefaults) {
  mMIDIInputDefault.SetValue(useDefaults);
  if (useDefaults) OnDefaultInputCCSettingsChanged();
}

void CAudioPluginInternalsBase::SetMIDIOutputDefault(bool useDefaults) {
  mMIDIOutputDefault.SetValue(useDefaults);
  if (useDefaults) OnDefaultOutputCCSettingsChanged();
}

// The commands are kept in members so that UnsubscribeFromDefaultSettings can remove the very same
// ones.
void CAudioPluginInternalsBase::SubscribeToDefaultSettings() {
  CAudioPluginDefaultSettings* settings = GetDefaultSettings();
  if (settings == nullptr) return;
  using Command = Core::TCommand<CAudioPluginInternalsBase>;
  mInputCCSettingsCommand = new Command(this, &CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged);
  mOutputCCSettingsCommand = new Command(this, &CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged);
  mRefreshRateCommand = new Command(this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged);
  settings->GetInputCCSettingsChangedEvent().AddListener(mInputCCSettingsCommand);
  settings->GetOutputCCSettingsChangedEvent().AddListener(mOutputCCSettingsCommand);
  settings->GetOutputRefreshRateChangedEvent().AddListener(mRefreshRateCommand);
}

// Does nothing while no state listener is connected.
void CAudioPluginInternalsBase::RelayEditorSettingsChanged() {
  if (Core::ICommand* listener = mStateListener) listener->Execute();
}

// Returns under the same condition as subscribing, so the commands were created if this goes on.
void CAudioPluginInternalsBase::UnsubscribeFromDefaultSettings() {
  CAudioPluginDefaultSettings* settings = GetDefaultSettings();
  if (settings == nullptr) return;
  settings->GetInputCCSettingsChangedEvent().RemoveListener(mInputCCSettingsCommand, true);
  settings->GetOutputCCSettingsChangedEvent().RemoveListener(mOutputCCSettingsCommand, true);
  settings->GetOutputRefreshRateChangedEvent().RemoveListener(mRefreshRateCommand, true);
}

// Serves both as the event's handler and as a direct call from SetMIDIInputDefault. While the flag
// is off, a change of the defaults leaves the engine's own input settings untouched.
void CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged() {
  CAudioPluginDefaultSettings* settings = GetDefaultSettings();
  if (settings != nullptr && mMIDIInputDefault.GetValue())
    settings->GetInputCCSettings(mMIDIController.GetInputSettings());
}

// The output side follows its own flag, so inputs may use the defaults while outputs do not.
void CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged() {
  CAudioPluginDefaultSettings* settings = GetDefaultSettings();
  if (settings != nullptr && mMIDIOutputDefault.GetValue()) {
    settings->GetOutputCCSettings(mMIDIController.GetOutputSettings());
  }
}

// Applies a changed rate to the running engine; the constructor reads the first one itself.
void CAudioPluginInternalsBase::OnOutputRefreshRateChanged() {
  CAudioPluginDefaultSettings* settings = GetDefaultSettings();
  if (settings == nullptr) return;
  // The pacing is counted on the audio thread under the block lock.
  Core::CAutoLock block(mBlockLock);
  GetOutputDataSync().SetRefreshRate(settings->GetOutputRefreshRate());
}

}  // namespace Orvel::Audio::Plugin
