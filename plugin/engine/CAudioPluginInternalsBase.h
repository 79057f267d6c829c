#pragma once
// The host-independent heart of one plug-in instance: owns the DSP filter and the editor, shows the
// filter's inputs and outputs to the editor as thread-safe objects, keeps the MIDI assignments and
// the undo history, and runs a message loop of its own for timed work. A host binding drives it
// through the block operations below; the editor reaches it only through the connections record.
//
// Locks, outermost first: block lock, then input objects lock; block lock, output objects lock,
// filter lock; block lock, then filter lock. The audio thread only try-locks the output objects lock.
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "core/commands/ICommand.h"
#include "core/containers/TDynamicCollection.h"
#include "core/containers/TInlineOrHeapArray.h"
#include "core/events/IPendingEvents.h"
#include "core/loop/CMessageLoop.h"
#include "core/serialization/ISerializable.h"
#include "core/threads/CCriticalSection.h"
#include "core/undo/CIncrementalHistoryManager.h"
#include "datamodel/objects/CMTCaptureParam.h"
#include "datamodel/objects/CParamInfo.h"
#include "dsp/bypass/CFilterBypassManager.h"
#include "dsp/filter/COutputDirty.h"
#include "dsp/filter/IFilter.h"
#include "dsp/info/CFilterProductInfo.h"
#include "dsp/info/COutputDataSync.h"
#include "dsp/properties/CFilterPropertiesVariations.h"
#include "dsp/streams/CAudioStream.h"
#include "plugin/collections/CMTCaptureParams.h"
#include "plugin/collections/EngineObjectCollections.h"
#include "plugin/connections/CGUIConnections.h"
#include "plugin/engine/CInputParamInfos.h"
#include "plugin/engine/CMIDIEventWindow.h"
#include "plugin/engine/EngineBlock.h"
#include "plugin/engine/PluginDefinition.h"
#include "plugin/midi/CMIDIEvent.h"
#include "plugin/midicontroller/CMIDIController.h"
#include "plugin/paths/CPackageInfo.h"
#include "plugin/settings/IStaticSettings.h"
#include "plugin/values/TValue.h"

namespace Orvel::Audio::Plugin {

class CAudioPluginDefaultSettings;
class IEngineModel;
class IPluginGUI;

class CAudioPluginInternalsBase : public virtual Serialization::ISerializable, public Core::IPendingEvents {
 public:
  using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;
  using InputParams = Containers::IVector<DataModel::Objects::ICaptureParam>;
  using OutputParams = Containers::IConstVector<DataModel::Objects::IConstCaptureParam>;

  static constexpr int kHistoryDepth = 128;
  static constexpr int kIdleTimerPeriod = 50;    // ms
  static constexpr int kPurgeTimerPeriod = 100;  // ms
  static constexpr int kMaxPendingSources = 4;
  // The pending mark's bits beyond the sources' (bit i is source i's).
  static constexpr Core::CPendingMark::Bits kLastMIDIMessageBit = 1u << kMaxPendingSources;
  static constexpr Core::CPendingMark::Bits kGUIOutputsBit = kLastMIDIMessageBit << 1;
  static constexpr Core::CPendingMark::Bits kOutputObjectsBit = kLastMIDIMessageBit << 2;
  // Idle ticks without a block after which processing counts as stopped (1.5 s).
  static constexpr int kIdleTicksBeforeInactive = 30;
  static constexpr double kBypassFadeTime = 10.0;  // ms
  static constexpr int kVariationsOrder = 2;
  // A block sample at most this loud (absolute) counts as silence.
  static constexpr double kSilenceThreshold = 1e-10;
  // Most MIDI events one piece of an oversize block carries.
  static constexpr int kMaxPieceEvents = 2048;

  template <class T>
  using Value = Core::TValue<T, System::CMTEventProvider>;

  // Takes the definition's filter and editor; the static settings are not owned.
  CAudioPluginInternalsBase(const PluginDefinition& definition, IStaticSettings* staticSettings);
  CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
  CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
  ~CAudioPluginInternalsBase() override;

