// How values move between the engine's threads: blocks pick up edits made elsewhere, outputs reach
// the thread-safe output objects, and the message loop keeps outputs alive while the host is idle.
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "datamodel/objects/CCaptureParam.h"
#include "dsp/info/IAudioInit.h"
#include "dsp/info/IIOConfiguration.h"
#include "plugin/engine/CAudioPluginInternalsBase.h"
#include "plugin/engine/IParamChangeCount.h"

namespace Orvel::Audio::Plugin {

namespace {

// Host rates that cannot drive a filter (NaN, infinite, not above 0) give way to a usable one.
double UsableSampleRate(double requested, double previous) {
  if (std::isfinite(requested) && requested > 0.0) return requested;
  if (std::isfinite(previous) && previous > 0.0) return previous;
  return 44100.0;
}

// Moves every changed input object's item into the property set: one retain, one release, no copy.
// The released item is still held by its object's retired list, so nothing is freed here.
template <class Objects, class Values>
bool TakeChangedItems(Objects& objects, Values& values, DSP::CFilterProperties::DirtyFlags& flags) {
  using Holder = std::decay_t<decltype(values.GetHolder(0))>;
  const int n = std::min({objects.GetCount(), values.GetCount(), flags.GetCount()});
  bool changed = false;
  for (int i = 0; i < n; ++i) {
    if (auto* item = objects.GetElement(i).TakeChangedItem()) {
      values.SetHolder(i, Holder(item));
      flags.Get(i).SetDirty();
      changed = true;
    }
  }
  return changed;
}

// Points each output object whose flag the filter raised at the filter's current value.
template <class Objects, class Values>
void TakeFilterOutputs(Objects& objects, const Values& values, DSP::IDirtyFlags& flags) {
  const int n = std::min({objects.GetCount(), values.GetCount(), flags.GetCount()});
  for (int i = 0; i < n; ++i) {
    Core::IDirty& flag = flags.Get(i);
    if (!flag.IsDirty()) continue;
    flag.Clear();
    objects.GetElement(i).SetValueReference(values.Get(i));
  }
}

template <class Objects>
void NotifyChangedOutputs(Objects& objects) {
  for (int i = 0; i < objects.GetCount(); ++i) objects.GetElement(i).NotifyIfChanged();
}

void RaiseAll(DSP::CFilterProperties& set) {
  for (int kind = 0; kind < DSP::kPropertyKindsCount; ++kind) {
    DSP::CFilterProperties::DirtyFlags& flags = set.Dirty(kind);
    for (int i = 0; i < flags.GetCount(); ++i) flags.Get(i).SetDirty();
  }
}

}  // namespace

void CAudioPluginInternalsBase::TakeBlockLock() {
  MarkActivity();
  mBlockLock.Lock();
  // Cleared only under the block lock, so a store is needed only when it reads false.
  if (!mProcessingActive.load(std::memory_order_relaxed)) mProcessingActive.store(true);
  if (!mOutputsMayHaveMoved.load(std::memory_order_relaxed))
    mOutputsMayHaveMoved.store(true, std::memory_order_relaxed);
}

void CAudioPluginInternalsBase::ReleaseBlockLock() {
  mBlockLock.Unlock();
  MarkActivity();
}

void CAudioPluginInternalsBase::LockBlock() {
  TakeBlockLock();
}

void CAudioPluginInternalsBase::UnlockBlock() {
  ReleaseBlockLock();
}

void CAudioPluginInternalsBase::LockFilter() {
  if (mFilterHasState) mFilterLock.Lock();
}

void CAudioPluginInternalsBase::UnlockFilter() {
  if (mFilterHasState) mFilterLock.Unlock();
}

void CAudioPluginInternalsBase::Init(const DSP::CFilterConfig& config, double sampleRate) {
  TakeBlockLock();
  const double rate = UsableSampleRate(sampleRate, mSampleRate.GetValue());
  mSampleRate.SetValue(rate);
  mMaxBlockSize.SetValue(config.maxBlockSize >= 1 ? config.maxBlockSize : 0);
  if (mFilter != nullptr) mVariations.Setup(*mFilter, config.variationsOrder);
  mOutputDataSync.SetSampleRate(rate);
  mIdleTickSamples = static_cast<int>(std::floor(rate * 0.05));

  if (config.applyDefaults) LoadDefaultPreset();

  if (mFilter != nullptr) {
    DSP::CFilterConfig filterConfig = config;
    filterConfig.applyDefaults = false;
    LockFilter();
    mFilter->Init(filterConfig, rate);
    UnlockFilter();
    const DSP::IIOConfiguration& io = mFilter->GetIOConfiguration();
    mInputsCount.SetValue(config.inputsCount == -1 ? io.GetInputs().GetCount() : config.inputsCount);
    mOutputsCount.SetValue(config.outputsCount == -1 ? io.GetOutputs().GetCount() : config.outputsCount);
  }
  mFilterSync = mFilter != nullptr ? mFilter->GetOutputDataSync() : nullptr;
  mBypassManager.Init(mFilter.get(), config.maxBlockSize, rate);
  mBypassManager.SetFadeTime(kBypassFadeTime);
  // Everything above is sized for this many samples; longer host blocks run in pieces of it.
  mPieceLimit = config.maxBlockSize >= 1 ? config.maxBlockSize : 0;
  SizePieceStreams();

  mInputsApplied = false;
  InitCustomProperties();
  ApplyInputChanges();
  ComputeOutputs();
  PublishOutputObjects(true);
  ResetLastSentCC();
  mInitialized.store(true);
  ReleaseBlockLock();
}

void CAudioPluginInternalsBase::InitCustomProperties() {
  const double rate = mSampleRate.GetValue();
  const DSP::AudioInitInfo info{rate, static_cast<int>(mMaxBlockSize.GetValue() + 0.5), mInputsCount.GetValue(),
                                mOutputsCount.GetValue()};
  for (int i = 0; i < mInputCustomProperties->GetCount(); ++i) {
    auto& object = mInputCustomProperties->GetElement(i);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(object.CreateValue());
    if (copy == nullptr) continue;
    auto* rated = static_cast<DSP::ISampleRateProperty*>(copy->GetInterface(DSP::ISampleRateProperty::InterfaceId));
    auto* init = static_cast<DSP::IAudioInit*>(copy->GetInterface(DSP::IAudioInit::InterfaceId));
    if (rated == nullptr && init == nullptr) continue;
    const bool rateDiffers = rated != nullptr && (rated->GetSampleRate() < rate || rated->GetSampleRate() > rate);
    if (init == nullptr && !rateDiffers) continue;
    if (rateDiffers) rated->SetSampleRate(rate);
    if (init != nullptr) init->Init(info);
    object.SetValue(*copy);
  }
}

void CAudioPluginInternalsBase::Suspend() {
  TakeBlockLock();
  // No block comes until the host resumes: edits meanwhile reach the curve at the next idle tick.
  mBlockSeen.store(false);
  if (mFilter != nullptr) {
    LockFilter();
    mFilter->Suspend();
    UnlockFilter();
  }
  ReleaseBlockLock();
}

[[gnu::hot]] DSP::CFilterProperties* CAudioPluginInternalsBase::CollectInputChanges() {
  if (mFilter == nullptr) return nullptr;
  // Parameters that count their changes are read only after one; the count is loaded before the values, so a
  // change landing during the read is read again next time.
  const unsigned paramChanges = mParamChanges != nullptr ? mParamChanges->load(std::memory_order_acquire) : 0;
  const bool paramsSeen =
      mParamChanges != nullptr && mParamsRead && mInputsApplied && paramChanges == mParamChangesSeen;
  // Nothing else can have changed: the next property set is not even looked at.
  if (paramsSeen && !HasInputObjects()) return nullptr;
  DSP::CFilterProperties& next = mVariations.GetNext();
  bool changed = false;

  if (mInputParams != nullptr && !paramsSeen) {
    mParamChangesSeen = paramChanges;
    mParamsRead = true;
    const ParamInfos& infos = mFilter->GetInputParamsInfos();
    DSP::CDynamicParamsValues& values = next.Params();
    DSP::CFilterProperties::DirtyFlags& flags = next.Dirty(DSP::kParamsKind);
    int n = infos.GetCount();
    if (n > mInputParams->GetCount() - 1) n = mInputParams->GetCount() - 1;
    if (n > values.GetCount()) n = values.GetCount();
    if (n > flags.GetCount()) n = flags.GetCount();
    for (int i = 0; i < n; ++i) {
      double value = mInputParams->Get(i + 1).GetValue();
      // Index 0 is "Bypass", which the binding gives to the bypass manager. A value equal to the one
      // kept is already inside the range (the usual case, most blocks: no description is consulted). A
      // NaN from the host is no value at all; anything else is kept inside the parameter's range.
      if (value == values.Get(i) || std::isnan(value)) continue;
      const DataModel::Objects::IConstParamInfo& info = infos.Get(i);
      value = DataModel::Objects::ClampParamValue(value, info.GetMin(), info.GetMax());
      if (value != values.Get(i)) {
        values.Set(i, value);
        flags.Get(i).SetDirty();
        changed = true;
      }
    }
  }

  if (HasInputObjects()) {
    Core::CAutoLock lock(mInputObjectsLock);
    changed |= TakeChangedItems(*mInputStrings, next.Strings(), next.Dirty(DSP::kStringsKind));
    changed |= TakeChangedItems(*mInputCurves, next.Curves(), next.Dirty(DSP::kCurvesKind));
    changed |= TakeChangedItems(*mInputSurfaces, next.Surfaces(), next.Dirty(DSP::kSurfacesKind));
    changed |=
        TakeChangedItems(*mInputCustomProperties, next.CustomProperties(), next.Dirty(DSP::kCustomPropertiesKind));
  }

  if (!mInputsApplied) {
    RaiseAll(next);
    return &next;
  }
  return changed ? &next : nullptr;
}

void CAudioPluginInternalsBase::ApplyInputChanges() {
  if (mFilter == nullptr) return;
  ApplyCollectedChanges(CollectInputChanges());
}

void CAudioPluginInternalsBase::ApplyCollectedChanges(DSP::CFilterProperties* next) {
  if (mFilter == nullptr) return;
  if (next != nullptr) {
    mInputsApplied = true;
    LockFilter();
    mFilter->ApplyProperties(*next);
    UnlockFilter();
  }
  mVariations.CommitNextValues();
}

const DSP::IConstFilterPropertiesVariations* CAudioPluginInternalsBase::BeginBlock(int samplesCount) {
  if (CollectInputChanges() == nullptr) return nullptr;
  mVariations.ComputeIncrements(samplesCount);
  return &mVariations;
}

void CAudioPluginInternalsBase::EndBlock(int samplesCount) {
  // The filter's own pacing as found when it was set or initialised, not through a chain of virtual calls.
  if (samplesCount > 0 && mFilterSync == nullptr) mOutputDataSync.AddSamples(samplesCount);
}

void CAudioPluginInternalsBase::ComputeOutputs() {
  if (mFilter == nullptr) return;
  LockFilter();
  mFilter->ComputeOutputs();
  UnlockFilter();
}

DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync() {
  return mFilterSync != nullptr ? *mFilterSync : mOutputDataSync;
}

bool CAudioPluginInternalsBase::PublishOutputObjects(bool wait) {
  if (!Publish(wait)) return false;
  NotifyOutputObjects();
  return true;
}

bool CAudioPluginInternalsBase::Publish(bool wait) {
  if (mFilter == nullptr) return true;
  const DSP::IConstDoubleValues& guiValues = mFilter->GetGUIOutputParamsValues();
  const int n = std::min(guiValues.GetCount(), mGUIOutputParams.GetCount());
  for (int i = 0; i < n; ++i) mGUIOutputParams.GetElement(i).SetValue(guiValues.Get(i));
  if (n > 0) mPendingMark.Raise(kGUIOutputsBit);

  if (!HasOutputObjects()) return true;

  if (wait) {
    mOutputObjectsLock.Lock();
  } else if (!mOutputObjectsLock.TryLock()) {
    return false;
  }
  LockFilter();
  mFilter->UpdateOutputCurves();
  UnlockFilter();
  if (mHasOutputStrings)
    TakeFilterOutputs(*mOutputStrings, mFilter->GetOutputStringsValues(), mFilter->GetOutputStringsDirty());
  if (mHasOutputCurves)
    TakeFilterOutputs(*mOutputCurves, mFilter->GetOutputCurvesValues(), mFilter->GetOutputCurvesDirty());
  if (mHasOutputSurfaces)
    TakeFilterOutputs(*mOutputSurfaces, mFilter->GetOutputSurfacesValues(), mFilter->GetOutputSurfacesDirty());
  if (mHasOutputCustomProperties)
    TakeFilterOutputs(*mOutputCustomProperties, mFilter->GetOutputCustomPropertiesValues(),
                      mFilter->GetOutputCustomPropertiesDirty());
  mOutputObjectsLock.Unlock();
  return true;
}

void CAudioPluginInternalsBase::NotifyOutputObjects() {
  // Listeners run outside the output objects lock, so an editor reading a copy never stalls a block.
  if (mHasOutputStrings) NotifyChangedOutputs(*mOutputStrings);
  if (mHasOutputCurves) NotifyChangedOutputs(*mOutputCurves);
  if (mHasOutputSurfaces) NotifyChangedOutputs(*mOutputSurfaces);
  if (mHasOutputCustomProperties) NotifyChangedOutputs(*mOutputCustomProperties);
}

void CAudioPluginInternalsBase::PublishOutputObjectsAfterRefresh(bool refreshed) {
  if (!refreshed && !mPublicationPending) return;
  // On the audio thread: the output objects' listeners hear of it at the next delivery.
  mPublicationPending = !Publish(false);
  if (!mPublicationPending) mPendingMark.Raise(kOutputObjectsBit);
}

bool CAudioPluginInternalsBase::TakeDueOutputs() {
  // The engine's own pacing is asked without a virtual call.
  if (mFilterSync != nullptr) {
    if (!mFilterSync->IsReady()) return false;
    mFilterSync->Reset();
  } else {
    if (!mOutputDataSync.COutputDataSync::IsReady()) return false;
    mOutputDataSync.COutputDataSync::Reset();
  }
  return true;
}

[[gnu::hot]] void CAudioPluginInternalsBase::RefreshOutputs() {
  if (TakeDueOutputs()) {
    // Edits made while the host does not process reach the filter here. Without an edit, and without a block,
    // a state load or a fence since the last refresh, the outputs are what was delivered then: nothing to do.
    DSP::CFilterProperties* next = CollectInputChanges();
    if (next != nullptr || mOutputsMayHaveMoved.exchange(false, std::memory_order_relaxed)) {
      ApplyCollectedChanges(next);
      ComputeOutputs();
      if (Core::ICommand* command = mRefreshCommand.load()) command->Execute();
      mPublicationPending = !PublishOutputObjects(false);
      mIdleRefreshes.fetch_add(1, std::memory_order_relaxed);
    }
  }
  if (mPublicationPending) mPublicationPending = !PublishOutputObjects(false);
}

[[gnu::hot]] void CAudioPluginInternalsBase::OnIdleTimer() {
  IdleTick();
  // What the blocks (or this tick's refresh) changed since the last tick; an open editor's idle calls deliver it
  // sooner. Not through the table of virtual calls: the first tick may come while a derived engine is still being
  // built.
  CAudioPluginInternalsBase::DeliverPendingEvents();
}

[[gnu::hot]] void CAudioPluginInternalsBase::IdleTick() {
  if (mRefreshCommand.load() == nullptr || !mInitialized.load() || mLoadingState.load()) return;

  if (mActivity.exchange(false)) {
    mIdleTicks = 0;
  } else if (mProcessingActive.load()) {
    ++mIdleTicks;
    if (mIdleTicks >= kIdleTicksBeforeInactive && mBlockLock.TryLock()) {
      mIdleTicks = 0;
      mProcessingActive.store(false);
      mBlockLock.Unlock();
    }
  } else {
    mIdleTicks = 0;
  }

  // A host that has never processed (no audio engine running) sees its edits on the curve at the next tick.
  auto processing = [this] { return mProcessingActive.load() && mBlockSeen.load(); };
  if (processing() || !mBlockLock.TryLock()) return;
  if (processing()) {
    mBlockLock.Unlock();
    return;
  }
  if (mFilterSync == nullptr) mOutputDataSync.AddSamples(mIdleTickSamples);
  RefreshOutputs();
  mBlockLock.Unlock();
}

void CAudioPluginInternalsBase::ResetLastSentCC() {
  for (int i = 0; i < mLastSentCCCount; ++i) mLastSentCC[i].store(-1);
}

}  // namespace Orvel::Audio::Plugin
