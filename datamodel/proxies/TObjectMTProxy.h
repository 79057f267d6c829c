#pragma once
// Thread proxies of curves, surfaces and custom properties: as the value proxies, but the value is an object,
// so the proxy never shares the source's object. It keeps copies made with the value's Clone: the current copy
// its users read and at most one pending copy on its way from the source thread. However many changes the
// source makes before the proxy thread gets to them, one update is posted and only the newest copy arrives.
#include <memory>

#include "core/commands/TArgCommandWrapper.h"
#include "core/commands/TCommand.h"
#include "core/threads/ILock.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/proxies/CMTProxyBase.h"
#include "datamodel/proxies/IProxyValueUpdate.h"

namespace Orvel::DataModel {

template <class IConstObject, class Info, class V>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<IConstObject>, protected CMTProxyBase {
 public:
  // Proxy thread; returns connected. See CMTProxyBase for the invokers.
  TConstObjectMTProxy(const IConstObject& source, System::IThreadInvoker* proxyInvoker,
                      System::IThreadInvoker* sourceInvoker)
      : CMTProxyBase(source, source, proxyInvoker, sourceInvoker), mSource(source) {
    RunOnSource(new Core::TCommand<TConstObjectMTProxy>(this, &TConstObjectMTProxy::ConnectToSource));
    NotifyCapturedAtStart();
  }
  ~TConstObjectMTProxy() override {
    Disconnect();
    Core::CAutoLock pendingLock(mPendingLock);
    mPendingCopy.reset();
  }

  Core::IEventProvider& GetValueChangedEvent() const override { return Self().mValueChangedEvent; }
  // The current copy, valid until the proxy thread replaces it (the next applied update or SetValue).
  const V& GetValue() const override {
    if (!HasProxyInvoker()) Self().UpdateValue();
    return *mCurrentCopy;
  }
  const Info& GetInfo() const override { return mSource.GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mSource.GetInfo(); }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return Self().mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return Self().mCaptureEndedEvent; }
  bool IsCaptured() const override { return IsCapturedNow(); }

  void UpdateValue() override {
    Core::CAutoLock proxyLock(mProxyLock);
    if (!mUpdateEnabled) return;
    std::unique_ptr<V> next;
    {
      Core::CAutoLock pendingLock(mPendingLock);
      next = std::move(mPendingCopy);
    }
    if (!next) return;
    mCurrentCopy = std::move(next);
    mValueChangedEvent.Notify();
  }
  void SetUpdateEnabled(bool enabled) override { DoSetUpdateEnabled(enabled); }

 protected:
  // Proxy thread: makes a copy of value current and returns the copy it replaced.
  std::unique_ptr<V> ReplaceCurrent(const V& value) {
    std::unique_ptr<V> copy(value.Clone());
    mCurrentCopy.swap(copy);
    return copy;
  }

 private:
  TConstObjectMTProxy& Self() const { return const_cast<TConstObjectMTProxy&>(*this); }

  // Source thread, inside the constructor's wait.
  void ConnectToSource() {
    ConnectListeners(new Core::TCommand<TConstObjectMTProxy>(this, &TConstObjectMTProxy::OnSourceValueChanged));
    mCurrentCopy.reset(mSource.GetValue().Clone());
    ReadSourceCaptureState();
  }

  // Source thread. Every change is copied, equal or not; the copy is made outside the lock, and a copy that
  // waits already has its update posted.
  void OnSourceValueChanged() {
    std::unique_ptr<V> copy(mSource.GetValue().Clone());
    bool post;
    {
      Core::CAutoLock pendingLock(mPendingLock);
      post = !mPendingCopy;
      mPendingCopy.swap(copy);
    }
    if (post) PostUpdate();
    // The replaced copy, if any, goes here, outside the lock.
  }

  const IConstObject& mSource;
  System::CCriticalSection mPendingLock;
  // Proxy thread only; never null once connected.
  std::unique_ptr<V> mCurrentCopy;
  // Under mPendingLock; null when nothing waits.
  std::unique_ptr<V> mPendingCopy;
};

template <class IObject, class IConstObject, class Info, class V>
class TObjectMTProxy : public virtual TICaptureObjectProxy<IConstObject, IObject>,
                       public TConstObjectMTProxy<IConstObject, Info, V> {
  using Base = TConstObjectMTProxy<IConstObject, Info, V>;

 public:
  TObjectMTProxy(IObject& source, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* sourceInvoker)
      : Base(source, proxyInvoker, sourceInvoker), mWritableSource(source) {}

  // GetValue returns a copy of value at once. Nothing is notified here: the source's own change comes back as an
  // update, and the listeners hear of the write then, once. value may be the proxy's own current value.
  void SetValue(const V& value) override {
    // The replaced copy lives until the source has taken the value, which may be that very copy.
    std::unique_ptr<V> replaced = this->ReplaceCurrent(value);
    using Write = Core::TArgCommand<Core::TIValue<const V&>, const V&>;
    this->RunOnSource(
        new Core::TArgCommandWrapper<Write>(Write(&mWritableSource, &Core::TIValue<const V&>::SetValue), value));
  }
  void BeginCapture() override { this->DoBeginCapture(mWritableSource); }
  void EndCapture() override { this->DoEndCapture(mWritableSource); }

 private:
  IObject& mWritableSource;
};

using CConstCurveMTProxy = TConstObjectMTProxy<Objects::IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
using CCurveMTProxy =
    TObjectMTProxy<Objects::ICaptureCurve, Objects::IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
using CConstSurfaceMTProxy =
    TConstObjectMTProxy<Objects::IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
using CSurfaceMTProxy = TObjectMTProxy<Objects::ICaptureSurface, Objects::IConstCaptureSurface,
                                       Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
using CConstCustomPropertyMTProxy =
    TConstObjectMTProxy<Objects::IConstCaptureCustomProperty, Objects::IConstCustomPropertyInfo,
                        Objects::IDynamicPropertyValue>;
using CCustomPropertyMTProxy = TObjectMTProxy<Objects::ICaptureCustomProperty, Objects::IConstCaptureCustomProperty,
                                              Objects::IConstCustomPropertyInfo, Objects::IDynamicPropertyValue>;

}  // namespace Orvel::DataModel