  // --- lifecycle (host main thread) ---
  // Fills the connections record and hands it to the model and the editor. params holds "Bypass"
  // and the filter's inputs; outputParams the filter's outputs. The state listener (may be null)
  // hears of changes of the input objects; the refresh command runs at every idle output refresh.
  void ConnectAdapters(InputParams* params, const OutputParams* outputParams, Core::ICommand* stateListener,
                       Core::ICommand* refreshCommand);
  // Stops the timers, drops the connections and deletes the filter; later calls do nothing.
  void Disconnect();
  // Notifications the audio thread raises as marks (parameter adapters, ...), delivered by DeliverPendingEvents,
  // so the audio thread never takes a listener's lock nor wakes a thread. At most kMaxPendingSources; the engine's
  // own last MIDI message is always among them. A source that takes the engine's pending mark (SetPendingMark) is
  // asked only after it raised it, and must not raise it once the engine is gone. Not owned; Disconnect stops the
  // deliveries.
  void AddPendingEvents(Core::IPendingEvents* source);
  // Runs the listeners of what the audio thread changed since the last delivery (true when anything was
  // pending): at every idle tick on the engine's loop, and from the editor's idle calls while it is open, so its
  // views hear of a change at their next refresh. One delivery at a time: a call while another runs returns false
  // at once and leaves what is pending to the next. Not on the audio thread.
  bool DeliverPendingEvents() override;
  // Adopts the plug-in model (deleting one held before); call before ConnectAdapters.
  void SetModel(IEngineModel* model);

  // --- the audio block (audio thread) ---
  // "Bypass" as the host or a loaded state set it (any thread); the next block fades towards it.
  void SetBypass(bool bypass) { mBypass.store(bypass); }
  bool IsBypassed() const { return mBypass.load(); }
  // One host block under the block lock: the bypass state, the silence test, the block's input changes, the
  // bypass manager over the filter, the output pacing and the commit of the changes. A block longer than the
  // maximum block size given to Init runs in pieces of at most that size, so it allocates nothing. True when
  // the block carried input changes.
  bool ProcessBlock(const CEngineBlock& block);
  // The output refresh, under the block lock: when the output pacing is due, computes the filter's outputs,
  // hands every output parameter's value, and the control changes to send, to the receiver; then publishes
  // the output objects without waiting (or retries an earlier publication). True when it refreshed.
  bool TakeOutputChanges(IOutputChangesReceiver& receiver);
  // The same two for a binding that holds LockBlock around the whole host block: the lock is not taken again.
  bool ProcessHeldBlock(const CEngineBlock& block);
  bool TakeHeldOutputChanges(IOutputChangesReceiver& receiver);

  // --- processing (see each for its thread) ---
  // Host main thread: sizes everything for the rate and block size and sends every input to the
  // filter at once. Fenced against blocks by the block lock.
  void Init(const DSP::CFilterConfig& config, double sampleRate);
  void Suspend();
  // Around work that must not overlap a block (recursive; ProcessBlock takes it too).
  void LockBlock();
  void UnlockBlock();
  // Around calls into the filter; a lock only for filters with an internal state.
  void LockFilter();
  void UnlockFilter();
  // The steps of ProcessBlock, for one piece. The block's property changes with their per-sample steps, or
  // null when nothing changed.
  const DSP::IConstFilterPropertiesVariations* BeginBlock(int samplesCount);
  void EndBlock(int samplesCount);
  // After a block for which BeginBlock returned variations.
  void CommitNextValues() { mVariations.CommitNextValues(); }
  // The filter's ComputeOutputs under the filter lock.
  void ComputeOutputs();
  // The filter's own output pacing when it has one, else the engine's.
  DSP::IOutputDataSync& GetOutputDataSync();
  // Copies changed outputs into the thread-safe output objects. Without wait, false when another
  // thread holds the output objects lock (nothing published; retry later).
  bool PublishOutputObjects(bool wait);
  // After a block's output refresh (audio thread): publishes when refreshed or when an earlier attempt
  // failed; the output objects' listeners then hear of it at the next DeliverPendingEvents.
  void PublishOutputObjectsAfterRefresh(bool refreshed);
  bool IsPublicationPending() const { return mPublicationPending; }

