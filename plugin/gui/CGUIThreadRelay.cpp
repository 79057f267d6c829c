#include "plugin/gui/CGUIThreadRelay.h"

namespace Orvel::Audio::Plugin {

class CGUIThreadRelay::CDelivery : public Core::ICommand {
 public:
  explicit CDelivery(std::shared_ptr<State> state) : mState(std::move(state)) {}
  void Execute() override {
    if (!mState->alive) return;
    if (mState->pending.exchange(false, std::memory_order_acq_rel)) mState->event.Notify();
  }

 private:
  std::shared_ptr<State> mState;
};

CGUIThreadRelay::CGUIThreadRelay(Core::IEventProvider& source, System::IThreadInvoker* guiInvoker)
    : mState(std::make_shared<State>()), mSource(source), mInvoker(guiInvoker), mGUIThread(std::this_thread::get_id()) {
  mSource.AddListener(&mListener);
}

CGUIThreadRelay::~CGUIThreadRelay() {
  // A thread-safe source waits here for a notification that is running on another thread.
  mSource.RemoveAllListener(&mListener);
  mState->alive = false;
}

bool CGUIThreadRelay::DeliverPending() {
  if (!mState->pending.exchange(false, std::memory_order_acq_rel)) return false;
  mState->event.Notify();
  return true;
}

void CGUIThreadRelay::OnSourceChanged() {
  if (std::this_thread::get_id() == mGUIThread) {
    mState->pending.store(false, std::memory_order_relaxed);
    mState->event.Notify();
    return;
  }
  // One delivery on its way is enough: its listeners read the object anew. One that cannot be posted stays
  // pending for DeliverPending.
  if (mState->pending.exchange(true, std::memory_order_acq_rel) || mInvoker == nullptr) return;
  mInvoker->InvokeAsync(new CDelivery(mState), true);
}

}  // namespace Orvel::Audio::Plugin
