#pragma once
// Thread proxies of parameters and texts: on the proxy thread (the GUI thread) they stand for a capture object
// that lives on another thread, with their own copy of its value and capture state.
//
// A source change is stored as the pending value on the source thread and, when it differs from what the proxy
// last applied, the proxy's update is posted to the proxy thread, where UpdateValue applies it and notifies.
// Writes and gestures run on the source thread while the proxy thread waits.
#include "core/commands/TArgCommandWrapper.h"
#include "core/commands/TCommand.h"
#include "core/threads/ILock.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "datamodel/proxies/CMTProxyBase.h"
#include "datamodel/proxies/IProxyValueUpdate.h"
#include "datamodel/proxies/ValueHolders.h"

namespace Orvel::DataModel {

template <class IConstObject, class Info, class T, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<IConstObject>, protected CMTProxyBase {
 public:
  // Proxy thread; returns connected. See CMTProxyBase for the invokers.
  TConstCaptureValueMTProxy(const IConstObject& source, System::IThreadInvoker* proxyInvoker,
                            System::IThreadInvoker* sourceInvoker)
      : CMTProxyBase(source, source, proxyInvoker, sourceInvoker), mSource(source) {
    RunOnSource(new Core::TCommand<TConstCaptureValueMTProxy>(this, &TConstCaptureValueMTProxy::ConnectToSource));
    NotifyCapturedAtStart();
  }
  ~TConstCaptureValueMTProxy() override { Disconnect(); }

  Core::IEventProvider& GetValueChangedEvent() const override { return Self().mValueChangedEvent; }
  // A text is never null and stays valid until the proxy's value next changes.
  T GetValue() const override {
    if (!HasProxyInvoker()) Self().UpdateValue();
    return mCurrent.Get();
  }
  // The source's own record, read on the calling thread.
  const Info& GetInfo() const override { return mSource.GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mSource.GetInfo(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return Self().mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return Self().mCaptureEndedEvent; }
  bool IsCaptured() const override { return IsCapturedNow(); }

  void UpdateValue() override {
    Core::CAutoLock proxyLock(mProxyLock);
    if (!mUpdateEnabled) return;
    bool changed = false;
    // A parameter's pending value is read again after what was applied is published: a source change made in
    // between posts nothing when it still sees the old applied value, so it is taken here.
    for (;;) {
      Core::CAutoLock pendingLock(mPending.GetLock());
      if (mPending.Equals(mCurrent)) break;
      mCurrent.CopyFrom(mPending);
      mApplied.CopyFrom(mCurrent);
      changed = true;
    }
    if (changed) mValueChangedEvent.Notify();
  }
  void SetUpdateEnabled(bool enabled) override { DoSetUpdateEnabled(enabled); }

 protected:
  // Proxy thread: the value reported from now on, and, for the source thread, the value last applied.
  bool StoreCurrent(T value) {
    if (mCurrent.Equals(value)) return false;
    mCurrent.Set(value);
    Core::CAutoLock pendingLock(mPending.GetLock());
    mApplied.CopyFrom(mCurrent);
    return true;
  }

 private:
  // Pull mode applies from inside the const reads.
  TConstCaptureValueMTProxy& Self() const { return const_cast<TConstCaptureValueMTProxy&>(*this); }

  // Source thread, inside the constructor's wait.
  void ConnectToSource() {
    ConnectListeners(
        new Core::TCommand<TConstCaptureValueMTProxy>(this, &TConstCaptureValueMTProxy::OnSourceValueChanged));
    mCurrent.Set(mSource.GetValue());
    mApplied.CopyFrom(mCurrent);
    mPending.CopyFrom(mCurrent);
    ReadSourceCaptureState();
  }

  // Source thread. Compared with the last applied value, not the current one, which the proxy thread writes
  // without a lock.
  void OnSourceValueChanged() {
    bool differs;
    {
      Core::CAutoLock pendingLock(mPending.GetLock());
      mPending.Set(mSource.GetValue());
      differs = !mPending.Equals(mApplied);
    }
    if (differs) PostUpdate();
  }

  const IConstObject& mSource;
  // Proxy thread only.
  Holder mCurrent;
  // Written on the source thread; its lock (texts) also guards mApplied.
  Holder mPending;
  // A copy of mCurrent the source thread compares with.
  Holder mApplied;
};

template <class IObject, class IConstObject, class Info, class T, class Holder>
class TCaptureValueMTProxy : public virtual TICaptureObjectProxy<IConstObject, IObject>,
                             public TConstCaptureValueMTProxy<IConstObject, Info, T, Holder> {
  using Base = TConstCaptureValueMTProxy<IConstObject, Info, T, Holder>;

 public:
  TCaptureValueMTProxy(IObject& source, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* sourceInvoker)
      : Base(source, proxyInvoker, sourceInvoker), mWritableSource(source) {}

  // Reports the value at once, writes it on the source thread and waits, then notifies when the reported value
  // changed. A source that stores another value (clamped) sends it after, through an update.
  void SetValue(T value) override {
    const bool changed = this->StoreCurrent(value);
    using Write = Core::TArgCommand<Core::TIValue<T>, T>;
    this->RunOnSource(new Core::TArgCommandWrapper<Write>(Write(&mWritableSource, &Core::TIValue<T>::SetValue), value));
    if (changed) this->mValueChangedEvent.Notify();
  }
  // The source's gesture runs even when the proxy is already in that state; only a change is notified.
  void BeginCapture() override { this->DoBeginCapture(mWritableSource); }
  void EndCapture() override { this->DoEndCapture(mWritableSource); }

 private:
  IObject& mWritableSource;
};

// The kinds the skin model mirrors.
using CConstParamMTProxy = TConstCaptureValueMTProxy<Objects::IConstCaptureParam, Objects::IConstParamInfo, double,
                                                     Objects::CParamFloatValueHolder>;
using CParamMTProxy = TCaptureValueMTProxy<Objects::ICaptureParam, Objects::IConstCaptureParam,
                                           Objects::IConstParamInfo, double, Objects::CParamFloatValueHolder>;
using CConstStringMTProxy = TConstCaptureValueMTProxy<Objects::IConstCaptureString, Objects::IConstStringInfo,
                                                      const char*, Objects::CStringValueHolder>;
using CStringMTProxy = TCaptureValueMTProxy<Objects::ICaptureString, Objects::IConstCaptureString,
                                            Objects::IConstStringInfo, const char*, Objects::CStringValueHolder>;

}  // namespace Orvel::DataModel