  // --- MIDI (audio thread) ---
  // Moves every parameter assigned to an incoming control change; fills message (quietly) with
  // its channel (1-16), number and value. False for other events or without parameters.
  bool HandleMIDIEvent(const MIDI::IConstMIDIEvent& event, CMIDICCMessage& message);
  // A control change for output parameter index when its value moved since the last one sent.
  bool MakeMIDIOutputEvent(int index, MIDI::CMIDIEvent& event);
  // The next refresh sends every enabled output again.
  void ResetLastSentCC();

  // --- state (the concrete engine writes and reads it) ---
  bool SerializeState(Serialization::IWriteDataStream& writer) const;
  bool DeSerializeState(const Serialization::IReadDataStream& reader);
  // A whole state the host loads (its chunk): DeSerializeState, which the editor then makes one undo step.
  bool LoadHostState(const Serialization::IReadDataStream& reader);
  // Every input parameter (through the parameters adapter, without edit gestures), then every input
  // object, back to its description's default.
  void ResetInputs();
  void ResetInputObjects();
  // Init with applyDefaults loads it before the filter is initialised.
  virtual bool LoadDefaultPreset() = 0;
  // While set, the idle timer leaves the outputs alone.
  void SetLoadingState(bool loading) {
    mLoadingState.store(loading);
    if (!loading) mOutputsMayHaveMoved.store(true);
  }
  bool IsLoadingState() const { return mLoadingState.load(); }
  bool IsStateSavingEnabled() const { return mOptions[PluginDefinition::kStateSavingOption] != 0; }

  // --- access ---
  const DSP::IConstFilterProductInfo& GetProductInfo() const;
  // Null when the definition had none.
  const IPackageInfo* GetPackageInfo() const { return mPackageInfo.get(); }
  // The default I/O configuration's counts; a zero count takes the other's, two zeros give 2 and 2.
  void GetChannelCounts(int& inputs, int& outputs) const;
  // The counts of the filter's I/O configuration as of the last Init (0 without a filter): what a block may hand
  // it, kept by the bypass manager, without asking the filter through its chain of virtual calls every block.
  void GetFilterChannelCounts(int& inputs, int& outputs) const { mBypassManager.GetChannelCounts(inputs, outputs); }
  // Null after Disconnect.
  DSP::IFilter* GetFilter() const { return mFilter.get(); }
  IPluginGUI* GetEditor() const { return mEditor.get(); }
  IEngineModel* GetModel() const { return mModel.get(); }
  DSP::CFilterBypassManager& GetBypassManager() { return mBypassManager; }
  // "Bypass", then the filter's input parameters.
  const ParamInfos& GetInputParamsInfos() const { return mInputParamsInfos; }
  const ParamInfos& GetOutputParamsInfos() const;
  InputParams* GetInputParams() const { return mInputParams; }
  const OutputParams* GetOutputParams() const { return mOutputParams; }
  const CMTCaptureParams& GetGUIOutputParams() const { return mGUIOutputParams; }
  // Thread-safe inputs and outputs of the filter, one object per description, in its order.
  CMTInputStrings& GetInputStrings() { return *mInputStrings; }
  CMTInputCurves& GetInputCurves() { return *mInputCurves; }
  CMTInputSurfaces& GetInputSurfaces() { return *mInputSurfaces; }
  CMTInputCustomProperties& GetInputCustomProperties() { return *mInputCustomProperties; }
  CMTOutputStrings& GetOutputStrings() { return *mOutputStrings; }
  CMTOutputCurves& GetOutputCurves() { return *mOutputCurves; }
  CMTOutputSurfaces& GetOutputSurfaces() { return *mOutputSurfaces; }
  CMTOutputCustomProperties& GetOutputCustomProperties() { return *mOutputCustomProperties; }
  // Whether the filter declares any input string, curve, surface or custom property.
  bool HasInputObjects() const { return mHasInputObjects; }
  CMIDIController& GetMIDIController() { return mMIDIController; }
  const CMIDIController& GetMIDIController() const { return mMIDIController; }
  CAudioPluginDefaultSettings* GetDefaultSettings() const;
  IStaticSettings* GetStaticSettings() const { return mStaticSettings; }
  Serialization::CIncrementalHistoryManager& GetHistory() { return mHistory; }
  const CGUIConnections& GetConnections() const { return mConnections; }
  Core::ICommand* GetStateListener() const { return mStateListener; }
  System::CMessageLoop& GetMessageLoop() { return mMessageLoop; }
  System::CCriticalSection& GetInputObjectsLock() { return mInputObjectsLock; }
  System::CCriticalSection& GetOutputObjectsLock() { return mOutputObjectsLock; }

