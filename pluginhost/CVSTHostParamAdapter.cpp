/*
 * Passes parameter edits to a plug-in and brings its reports back to listeners on one thread. An
 * edit calls the plug-in, then the host callback; a report enters through Raise, which notifies
 * directly on the delivery thread and otherwise queues the event with Push and runs the wake.
 * DeliverRaised then empties the queue. Events that find it full leave marks, from which
 * DeliverRaised brings listeners up to date.
 */
#include "pluginhost/CVSTHostParamAdapter.h"

#include <cmath>
#include <cstring>

#include "datamodel/objects/ParseParamText.h"
#include "pluginhost/CallbackGate.h"
#include "pluginhost/VSTHost.h"

namespace Orvel::Audio::VSTHost {

CVSTHostParamAdapter::CVSTParamInfoAdapter::CVSTParamInfoAdapter(CVSTHostParamAdapter& owner)
    : mOwner(owner), mMapper(2, 0.0, 1.0) {}

// A clone shares the owner by reference, so it must not outlive that adapter. Its changed event
// starts without the original's listeners.
CVSTHostParamAdapter::CVSTParamInfoAdapter::CVSTParamInfoAdapter(const CVSTParamInfoAdapter& other)
    : mOwner(other.mOwner), mName(other.mName), mUnit(other.mUnit), mMapper(2, 0.0, 1.0) {}

void CVSTHostParamAdapter::CVSTParamInfoAdapter::ToText(char*& text, double value) const {
  text = mOwner.ToText(value);
}

bool CVSTHostParamAdapter::CVSTParamInfoAdapter::FromText(const char* text, double& value) const {
  return DataModel::Objects::ParseParamText(text, value, 2);
}

DataModel::Objects::IParamValueToText* CVSTHostParamAdapter::CVSTParamInfoAdapter::Clone() const {
  return new CVSTParamInfoAdapter(*this);
}

// Name and unit are asked for once, here; a later change in the plug-in is not followed.
CVSTHostParamAdapter::CVSTHostParamAdapter(Vst::AEffect* effect, Vst::HostCallback host, int index)
    : mIndex(index), mEffect(effect), mHost(host), mInfo(*this) {
  if (mEffect != nullptr) {
    mInfo.mName = AskPluginText(mEffect, Vst::effGetParamName, index, 0, kMaxParamTextLength);
    mInfo.mUnit = AskPluginText(mEffect, Vst::effGetParamLabel, index, 0, kMaxParamTextLength);
  }
}

double CVSTHostParamAdapter::GetValue() const {
  if (mEffect == nullptr || mEffect->getParameter == nullptr) return 0.0;
  const double value = mEffect->getParameter(mEffect, mIndex);
  return std::isfinite(value) ? value : 0.0;
}

void CVSTHostParamAdapter::SetValue(double v) {
  if (!std::isfinite(v) || mEffect == nullptr || mEffect->setParameter == nullptr) return;
  if (v == GetValue()) return;
  mEffect->setParameter(mEffect, mIndex, static_cast<float>(v));
  if (mHost != nullptr) mHost(mEffect, Vst::audioMasterAutomate, mIndex, 0, nullptr, static_cast<float>(v));
}

void CVSTHostParamAdapter::BeginCapture() {
  // The exchange lets only the first of repeated begins reach the host.
  if (mCaptured.exchange(true)) return;
  if (mHost != nullptr) mHost(mEffect, Vst::audioMasterBeginEdit, mIndex, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::EndCapture() {
  if (!mCaptured.exchange(false)) return;
  if (mHost != nullptr) mHost(mEffect, Vst::audioMasterEndEdit, mIndex, 0, nullptr, 0.0f);
}

char* CVSTHostParamAdapter::ToText(double value) {
  if (mEffect == nullptr) return nullptr;
  const double current = GetValue();
  const bool move = std::isfinite(value) && value != current && mEffect->setParameter != nullptr;
  if (move) {
    // Raised before the value moves, because the plug-in may report from inside setParameter. A
    // count rather than a flag keeps overlapping calls quiet until the last one ends.
    mQuiet.fetch_add(1);
    mEffect->setParameter(mEffect, mIndex, static_cast<float>(value));
  }
  // Must be read before the value is restored: with the plug-in at 0.25 and 0.5 asked for, it is
  // set to 0.5, read, then set back to 0.25.
  const Core::CCharString display = AskPluginText(mEffect, Vst::effGetParamDisplay, mIndex);
  if (move) {
    mEffect->setParameter(mEffect, mIndex, static_cast<float>(current));
    mQuiet.fetch_sub(1);
  }
  return display.Duplicate();
}

void CVSTHostParamAdapter::NotifyValueChanged() {
  mValueChangedEvent.Notify();
}

void CVSTHostParamAdapter::NotifyCaptureBegun() {
  mCaptured.store(true);
  mDeliveredCaptured = true;
  mCaptureBegunEvent.Notify();
}

void CVSTHostParamAdapter::NotifyCaptureEnded() {
  mCaptured.store(false);
  mDeliveredCaptured = false;
  mCaptureEndedEvent.Notify();
}

CVSTHostParamsAdapter::CVSTHostParamsAdapter(Vst::AEffect* effect, Vst::HostCallback host)
    : mRaised(std::make_unique<CRaisedCell[]>(kRaisedCapacity)) {
  // Sequence i marks cell i as free for queue position i.
  for (size_t i = 0; i < static_cast<size_t>(kRaisedCapacity); ++i)
    mRaised[i].sequence.store(i, std::memory_order_relaxed);
  const int count = effect != nullptr ? ClampPluginCount(effect->numParams, kMaxParams) : 0;
  mParams.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) mParams.push_back(std::make_unique<CVSTHostParamAdapter>(effect, host, i));
}

CVSTHostParamsAdapter::~CVSTHostParamsAdapter() = default;

// Claims a position, fills its cell, then publishes it. A cell is free for position p at sequence
// p and filled at p + 1. Position 1025 maps to cell 1 and needs sequence 1025; a 2 there means the
// event from position 1 is still waiting, so the queue is full and false is returned.
bool CVSTHostParamsAdapter::Push(int index, EHostedEvent event) {
  constexpr size_t kMask = static_cast<size_t>(kRaisedCapacity) - 1;
  static_assert((kRaisedCapacity & (kRaisedCapacity - 1)) == 0, "a power of two");
  size_t position = mRaisedTail.load(std::memory_order_relaxed);
  for (;;) {
    CRaisedCell& cell = mRaised[position & kMask];
    const size_t sequence = cell.sequence.load(std::memory_order_acquire);
    // The signed difference stays right when the unsigned counters wrap.
    const auto lag = static_cast<intptr_t>(sequence - position);
    if (lag == 0) {
      if (mRaisedTail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        cell.index = index;
        cell.event = event;
        // The release makes index and event visible to the reader that acquires this sequence.
        cell.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (lag < 0) {
      return false;
    } else {
      // Another thread took this position first, so start again from the current tail.
      position = mRaisedTail.load(std::memory_order_relaxed);
    }
  }
}

void CVSTHostParamsAdapter::Raise(int index, EHostedEvent event) {
  if (index < 0 || index >= GetCount()) return;
  CVSTHostParamAdapter& param = GetAdapter(index);
  // Captured follows the plug-in at once; only the listeners may wait for the delivery thread.
  if (event == EHostedEvent::kCaptureBegun) param.mCaptured.store(true);
  if (event == EHostedEvent::kCaptureEnded) param.mCaptured.store(false);
  if (IsDeliveryThread()) {
    Deliver(param, event);
    return;
  }
  if (!Push(index, event)) {
    // The parameter's mark goes before the shared one, whose release ensures that a reader seeing
    // the latter also finds the former.
    param.mMissed.store(true, std::memory_order_relaxed);
    mMissed.store(true, std::memory_order_release);
  }
  if (!mWakePending.exchange(true)) {
    if (Core::ICommand* wake = mWake.load()) wake->Execute();
  }
}

// Leaves mCaptured alone, unlike the Notify methods: by the time a queued begin is delivered, a
// later end may already have cleared it.
void CVSTHostParamsAdapter::Deliver(CVSTHostParamAdapter& param, EHostedEvent event) {
  switch (event) {
    case EHostedEvent::kValueChanged:
      param.NotifyValueChanged();
      break;
    case EHostedEvent::kCaptureBegun:
      param.mDeliveredCaptured = true;
      param.mCaptureBegunEvent.Notify();
      break;
    case EHostedEvent::kCaptureEnded:
      param.mDeliveredCaptured = false;
      param.mCaptureEndedEvent.Notify();
      break;
  }
}

void CVSTHostParamsAdapter::DeliverRaised() {
  constexpr size_t kMask = static_cast<size_t>(kRaisedCapacity) - 1;
  mDelivery.store(std::this_thread::get_id(), std::memory_order_relaxed);
  // Cleared first: an event raised while these are delivered wakes us again.
  mWakePending.store(false);
  for (;;) {
    CRaisedCell& cell = mRaised[mRaisedHead & kMask];
    // Stops at an empty cell or one claimed but not yet published; the raiser still filling it
    // runs the wake afterwards.
    if (cell.sequence.load(std::memory_order_acquire) != mRaisedHead + 1) break;
    const int index = cell.index;
    const EHostedEvent event = cell.event;
    // Frees the cell for the next lap (head 1 stores 1025) before listeners run, so raisers can
    // reuse it meanwhile; index and event are therefore copied out first.
    cell.sequence.store(mRaisedHead + kMask + 1, std::memory_order_release);
    ++mRaisedHead;
    Deliver(GetAdapter(index), event);
  }
  if (!mMissed.exchange(false, std::memory_order_acquire)) return;
  // Whatever the lost events were, the listeners end where the plug-in is: its capture, then its value.
  for (const std::unique_ptr<CVSTHostParamAdapter>& param : mParams) {
    if (!param->mMissed.exchange(false, std::memory_order_relaxed)) continue;
    const bool captured = param->mCaptured.load();
    // A begin and an end both lost leave the two equal, and no capture event is sent.
    if (captured != param->mDeliveredCaptured)
      Deliver(*param, captured ? EHostedEvent::kCaptureBegun : EHostedEvent::kCaptureEnded);
    Deliver(*param, EHostedEvent::kValueChanged);
  }
}

void CVSTHostParamsAdapter::SetRaisedWake(Core::ICommand* wake) {
  // Swapped before waiting, so callbacks entering from now on find the new wake.
  Core::ICommand* previous = mWake.exchange(wake);
  // A callback may still be running the one replaced.
  if (previous != nullptr && previous != wake) WaitForCallbacksInside();
}

}  // namespace Orvel::Audio::VSTHost
