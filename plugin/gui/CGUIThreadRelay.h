#pragma once
// Passes the notifications of a thread-safe event, which fires on whatever thread changed its object, to
// listeners on the GUI thread only: there at once, from any other thread through the GUI thread's invoker, several
// such notifications folded into one. So no widget is touched from a host or engine thread.
#include <atomic>
#include <memory>
#include <thread>

#include "core/commands/TCommand.h"
#include "core/events/CEventProvider.h"
#include "core/loop/IThreadInvoker.h"

namespace Orvel::Audio::Plugin {

class CGUIThreadRelay {
 public:
  // Made, used and destroyed on the GUI thread. Neither the source nor the invoker is owned; the source must
  // outlive the relay. Without an invoker, changes from other threads wait for DeliverPending.
  CGUIThreadRelay(Core::IEventProvider& source, System::IThreadInvoker* guiInvoker);
  CGUIThreadRelay(const CGUIThreadRelay&) = delete;
  CGUIThreadRelay& operator=(const CGUIThreadRelay&) = delete;
  ~CGUIThreadRelay();

  // Notified on the GUI thread only.
  Core::IEventProvider& GetEvent() { return mState->event; }
  // On the GUI thread: passes on a change that is still on its way; true when there was one.
  bool DeliverPending();

 private:
  // Shared with the commands on their way to the GUI thread, which may arrive after the relay is gone.
  struct State {
    Core::CEventProvider event;
    std::atomic<bool> pending{false};
    bool alive = true;
  };
  class CDelivery;

  void OnSourceChanged();

  std::shared_ptr<State> mState;
  Core::IEventProvider& mSource;
  System::IThreadInvoker* mInvoker;
  std::thread::id mGUIThread;
  Core::TCommand<CGUIThreadRelay> mListener{this, &CGUIThreadRelay::OnSourceChanged};
};

}  // namespace Orvel::Audio::Plugin