  double GetSampleRate() const { return mSampleRate.GetValue(); }
  // 0 when the host gave none.
  double GetMaxBlockSize() const { return mMaxBlockSize.GetValue(); }
  int GetInputsCount() const { return mInputsCount.GetValue(); }
  int GetOutputsCount() const { return mOutputsCount.GetValue(); }
  // The same as observable values (each notifies when it changes).
  Value<double>& GetSampleRateValue() { return mSampleRate; }
  Value<double>& GetMaxBlockSizeValue() { return mMaxBlockSize; }
  Value<int>& GetInputsCountValue() { return mInputsCount; }
  Value<int>& GetOutputsCountValue() { return mOutputsCount; }
  Value<bool>& GetMIDIInputDefaultValue() { return mMIDIInputDefault; }
  Value<bool>& GetMIDIOutputDefaultValue() { return mMIDIOutputDefault; }
  bool IsInitialized() const { return mInitialized.load(); }
  bool IsProcessingActive() const { return mProcessingActive.load(); }
  // Idle ticks that computed and delivered outputs (a tick with nothing new does not).
  long GetIdleRefreshCount() const { return mIdleRefreshes.load(std::memory_order_relaxed); }
  // While set, the MIDI assignments follow the global defaults.
  bool GetMIDIInputDefault() const { return mMIDIInputDefault.GetValue(); }
  bool GetMIDIOutputDefault() const { return mMIDIOutputDefault.GetValue(); }
  // Setting one copies the global defaults in.
  void SetMIDIInputDefault(bool useDefaults);
  void SetMIDIOutputDefault(bool useDefaults);

 protected:
  // The concrete engine names its presets manager for the connections record.
  void SetPresetsManager(IPresetsManager* manager) { mPresetsManager = manager; }

  // Message loop thread.
  void OnIdleTimer();
  // Frees superseded input values nobody holds any more; never on the audio thread.
  void PurgeInputObjects();
  // DeliverPendingEvents for the sources whose bits are given.
  bool DeliverRaised(Core::CPendingMark::Bits raised);

