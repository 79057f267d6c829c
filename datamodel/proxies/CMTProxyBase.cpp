#include "datamodel/proxies/CMTProxyBase.h"

namespace Orvel::DataModel {

CProxyPostedCalls::CProxyPostedCalls(CMTProxyBase* proxy)
    : mUpdate(this, &CMTProxyBase::UpdateValue), mCapture(this, &CMTProxyBase::SyncCaptureState), mProxy(proxy) {}

void CProxyPostedCalls::Post(CCall& call, System::IThreadInvoker& invoker) {
  mQueued.fetch_add(1);
  // Refused, the call is not queued and the invoker keeps nothing of it.
  if (!invoker.InvokeAsync(&call, false)) mQueued.fetch_sub(1);
}

void CProxyPostedCalls::Run(CCall::Member member) {
  CMTProxyBase* proxy = mProxy;
  const int left = mQueued.fetch_sub(1) - 1;
  if (proxy == nullptr) {
    if (left == 0) delete this;
    return;
  }
  // Nothing of this object is touched after the call: a listener may end the proxy, and this object with it.
  (proxy->*member)();
}

void CProxyPostedCalls::Release() {
  // Nothing posts any more (the source has let go), and the queued calls run on this thread.
  mProxy = nullptr;
  if (mQueued.load() == 0) delete this;
}

CMTProxyBase::CMTProxyBase(const Core::IConstCapture& sourceCapture,
                           const Core::IValueChangedEventProvider& sourceValue, System::IThreadInvoker* proxyInvoker,
                           System::IThreadInvoker* sourceInvoker)
    : mProxyInvoker(proxyInvoker),
      mSourceInvoker(sourceInvoker),
      mSourceCapture(sourceCapture),
      mSourceValue(sourceValue),
      mPosted(new CProxyPostedCalls(this)) {}

CMTProxyBase::~CMTProxyBase() {
  mPosted->Release();
}

void CMTProxyBase::RunOnSource(Core::ICommand* command) {
  mSourceInvoker->InvokeSync(command, true);
}

void CMTProxyBase::ConnectListeners(Core::ICommand* valueChangedListener) {
  mCaptureBegunListener = new Core::TCommand<CMTProxyBase>(this, &CMTProxyBase::OnSourceCaptureBegun);
  mSourceCapture.GetCaptureBegunEvent().AddListener(mCaptureBegunListener);
  mCaptureEndedListener = new Core::TCommand<CMTProxyBase>(this, &CMTProxyBase::OnSourceCaptureEnded);
  mSourceCapture.GetCaptureEndedEvent().AddListener(mCaptureEndedListener);
  mValueChangedListener = valueChangedListener;
  mSourceValue.GetValueChangedEvent().AddListener(mValueChangedListener);
}

void CMTProxyBase::ReadSourceCaptureState() {
  mCaptured.store(mSourceCapture.IsCaptured());
  mSourceCaptured.store(mSourceCapture.IsCaptured());
}

void CMTProxyBase::NotifyCapturedAtStart() {
  if (mCaptured.load()) mCaptureBegunEvent.Notify();
}

void CMTProxyBase::Disconnect() {
  RunOnSource(new Core::TCommand<CMTProxyBase>(this, &CMTProxyBase::DisconnectFromSource));
}

void CMTProxyBase::DisconnectFromSource() {
  mSourceCapture.GetCaptureBegunEvent().RemoveListener(mCaptureBegunListener, true);
  mSourceCapture.GetCaptureEndedEvent().RemoveListener(mCaptureEndedListener, true);
  mSourceValue.GetValueChangedEvent().RemoveListener(mValueChangedListener, true);
}

void CMTProxyBase::PostUpdate() {
  if (mProxyInvoker != nullptr) mPosted->PostUpdate(*mProxyInvoker);
}

void CMTProxyBase::OnSourceCaptureBegun() {
  mSourceCaptured.store(true);
  if (!mCaptured.load() && mProxyInvoker != nullptr) mPosted->PostCapture(*mProxyInvoker);
}

void CMTProxyBase::OnSourceCaptureEnded() {
  mSourceCaptured.store(false);
  if (mCaptured.load() && mProxyInvoker != nullptr) mPosted->PostCapture(*mProxyInvoker);
}

void CMTProxyBase::SyncCaptureState() {
  // The source flag is read again after each step: a source that moved on while the flag was being written
  // posted nothing if it still saw the old reported state.
  for (;;) {
    const bool source = mSourceCaptured.load();
    if (source == mCaptured.load()) return;
    mCaptured.store(source);
    if (source) {
      mCaptureBegunEvent.Notify();
    } else {
      mCaptureEndedEvent.Notify();
    }
  }
}

bool CMTProxyBase::IsCapturedNow() const {
  if (mProxyInvoker == nullptr) const_cast<CMTProxyBase*>(this)->SyncCaptureState();
  return mCaptured.load();
}

void CMTProxyBase::DoSetUpdateEnabled(bool enabled) {
  Core::CAutoLock lock(mProxyLock);
  mUpdateEnabled = enabled;
}

void CMTProxyBase::DoBeginCapture(Core::ICapture& source) {
  const bool wasCaptured = mCaptured.exchange(true);
  RunOnSource(new Core::TCommand<Core::ICapture>(&source, &Core::ICapture::BeginCapture));
  if (!wasCaptured) mCaptureBegunEvent.Notify();
}

void CMTProxyBase::DoEndCapture(Core::ICapture& source) {
  const bool wasCaptured = mCaptured.exchange(false);
  RunOnSource(new Core::TCommand<Core::ICapture>(&source, &Core::ICapture::EndCapture));
  if (wasCaptured) mCaptureEndedEvent.Notify();
}

}  // namespace Orvel::DataModel
