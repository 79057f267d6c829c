#pragma once
// An event whose Notify passes one argument to every listener, with the walk rules of
// CEventProvider (order, duplicates, removal during a walk, skipping a listener still running).
#include "core/commands/ICommand.h"
#include "core/events/TListenerList.h"

namespace Orvel::Core {

template <class A>
class TIArgEventProvider {
 public:
  virtual void Subscribe(TIArgCommand<A>* listener) = 0;
  // Removes the first subscription; with release every subscription goes, the command is deleted
  // and the pointer nulled.
  virtual void UnsubscribeAndRelease(TIArgCommand<A>*& listener, bool release) = 0;
  // Removes every subscription of the listener.
  virtual void Unsubscribe(TIArgCommand<A>* listener) = 0;
  virtual ~TIArgEventProvider() = default;
};

template <class A>
class TIArgNotify {
 public:
  virtual void Notify(A argument) = 0;
  virtual ~TIArgNotify() = default;
};

template <class A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A> {
 public:
  TArgEventProvider() = default;
  TArgEventProvider(const TArgEventProvider&) = delete;
  TArgEventProvider& operator=(const TArgEventProvider&) = delete;
  ~TArgEventProvider() override = default;

  void Subscribe(TIArgCommand<A>* listener) override { mListeners.Add(listener); }
  void UnsubscribeAndRelease(TIArgCommand<A>*& listener, bool release) override {
    if (listener == nullptr) return;
    if (release) {
      mListeners.RemoveAll(listener);  // no duplicate may outlive the deleted command
      delete listener;
      listener = nullptr;
    } else {
      mListeners.RemoveFirst(listener);
    }
  }
  void Unsubscribe(TIArgCommand<A>* listener) override { mListeners.RemoveAll(listener); }
  void Notify(A argument) override {
    mListeners.Walk([&argument](TIArgCommand<A>* listener) { listener->Execute(static_cast<A>(argument)); });
  }

  int GetListenerCount() const { return mListeners.GetCount(); }

 private:
  TListenerList<TIArgCommand<A>> mListeners;
};

}  // namespace Orvel::Core