 private:
  // The next property set when anything has to reach the filter, else null.
  DSP::CFilterProperties* CollectInputChanges();
  // Prepares input custom property values that depend on the audio configuration.
  void InitCustomProperties();
  bool HasOutputObjects() const {
    return mHasOutputStrings || mHasOutputCurves || mHasOutputSurfaces || mHasOutputCustomProperties;
  }
  bool CountInputObjects() const;
  // The filter, or the empty stand-in without one.
  const DSP::IFilter& Described() const;
  void ApplyInputChanges();
  // Hands what CollectInputChanges gave (null: nothing) to the filter and commits the next values.
  void ApplyCollectedChanges(DSP::CFilterProperties* next);
  void RefreshOutputs();
  // PublishOutputObjects without the notifications, and the notifications alone.
  bool Publish(bool wait);
  void NotifyOutputObjects();
  // The idle timer only needs to see it eventually.
  void MarkActivity() { mActivity.store(true, std::memory_order_relaxed); }
  template <class F>
  void ForEachInputObject(F f) {
    for (int i = 0; i < mInputStrings->GetCount(); ++i) f(mInputStrings->GetElement(i));
    for (int i = 0; i < mInputCurves->GetCount(); ++i) f(mInputCurves->GetElement(i));
    for (int i = 0; i < mInputSurfaces->GetCount(); ++i) f(mInputSurfaces->GetElement(i));
    for (int i = 0; i < mInputCustomProperties->GetCount(); ++i) f(mInputCustomProperties->GetElement(i));
  }
  void TakeBlockLock();
  void ReleaseBlockLock();
  // The idle timer's activity bookkeeping and output refresh.
  void IdleTick();
  // Tells the filter's flags of costly output curves whether anyone reads them; on the audio thread, lock-free.
  void TellCurveReaders();
  // True once the output pacing says outputs are due, which starts its next period.
  bool TakeDueOutputs();
  // One piece of a block, at most the prepared size; true when it carried input changes.
  // With buffers (a whole block whose streams are plain), the samples are read from them.
  bool ProcessPiece(DSP::IAudioStreams* inputs, DSP::IAudioStreams* outputs, int n, const MIDIEvents* events,
                    DSP::ITransportInfo* transport, const float* const* inputBuffers = nullptr,
                    float* const* outputBuffers = nullptr);
  // Views for the pieces of an oversize block, sized for the widest channel count on the host main thread.
  void SizePieceStreams();

  void OnDefaultInputCCSettingsChanged();
  void OnDefaultOutputCCSettingsChanged();
  void OnOutputRefreshRateChanged();
  // The editor's settings changed: the host hears it as a change of the engine's state.
  void RelayEditorSettingsChanged();
  void SubscribeToDefaultSettings();
  void UnsubscribeFromDefaultSettings();

  std::unique_ptr<DSP::IFilter> mFilter;
  std::unique_ptr<IPluginGUI> mEditor;
  DSP::CFilterBypassManager mBypassManager;
  CInputParamInfos mInputParamsInfos;
  CGUIConnections mConnections;
  std::unique_ptr<IEngineModel> mModel;
  std::unique_ptr<DSP::CFilterProductInfo> mProductInfo;
  CMIDIController mMIDIController;
  Value<bool> mMIDIInputDefault{true};
  Value<bool> mMIDIOutputDefault{true};
  Value<int> mInputsCount{0};
  Value<int> mOutputsCount{0};
  Value<double> mSampleRate{0.0};
  Value<double> mMaxBlockSize{0.0};
  // One per output parameter; -1 until sent.
  std::unique_ptr<std::atomic<int>[]> mLastSentCC;
  int mLastSentCCCount = 0;
  Serialization::CIncrementalHistoryManager mHistory;
  IStaticSettings* mStaticSettings;
  DSP::CFilterPropertiesVariations mVariations;
  std::unique_ptr<CPackageInfo> mPackageInfo;
  System::CCriticalSection mInputObjectsLock;
  System::CCriticalSection mFilterLock;
  bool mFilterHasState = false;
  System::CCriticalSection mOutputObjectsLock;
  std::unique_ptr<CMTInputCurves> mInputCurves;
  std::unique_ptr<CMTInputStrings> mInputStrings;
  std::unique_ptr<CMTInputSurfaces> mInputSurfaces;
  std::unique_ptr<CMTInputCustomProperties> mInputCustomProperties;
  CMTCaptureParams mGUIOutputParams;
  // Raised by the reader curves below whenever their readers change; declared before them, so it outlives them.
  // Beside it, read with it every block: its count when the flags were last told (nothing told before a block).
  std::atomic<unsigned> mCurveReaderChanges{0};
  unsigned mCurveReaderChangesTold = 0;
  bool mCurveReadersTold = false;
  std::unique_ptr<CMTOutputCurves> mOutputCurves;
  std::unique_ptr<CMTOutputStrings> mOutputStrings;
  std::unique_ptr<CMTOutputSurfaces> mOutputSurfaces;
  std::unique_ptr<CMTOutputCustomProperties> mOutputCustomProperties;
  // The output curves whose filter flags want to know whether anyone reads them, paired with those flags.
  // Read every block, so a stereo filter's sit inside the engine.
  Core::TInlineOrHeapArray<std::pair<const CMTOutputCurve*, DSP::COutputDirty*>, 4> mCurveReaders;
  Core::ICommand* mInputCCSettingsCommand = nullptr;
  Core::ICommand* mOutputCCSettingsCommand = nullptr;
  Core::ICommand* mRefreshRateCommand = nullptr;
  Core::ICommand* mStateListener = nullptr;
  Core::ICommand* mEditorSettingsRelay = nullptr;
  IPresetsManager* mPresetsManager = nullptr;
  unsigned char mOptions[PluginDefinition::kOptionsCount];
  bool mMayHostPlugins = true;
  System::CMessageLoop mMessageLoop;
  Core::ICommand* mPurgeTimer = nullptr;
  Core::ICommand* mIdleTimer = nullptr;
  // What a quiet idle tick reads lies together, in the fewest cache lines: a tick comes after 50 ms of other work
  // has emptied the caches, and each line it misses costs more than its whole work.
  alignas(64) std::atomic<Core::ICommand*> mRefreshCommand{nullptr};
  std::atomic<bool> mInitialized{false};
  std::atomic<bool> mLoadingState{false};
  std::atomic<bool> mActivity{false};
  std::atomic<bool> mProcessingActive{true};
  // Set by the first block (not by the fences of Init or Suspend): until then the host has not processed at all,
  // and the idle refresh need not wait for processing to count as stopped.
  std::atomic<bool> mBlockSeen{false};
  // Set by whatever can change what the filter outputs (blocks, fences, state loads); the idle refresh clears it.
  std::atomic<bool> mOutputsMayHaveMoved{true};
  // Held by the delivery running (the engine's loop or the editor's idle call).
  std::atomic<bool> mDelivering{false};
  // Raised by every source of pending notifications that can (a bit each: the sources given, the last MIDI
  // message, the GUI output parameters set, output objects published on the audio thread whose listeners have not
  // heard of it yet), so a quiet drain reads one word; the bits of sources that cannot are asked every time.
  Core::CPendingMark mPendingMark;
  std::atomic<Core::CPendingMark::Bits> mUnmarkedSources{0};
  bool mPublicationPending = false;
  bool mInputsApplied = false;
  bool mParamsRead = false;
  // The input object collections are sized once from the filter's descriptions; asked every block.
  bool mHasInputObjects = false;
  // So are the output ones: an output refresh skips the kinds the filter has none of without reaching for them.
  bool mHasOutputStrings = false;
  bool mHasOutputCurves = false;
  bool mHasOutputSurfaces = false;
  bool mHasOutputCustomProperties = false;
  int mIdleTicks = 0;
  // The samples one idle period stands for at the rate of the last Init.
  int mIdleTickSamples = 0;
  // The parameters' change count when they count their changes, and its value at the last full read.
  unsigned mParamChangesSeen = 0;
  const std::atomic<unsigned>* mParamChanges = nullptr;
  // The filter's own output pacing as of when it was set and its last Init (null: the engine's).
  DSP::IOutputDataSync* mFilterSync = nullptr;
  std::atomic<Core::IPendingEvents*> mPendingSources[kMaxPendingSources] = {};
  DSP::COutputDataSync mOutputDataSync;
  System::CLockableBool mBlockLock;
  std::atomic<long> mIdleRefreshes{0};
  InputParams* mInputParams = nullptr;
  const OutputParams* mOutputParams = nullptr;
  bool mTornDown = false;
  std::atomic<bool> mBypass{false};
  // The maximum block size of the last Init; 0 runs every block whole.
  int mPieceLimit = 0;
  int mPieceChannels = 0;
  std::unique_ptr<DSP::CAudioStream[]> mPieceInputs;
  std::unique_ptr<DSP::CAudioStream[]> mPieceOutputs;
  CMIDIEventWindow mPieceEvents{kMaxPieceEvents};
  MIDI::CMIDIEvent mOutgoingScratch;
};

}  // namespace Orvel::Audio::Plugin
